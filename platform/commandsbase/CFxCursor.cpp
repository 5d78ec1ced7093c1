/*
 * Draws the cursor marks in pixel coordinates. Each tracker keeps the last world point given to
 * Update and maps it to pixels in Draw, so its mark keeps its size at every zoom. The crosshair
 * function does the clipping to the view itself.
 */
#include "CFxCursor.h"

#include "CFxInputPointManager.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void CFxPickboxCursor::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  const QPointF c = worldToPixel.map(QPointF(m_cursor.x, m_cursor.y));
  painter.save();
  painter.setPen(QPen(m_colour, 0));
  painter.setBrush(Qt::NoBrush);
  // A pick box of 3 at pixel (100, 50) spans 97 to 103 across and 47 to 53 down.
  painter.drawRect(QRectF(c.x() - m_pickbox, c.y() - m_pickbox, 2.0 * m_pickbox, 2.0 * m_pickbox));
  painter.restore();
}

void CFxDrawCrosshair(QPainter& painter, const QPointF& at, const QRectF& view, const CFxCrosshairStyle& style)
{
  if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || view.isEmpty())
    return;
  // Each line spans the size's share of the view's larger side, centred on the point; at 100
  // (or anything the view cannot hold) it runs from edge to edge.
  const double half = std::clamp(style.size, 1, 100) / 200.0 * std::max(view.width(), view.height());
  const bool whole = style.size >= 100;
  // In an 800 by 600 view, size 5 gives half = 5 / 200 * 800 = 20, so both lines are 40 pixels
  // long unless an edge cuts them.
  const double left = whole ? view.left() : std::max(view.left(), at.x() - half);
  const double right = whole ? view.right() : std::min(view.right(), at.x() + half);
  const double top = whole ? view.top() : std::max(view.top(), at.y() - half);
  const double bottom = whole ? view.bottom() : std::min(view.bottom(), at.y() + half);
  painter.save();
  QPen pen(style.colour, 1);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A point beyond the edge by more than half leaves right below left, and no line is drawn.
  if (at.y() >= view.top() && at.y() <= view.bottom() && right > left)
    painter.drawLine(QPointF(left, at.y()), QPointF(right, at.y()));
  if (at.x() >= view.left() && at.x() <= view.right() && bottom > top)
    painter.drawLine(QPointF(at.x(), top), QPointF(at.x(), bottom));
  painter.restore();
}

void CFxBigCrossCursor::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  CFxDrawCrosshair(painter, worldToPixel.map(QPointF(m_cursor.x, m_cursor.y)), QRectF(painter.viewport()), m_style);
}

OdGePoint3d CFxCursor::GetFinalPoint(const CFxInputPointManager* manager)
{
  return manager ? manager->GetRubberLinePoint() : OdGePoint3d();
}
