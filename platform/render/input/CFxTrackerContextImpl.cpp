#include "CFxTrackerContextImpl.h"

#include "CFxPickShapeBuilder.h"

#include <QPainter>
#include <cmath>

void CFxTrackerContextImpl::DrawDrawable(const OdDbEntity* drawable, bool highlighted, const QTransform* transform) const
{
  if (!m_painter || !drawable)
    return;
  const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(drawable->objectId(), drawable, m_viewRect.isEmpty()
                                                                ? QRectF() : m_view.inverted().mapRect(m_viewRect));
  const QTransform toPixel = transform ? *transform * m_view : m_view;
  m_painter->save();
  if (highlighted) {
    QPen pen(QColor(255, 200, 0), 2, Qt::DashLine);
    pen.setCosmetic(true);
    m_painter->setPen(pen);
  }
  m_painter->setBrush(Qt::NoBrush);
  for (const QLineF& segment : shape.Segments())
    m_painter->drawLine(toPixel.map(segment));
  for (const CFxPickShape::Circle& circle : shape.Circles()) {
    const QPointF c = toPixel.map(circle.center);
    const QPointF r = toPixel.map(circle.center + QPointF(circle.radius, 0.0)) - c;
    const double radius = std::hypot(r.x(), r.y());
    m_painter->drawEllipse(c, radius, radius);
  }
  m_painter->restore();
}
