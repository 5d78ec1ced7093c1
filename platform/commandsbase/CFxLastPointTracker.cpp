/*
 * Paints a crossed square around the recalled point, or nothing without one.
 */
#include "CFxLastPointTracker.h"

#include <QPainter>
#include <QTransform>

void CFxLastPointTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  if (!m_vertex)
    return;
  // Only the centre goes through the transform; the offsets are added in pixels, so the marker
  // stays 10 pixels wide at every zoom.
  const QPointF c = worldToPixel.map(QPointF(m_vertex->x, m_vertex->y));
  const qreal h = kHalfSize;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(255, 64, 64), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
  painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
  painter.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
  painter.restore();
}
