#pragma once
// CFxSvgPicture: a paint device that writes what is painted on it as an SVG picture, in the
// device's pixels. Strokes of one pen that follow each other go into one path (each dot a
// stroke of no length), each fill is a path of its own, gradients and clips are written where
// they are first used. So a drawing painted in batches of one pen, as the scene painter paints
// it, costs one element per batch instead of one per segment.
//
//   QByteArray svg;
//   CFxSvgPicture picture(&svg, QSize(1600, 900), title);
//   QPainter painter(&picture);
//   ...                                   // painting appends to svg
//   painter.end();                        // the picture is complete
//
// Images are not written (nothing painted for a copy draws one).
#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class CFxSvgPicture : public QPaintDevice
{
public:
  CFxSvgPicture(QByteArray* out, const QSize& size, const QString& title);
  ~CFxSvgPicture() override;

  QPaintEngine* paintEngine() const override;

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  class Engine;
  std::unique_ptr<Engine> m_engine;
  QSize m_size;
};
