#include "CFxCursor.h"

#include "CFxInputPointManager.h"

#include <QPainter>

void CFxPickboxCursor::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  const QPointF c = worldToPixel.map(QPointF(m_cursor.x, m_cursor.y));
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255), 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(c.x() - m_pickbox, c.y() - m_pickbox, 2.0 * m_pickbox, 2.0 * m_pickbox));
  painter.restore();
}

void CFxBigCrossCursor::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  const QPointF c = worldToPixel.map(QPointF(m_cursor.x, m_cursor.y));
  const QRect area = painter.viewport();
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255), 0));
  painter.drawLine(QPointF(area.left(), c.y()), QPointF(area.right(), c.y()));
  painter.drawLine(QPointF(c.x(), area.top()), QPointF(c.x(), area.bottom()));
  painter.restore();
}

OdGePoint3d CFxCursor::GetFinalPoint(const CFxInputPointManager* manager)
{
  return manager ? manager->GetRubberLinePoint() : OdGePoint3d();
}
