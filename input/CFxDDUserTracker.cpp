#include "CFxDDUserTracker.h"

#include "OdDbUserIO.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

CFxDDPointTracker::CFxDDPointTracker(OdEdPointTracker* tracker) : CFxDDUserTracker(tracker), m_pointTracker(tracker)
{
}

void CFxDDPointTracker::SetValue(const OdGePoint3d& point)
{
  if (m_pointTracker)
    m_pointTracker->setValue(point);
}

void CFxDDPointTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  if (!m_pointTracker)
    return;
  std::vector<std::vector<OdGePoint3d>> curves;
  m_pointTracker->getPreview(curves);
  if (curves.empty())
    return;
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255), 0));
  painter.setBrush(Qt::NoBrush);
  for (const std::vector<OdGePoint3d>& curve : curves) {
    QPolygonF line;
    line.reserve(qsizetype(curve.size()));
    for (const OdGePoint3d& p : curve)
      if (std::isfinite(p.x) && std::isfinite(p.y))
        line.append(worldToPixel.map(QPointF(p.x, p.y)));
    if (line.size() >= 2)
      painter.drawPolyline(line);
  }
  painter.restore();
}
