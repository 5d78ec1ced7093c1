#pragma once
// CFxPickShapeBuilder: the pick shape of a drawing's entity: lines and circles as they are,
// arcs and the bulges of lightweight polylines as short segments, any other entity as the
// outline of its extents (a text as its whole box). An entity without extents gives an empty shape (it cannot be picked).
// Rays and construction lines run without end: their shape is their piece within the reach
// given (the view's rectangle); without a reach they have none.
// FromGraphics makes the shape of an entity from what the view draws of it: for the kinds the
// engine gives no extents (multiline text, hatches, dimensions, leaders, faces, ...), and for
// those whose shape FromEntity gives only as their box (splines, ellipses, block references,
// ...), which are picked on what shows of them where the view has drawn it.
#include "CFxPickShape.h"
#include "CFxScene.h"

#include "OdDbEntity.h"

class CFxPickShapeBuilder
{
public:
  static CFxPickShape FromEntity(const OdDbObjectId& id, const OdDbEntity* entity, const QRectF& reach = QRectF());
  // Whether FromEntity gives the entity's own shape (lines, arcs, circles, lightweight
  // polylines, rays and construction lines, and a text's filled box, where it is picked)
  // rather than the outline of its extents.
  static bool IsExact(const OdDbEntity* entity);
  // The shape of the entity as a view shows it: FromEntity's where that is exact, else what
  // the view draws of it in the space (null: none) when its graphics are built, else
  // FromEntity's.
  static CFxPickShape Shown(const OdDbObjectId& id, const OdDbEntity* entity, const CFxScene::Space* space,
                            const QRectF& reach = QRectF());
  // The piece of the line through base along direction within the rectangle (from the base on
  // for a ray); false when the line misses it or the input is not finite.
  static bool ClipLine(const QPointF& base, const QPointF& direction, bool ray, const QRectF& rect, QLineF& out);
  // At most kMaxGraphicsSegments segments; an entity drawn with more is its box's outline.
  static const std::size_t kMaxGraphicsSegments = 4096;
  static CFxPickShape FromGraphics(const OdDbObjectId& id, const CFxScene::Space& space, const CFxScene::Record& record);
  // The live entity of an id, open for reading; null for a null or erased id or no entity.
  static OdDbEntityPtr LiveEntity(const OdDbObjectId& id);
};
