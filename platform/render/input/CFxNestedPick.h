#pragma once
// CFxNestedPick: the entity a pick meets inside block references: the innermost entity whose
// outline passes nearest the picked point, the block references it lies in (the outermost
// first) and the transform from its block's coordinates to the world. The walk into the
// blocks is bounded as every block walk is (OdDbBlockWalk).
#include <QPointF>
#include <vector>
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"

class CFxNestedPick
{
public:
  OdDbObjectId entity;
  std::vector<OdDbObjectId> containers;
  OdGeMatrix3d toWorld;

  // In the top-level entity picked: for a block reference, the nested entity whose outline
  // passes within aperture of the point (the nearest); any other entity is its own answer.
  // False when the reference holds nothing that near, or the entity cannot be opened.
  static bool Find(const OdDbObjectId& top, const QPointF& point, double aperture, CFxNestedPick& out);
};
