#include "CFxFrameTracker.h"

#include <QPainter>

void CFxFrameTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  const QPolygonF frame = worldToPixel.map(QPolygonF(QRectF(QPointF(m_corner.x, m_corner.y),
                                                            QPointF(m_cursor.x, m_cursor.y)).normalized()));
  painter.save();
  const bool crossing = IsCrossing();
  painter.setBrush(crossing ? QColor(0, 160, 0, 50) : QColor(0, 80, 200, 50));
  painter.setPen(QPen(QColor(255, 255, 255), 0, crossing ? Qt::DashLine : Qt::SolidLine));
  painter.drawPolygon(frame);
  painter.restore();
}
