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
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const OdDbObjectId& id : ids) {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (entity.isNull())
      continue;
    CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity.get());
    if (shape.IsEmpty() && space) {
      const std::uint32_t record = space->RecordOf(id.stub());
      if (record < space->records.size())
        shape = CFxPickShapeBuilder::FromGraphics(id, *space, space->records[record]);
    }
    for (const QLineF& segment : shape.Segments())
      painter.drawLine(worldToPixel.map(segment));
    for (const CFxPickShape::Circle& circle : shape.Circles()) {
      const QPointF c = worldToPixel.map(circle.center);
      const QPointF r = worldToPixel.map(circle.center + QPointF(circle.radius, 0.0)) - c;
      const double radius = std::hypot(r.x(), r.y());
      painter.drawEllipse(c, radius, radius);
    }
  }
  painter.restore();
}
