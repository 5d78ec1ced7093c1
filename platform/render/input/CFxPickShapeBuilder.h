#pragma once
// CFxPickShapeBuilder: the pick shape of a drawing's entity: lines and circles as they are,
// arcs and the bulges of lightweight polylines as short segments, any other entity as the
// outline of its extents. An entity without extents gives an empty shape (it cannot be picked).
#include "CFxPickShape.h"

#include "OdDbEntity.h"

class CFxPickShapeBuilder
{
public:
  static CFxPickShape FromEntity(const OdDbObjectId& id, const OdDbEntity* entity);
  // The live entity of an id, open for reading; null for a null or erased id or no entity.
  static OdDbEntityPtr LiveEntity(const OdDbObjectId& id);
};
