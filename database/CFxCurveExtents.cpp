/*
 * Grows an extents box by the points where a curve piece reaches furthest, computed directly and
 * not by sampling. A bulge segment is turned into a circular arc, and that into an elliptical arc
 * with two perpendicular axes of equal length, which addEllipticalArc measures. The methods only
 * add to the box passed in, so pieces can be gathered one after another. The thickness works on
 * the box as it stands and so belongs after them.
 */
#include "CFxCurveExtents.h"

#include "OdGeMatrix3d.h"
#include "OdGeTol.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;

double coordinate(const OdGeVector3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// Whether the angle t lies on the sweep from start (t and start in any turn).
bool onSweep(double t, double start, double sweep)
{
  // The result of fmod takes the sign of its first operand, so a negative one is moved up a turn.
  // For t = 0.5, start = 6 and sweep = 1, d is about 0.78 and the angle is on the sweep.
  double d = std::fmod(t - start, kTwoPi);
  if (d < 0)
    d += kTwoPi;
  return d <= sweep;
}

OdGeVector3d unitNormal(const OdGeVector3d& normal)
{
  const double len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  // The negated comparison also catches a NaN length; such normals and near-zero ones become the z
  // axis.
  if (!(len > 1e-12) || !std::isfinite(len))
    return OdGeVector3d(0, 0, 1);
  return OdGeVector3d(normal.x / len, normal.y / len, normal.z / len);
}
} // namespace

void CFxCurveExtents::addEllipticalArc(OdGeExtents3d& extents, const OdGePoint3d& center, const OdGeVector3d& a,
                                       const OdGeVector3d& b, double start, double sweep)
{
  sweep = std::clamp(sweep, 0.0, kTwoPi);
  auto at = [&](double t) { return center + a * std::cos(t) + b * std::sin(t); };
  extents.addPoint(at(start));
  extents.addPoint(at(start + sweep));
  // In coordinate k the curve is a_k cos t + b_k sin t, extreme at atan2(b_k, a_k) and a half
  // turn further.
  for (int k = 0; k < 3; ++k) {
    const double ak = coordinate(a, k), bk = coordinate(b, k);
    // The curve is constant in this coordinate, so the end points already cover it.
    if (ak == 0.0 && bk == 0.0)
      continue;
    const double t0 = std::atan2(bk, ak);
    for (double t : { t0, t0 + kTwoPi / 2 })
      if (onSweep(t, start, sweep))
        extents.addPoint(at(t));
  }
}

void CFxCurveExtents::addCircularArc(OdGeExtents3d& extents, const OdGePoint3d& center, const OdGeVector3d& normal,
                                     double radius, double start, double sweep)
{
  const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(unitNormal(normal));
  const OdGeVector3d x = plane * OdGeVector3d(radius, 0, 0);
  const OdGeVector3d y = plane * OdGeVector3d(0, radius, 0);
  // The center is still in plane coordinates, while addEllipticalArc expects world coordinates.
  addEllipticalArc(extents, plane * center, x, y, start, sweep);
}

bool CFxCurveExtents::addBulgeSegment(OdGeExtents3d& extents, const OdGePoint2d& a, const OdGePoint2d& b, double bulge,
                                      double elevation, const OdGeVector3d& normal)
{
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)
      || !std::isfinite(bulge) || !std::isfinite(elevation))
    return false;
  const OdGeVector3d n = unitNormal(normal);
  const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(n);
  const OdGePoint3d pa = plane * OdGePoint3d(a.x, a.y, elevation);
  const OdGePoint3d pb = plane * OdGePoint3d(b.x, b.y, elevation);
  extents.addPoint(pa);
  extents.addPoint(pb);
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  // Leaving here also avoids dividing by a zero sine or a zero chord below.
  if (bulge == 0.0 || chord == 0.0)
    return true;
  // Included angle 4·atan(bulge), counter-clockwise for a positive bulge.
  const double theta = 4.0 * std::atan(bulge);
  // From (0,0) to (2,0) with bulge 1, theta is pi, the radius 1 and the center (1,0); the arc
  // passes through (1,-1).
  const double radius = chord / (2.0 * std::sin(std::fabs(theta) / 2.0));
  const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
  // The center lies on the chord's perpendicular, at radius·cos(theta/2) from its middle.
  const double d = radius * std::cos(theta / 2.0) * (bulge > 0 ? 1.0 : -1.0);
  // This unit vector points to the left of the direction from a to b. For a bulge above 1 the
  // cosine in d is negative, which puts the center on the right.
  const double ux = -(b.y - a.y) / chord, uy = (b.x - a.x) / chord;
  const double cx = mx + ux * d, cy = my + uy * d;
  const double sa = std::atan2(a.y - cy, a.x - cx);
  const double sb = std::atan2(b.y - cy, b.x - cx);
  // The arc runs counter-clockwise from a to b for a positive bulge, from b to a otherwise.
  const double start = bulge > 0 ? sa : sb;
  const double sweep = std::fabs(theta);
  addCircularArc(extents, OdGePoint3d(cx, cy, elevation), n, radius, start, sweep);
  return extents.isValidExtents();
}

void CFxCurveExtents::addThickness(OdGeExtents3d& extents, const OdGeVector3d& normal, double thickness)
{
  if (thickness == 0.0 || !extents.isValidExtents())
    return;
  const OdGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  const double size = std::max({ 1.0, std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                 std::fabs(hi.y), std::fabs(hi.z) });
  // The limit grows with the largest coordinate: a corner at 5000 needs a thickness above 5000
  // times the tolerance.
  if (!(std::fabs(thickness) > OdGeContext::gTol.equalPoint() * size))
    return;
  const OdGeVector3d offset = unitNormal(normal) * thickness;
  extents.addPoint(lo + offset);
  extents.addPoint(hi + offset);
}
