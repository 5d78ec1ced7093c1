/*
 * Passes a prompt's points to the drawing engine's point tracker and paints that tracker's
 * feedback over the view. Draw asks the tracker anew each time for the entities and curves to
 * show, so no preview is stored here. With a null tracker, points are dropped and nothing is
 * painted.
 */
#include "CFxDDUserTracker.h"

#include "CFxSelectionHighlight.h"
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
  // Entities being placed: outlined where they would go, as geometry dragged over the view is.
  std::vector<OdDbObjectId> ids;
  OdGeVector3d by;
  m_pointTracker->getPreviewEntities(ids, by);
  // The translation stands first in the product, so the offset applies in world units before the
  // mapping to pixels.
  if (!ids.empty() && std::isfinite(by.x) && std::isfinite(by.y))
    CFxSelectionHighlight::Draw(painter, QTransform::fromTranslate(by.x, by.y) * worldToPixel, ids);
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
    // A non-finite point is skipped and its neighbours are joined directly.
    for (const OdGePoint3d& p : curve)
      if (std::isfinite(p.x) && std::isfinite(p.y))
        line.append(worldToPixel.map(QPointF(p.x, p.y)));
    if (line.size() >= 2)
      painter.drawPolyline(line);
  }
  painter.restore();
}
