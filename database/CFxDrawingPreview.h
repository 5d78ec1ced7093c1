#pragma once
// CFxDrawingPreview: the picture of a drawing's active layout that the engine stores with a
// saved drawing: the layout's entities fitted into the size asked for (aspect kept), drawn with
// the render library's painter on the background colour, each line thickened by drawing the
// picture four times a pixel apart, and scaled down smoothly to at most the size asked for.
#include <QColor>
#include <QImage>

class OdDbDatabase;

class CFxDrawingPreview
{
public:
  // Sizes larger than this on either side are refused (the engine asks for thumbnails).
  static constexpr int kMaxSide = 4096;

  // The picture; a null image when the size is empty, negative or too large, or there is no
  // drawing.
  static QImage Render(OdDbDatabase* database, int width, int height, const QColor& background = Qt::black);
};
