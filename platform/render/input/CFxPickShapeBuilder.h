#pragma once
// CFxPickShapeBuilder: the pick shape of a drawing's entity: lines and circles as they are,
// arcs and the bulges of lightweight polylines as short segments, any other entity as the
// outline of its extents. An entity without extents gives an empty shape (it cannot be picked).
#include "CFxPickShape.h"

class OdDbEntity;

class CFxPickShapeBuilder
{
public:
  static CFxPickShape FromEntity(const OdDbObjectId& id, const OdDbEntity* entity);
};
