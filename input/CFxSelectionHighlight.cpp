/*
 * Maps each live entity's pick shape, segments and circles, from world to pixels and strokes it
 * unfilled with one shared pen, leaving the painter's state as it was.
 */
#include "CFxSelectionHighlight.h"

#include <QPainter>
#include "CFxPickShapeBuilder.h"
#include "OdDbEntity.h"

void CFxSelectionHighlight::Draw(QPainter& painter, const QTransform& worldToPixel,
                                 const std::vector<OdDbObjectId>& ids, const CFxScene::Space* space)
{
  if (ids.empty())
    return;
  painter.save();
  QPen pen(QColor(255, 200, 0), 2, Qt::DashLine);
  // Keeps the pen 2 wide whatever scale the painter itself carries.
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const OdDbObjectId& id : ids) {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (entity.isNull())
      continue;
    const CFxPickShape shape = CFxPickShapeBuilder::Shown(id, entity.get(), space);
    for (const QLineF& segment : shape.Segments())
      painter.drawLine(worldToPixel.map(segment));
    for (const CFxPickShape::Circle& circle : shape.Circles()) {
      const QPointF c = worldToPixel.map(circle.center);
      // Only the mapped radius vector's length counts, so a turned or flipped view works: radius 5
      // at 2 pixels per unit gives 10. This relies on equal x and y scales.
      const QPointF r = worldToPixel.map(circle.center + QPointF(circle.radius, 0.0)) - c;
      const double radius = std::hypot(r.x(), r.y());
      painter.drawEllipse(c, radius, radius);
    }
  }
  painter.restore();
}
