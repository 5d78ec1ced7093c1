/*
 * Paints the marks that show a tracked point, in view pixels and with the painter's state restored
 * afterwards.
 */
#include "CFxUserIOTracker.h"

#include <QPainter>
#include <QPointF>

void CFxUserIOTracker::DrawTrackIcon(QPainter& painter, const QPointF& at, int icon, int size)
{
  if ((icon != 5 && icon != 7) || size <= 0)
    return;
  const double h = size / 2.0;
  const QRectF square(at.x() - h, at.y() - h, 2 * h, 2 * h);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(255, 200, 0), 2));
  painter.setBrush(Qt::NoBrush);
  if (icon == 7)
    painter.drawRect(square);
  painter.drawLine(square.topLeft(), square.bottomRight());
  painter.drawLine(square.topRight(), square.bottomLeft());
  // At (100, 50) with size 12, h is 6, so the dots fall at x 109, 112 and 115, level with the
  // square's lower edge at y 56.
  for (int i = 1; i <= 3; ++i)
    painter.drawPoint(QPointF(at.x() + h + 3 * i, at.y() + h));
  painter.restore();
}
