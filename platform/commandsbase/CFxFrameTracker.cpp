/*
 * Collects the outline in world coordinates, maps it to pixels as a whole and paints it as an open
 * line for a fence or as a filled, closed shape otherwise.
 */
#include "CFxFrameTracker.h"

#include <QPainter>

void CFxFrameTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  QPolygonF outline;
  if (m_frameMode == kRectangle) {
    const OdGePoint3d& corner = Corner();
    outline = QPolygonF(QRectF(QPointF(corner.x, corner.y), QPointF(m_cursor.x, m_cursor.y)).normalized());
  } else {
    for (const OdGePoint3d& p : m_vertices)
      outline << QPointF(p.x, p.y);
    outline << QPointF(m_cursor.x, m_cursor.y);
  }
  // Mapping the points of a polygon, not a rectangle, keeps the shape right when the view is
  // rotated.
  outline = worldToPixel.map(outline);
  painter.save();
  const bool crossing = IsCrossing();
  if (m_frameMode == kFence) {
    painter.setPen(QPen(QColor(255, 255, 255), 0, Qt::DashLine));
    painter.drawPolyline(outline);
  } else {
    painter.setBrush(crossing ? QColor(0, 160, 0, 50) : QColor(0, 80, 200, 50));
    painter.setPen(QPen(QColor(255, 255, 255), 0, crossing ? Qt::DashLine : Qt::SolidLine));
    painter.drawPolygon(outline);
  }
  painter.restore();
}
