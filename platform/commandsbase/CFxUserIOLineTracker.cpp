/*
 * Paints the rubber line above whatever the wrapped tracker draws.
 */
#include "CFxUserIOLineTracker.h"

#include <QPainter>

void CFxUserIOLineTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  CFxUserIOTracker::Draw(painter, worldToPixel);
  painter.save();
  // Width 0 makes a cosmetic pen: one pixel wide whatever the painter's scale.
  painter.setPen(QPen(QColor(255, 255, 255), 0, m_dashed ? Qt::DashLine : Qt::SolidLine));
  painter.drawLine(worldToPixel.map(QLineF(m_base.x, m_base.y, m_cursor.x, m_cursor.y)));
  painter.restore();
}
