#pragma once
// CFxSelectionHighlight: selected entities marked over the view: their outlines drawn dashed
// in the highlight colour over the cached picture, so that showing a selection never redraws
// the drawing. Kinds whose outline the engine cannot give (dimensions, hatches, multiline text,
// leaders, ...) or gives only as their box (splines, ellipses, block references, ...) are
// outlined by what the view draws of them in the space given. Erased entities and entities
// without an outline are skipped.
#include <vector>
#include "CFxScene.h"
#include "OdDbObjectId.h"

class QPainter;
class QTransform;

class CFxSelectionHighlight
{
public:
  static void Draw(QPainter& painter, const QTransform& worldToPixel, const std::vector<OdDbObjectId>& ids,
                   const CFxScene::Space* space = nullptr);
};
