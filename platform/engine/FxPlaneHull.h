#pragma once
// The convex hull of points in the plane, for the outlines of blocks that are measured once and
// carried through the transformations of every reference of them: the box of a hull
// transformed is the box of its points transformed, where a box transformed level after level
// of turned references would grow at each.
#include <QPointF>

#include <boost/geometry.hpp>

#include <cmath>
#include <vector>

// The corners of the hull of the points, each once. Points that are not finite are left out.
inline std::vector<QPointF> FxPlaneHull(const std::vector<QPointF>& points)
{
  namespace bg = boost::geometry;
  using Point = bg::model::d2::point_xy<double>;
  bg::model::multi_point<Point> in;
  in.reserve(points.size());
  for (const QPointF& p : points)
    if (std::isfinite(p.x()) && std::isfinite(p.y()))
      in.emplace_back(p.x(), p.y());
  std::vector<QPointF> corners;
  if (in.empty())
    return corners;
  bg::model::ring<Point> hull;
  bg::convex_hull(in, hull);
  corners.reserve(hull.size());
  for (const Point& p : hull)
    corners.emplace_back(p.x(), p.y());
  // The ring comes closed: its first corner again at its end.
  if (corners.size() > 1 && corners.front() == corners.back())
    corners.pop_back();
  return corners;
}
