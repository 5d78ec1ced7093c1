/*
 * Turns a text run's outline into polylines in space, mapping each subpath through the run's
 * origin and its u and v axes.
 */
#include "OdGiConveyorGeometry.h"

#include <QPolygonF>
#include <vector>

void OdGiConveyorGeometry::textRunProc(const OdGiTextRun& run)
{
  const OdGeVector3d cross = run.u.crossProduct(run.v);
  // Parallel or zero axes have no usable cross product, so +z stands in.
  const OdGeVector3d normal = cross.isZeroLength() ? OdGeVector3d(0.0, 0.0, 1.0) : cross.normal();
  std::vector<OdGePoint3d> points;
  for (const QPolygonF& loop : run.outline.toSubpathPolygons()) {
    if (loop.size() < 2)
      continue;
    points.clear();
    points.reserve(std::size_t(loop.size()) + 1);
    for (const QPointF& p : loop)
      points.push_back(run.origin + run.u * p.x() + run.v * p.y());
    // Repeats the first point so that an open loop is drawn closed.
    if (loop.front() != loop.back())
      points.push_back(points.front());
    polylineProc(OdInt32(points.size()), points.data(), &normal, run.extrusion);
  }
}
