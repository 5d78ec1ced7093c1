#pragma once
// CFxLayoutPicture: a layout of a drawing painted as a picture, the way pictures of a drawing
// leave the program (the clipboard's, exported files, the bitmap device's): what the layout draws, unbounded
// entities (rays, construction lines) left out, fitted into the picture with its aspect kept
// and a 2% margin, on white paper where colour 7 shows black; a sheet shows model space as its
// viewports show it. The picture has a scene of its own over the drawing: no window's view is
// opened, zoomed or changed.
//
//   CFxLayoutPicture picture(database);          // the active layout
//   if (picture.IsDrawn()) {
//     QPainter painter(&image);
//     picture.Paint(painter, QRectF(0, 0, image.width(), image.height()));
//   }
//
// The engine's errors (OdError) and std::bad_alloc reach the caller.
#include <QRectF>
#include <memory>

#include "OdDbObjectId.h"

class CFxScene;
class OdDbDatabase;
class QPainter;

class CFxLayoutPicture
{
public:
  struct Options
  {
    double viewHeight = 0.0;   // pixels the picture stands for in height (0: the area's height)
    bool textAsText = false;   // text set as text (a PDF keeps it searchable), not as outlines
    // The part of the layout shown, in drawing units, fitted without a margin (a view's);
    // null: what the layout draws, with the margin.
    QRectF field;
  };

  // The layout whose block is given (model space or a sheet's); a null block is the active
  // layout's.
  explicit CFxLayoutPicture(OdDbDatabase* database, const OdDbObjectId& block = OdDbObjectId());
  ~CFxLayoutPicture();
  CFxLayoutPicture(const CFxLayoutPicture&) = delete;
  CFxLayoutPicture& operator=(const CFxLayoutPicture&) = delete;

  // Whether the layout draws something bounded; a picture of nothing paints only its paper.
  bool IsDrawn() const { return m_drawn; }
  // Paints the paper and the layout (or the options' field of it) fitted into the area; the
  // painter is left as it was.
  void Paint(QPainter& painter, const QRectF& area, const Options& options) const;
  void Paint(QPainter& painter, const QRectF& area) const { Paint(painter, area, Options()); }

private:
  OdDbDatabase* m_database;
  OdDbObjectId m_block;
  std::unique_ptr<CFxScene> m_scene;
  QRectF m_world;
  bool m_drawn = false;
};
