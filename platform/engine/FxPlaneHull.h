#pragma once
// The convex hull of points in the plane (Andrew's monotone chain), for the outlines of blocks
// that are measured once and carried through the transformations of every reference of them:
// the box of a hull transformed is the box of its points transformed, where a box transformed
// level after level of turned references would grow at each.
#include <algorithm>
#include <cmath>
#include <vector>

// The corners of the hull of the points, counter-clockwise, each once; x and y give a point's
// coordinates. Points that are not finite are left out; fewer than three distinct points are
// their own hull.
template <typename Point, typename X, typename Y>
std::vector<Point> FxPlaneHull(std::vector<Point> points, X x, Y y)
{
  std::erase_if(points, [&](const Point& p) { return !std::isfinite(x(p)) || !std::isfinite(y(p)); });
  std::sort(points.begin(), points.end(),
            [&](const Point& a, const Point& b) { return x(a) < x(b) || (x(a) == x(b) && y(a) < y(b)); });
  points.erase(std::unique(points.begin(), points.end(), [&](const Point& a, const Point& b) { return x(a) == x(b) && y(a) == y(b); }),
               points.end());
  if (points.size() < 3)
    return points;
  const auto turn = [&](const Point& o, const Point& a, const Point& b) {
    return (x(a) - x(o)) * (y(b) - y(o)) - (y(a) - y(o)) * (x(b) - x(o));
  };
  std::vector<Point> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
      --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
      --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}
