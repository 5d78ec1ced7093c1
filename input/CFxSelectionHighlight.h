#pragma once
// CFxSelectionHighlight: selected entities marked over the view: their outlines drawn dashed
// in the highlight colour over the cached picture, so that showing a selection never redraws
// the drawing. Erased entities and entities without an outline are skipped.
#include <vector>
#include "OdDbObjectId.h"

class QPainter;
class QTransform;

class CFxSelectionHighlight
{
public:
  static void Draw(QPainter& painter, const QTransform& worldToPixel, const std::vector<OdDbObjectId>& ids);
};
