/*
 * Turns a drawing's snap, grid and ortho settings into plain numbers and applies them to points.
 * Read copies the settings out of the database; the other functions work only on what they are
 * passed. Snapping and grid walking share one scheme: basis gives two spanning vectors, solve
 * turns a point into fractional lattice indexes, and at turns indexes back into a point.
 */
#include "CFxDraftingAids.h"

#include "OdDbDatabase.h"
#include "OdError.h"

#include <algorithm>
#include <cmath>

namespace {

const double kCos30 = std::sqrt(3.0) / 2.0;

// The lower bound keeps zero, negative and vanishingly small spacings out of the division in
// solve; NaN and infinity fail isfinite.
bool usable(double v)
{
  return std::isfinite(v) && v > 1e-12;
}

// The two vectors that span the lattice, in drawing units.
void basis(const CFxDraftingAids::Lattice& l, OdGePoint2d& u, OdGePoint2d& w)
{
  const double c = std::cos(l.angle), s = std::sin(l.angle);
  auto turn = [&](double x, double y) { return OdGePoint2d(x * c - y * s, x * s + y * c); };
  if (l.isometric) {
    // Along 30 and 150 degrees; their sum is the vertical step, their difference horizontal.
    u = turn(l.unitY * kCos30, l.unitY * 0.5);
    // With unitY 10 and no turn, u is (8.66, 5) and w is (-8.66, 5): their sum is (0, 10) and
    // their difference (17.32, 0).
    w = turn(-l.unitY * kCos30, l.unitY * 0.5);
  } else {
    u = turn(l.unitX, 0);
    w = turn(0, l.unitY);
  }
}

bool spacingUsable(const CFxDraftingAids::Lattice& l)
{
  return l.isometric ? usable(l.unitY) : usable(l.unitX) && usable(l.unitY);
}

// Lattice coordinates (i, j) of a point: point = base + i u + j w.
bool solve(const CFxDraftingAids::Lattice& l, const OdGePoint2d& p, double& i, double& j)
{
  OdGePoint2d u, w;
  basis(l, u, w);
  // Cramer's rule on the two vectors: a 10 by 10 lattice at the origin has det 100, and the point
  // (14, 26) gives i = 1.4 and j = 2.6, which SnapToLattice rounds to (10, 30).
  const double det = u.x * w.y - u.y * w.x;
  if (!std::isfinite(det) || std::fabs(det) < 1e-24)
    return false;
  const double dx = p.x - l.base.x, dy = p.y - l.base.y;
  i = (dx * w.y - dy * w.x) / det;
  j = (u.x * dy - u.y * dx) / det;
  return std::isfinite(i) && std::isfinite(j);
}

OdGePoint2d at(const CFxDraftingAids::Lattice& l, double i, double j)
{
  OdGePoint2d u, w;
  basis(l, u, w);
  return OdGePoint2d(l.base.x + i * u.x + j * w.x, l.base.y + i * u.y + j * w.y);
}

// An OdError from one getter costs only that value, which takes the fallback, so the remaining
// settings are still read.
template <class T> T read(const OdDbDatabase* db, T (OdDbDatabase::*get)() const, T fallback)
{
  try {
    return (db->*get)();
  } catch (const OdError&) {
    return fallback;
  }
}

} // namespace

CFxDraftingAids::Settings CFxDraftingAids::Read(const OdDbDatabase* db)
{
  Settings s;
  if (!db)
    return s;
  s.snap = read(db, &OdDbDatabase::getSNAPMODE, false);
  s.grid = read(db, &OdDbDatabase::getGRIDMODE, false);
  s.ortho = read<OdInt16>(db, &OdDbDatabase::getORTHOMODE, 0) != 0;
  s.isoPlane = read<OdInt16>(db, &OdDbDatabase::getSNAPISOPAIR, 0);
  Lattice snap;
  snap.base = read(db, &OdDbDatabase::getSNAPBASE, OdGePoint2d(0, 0));
  snap.angle = read(db, &OdDbDatabase::getSNAPANG, 0.0);
  const OdGePoint2d unit = read(db, &OdDbDatabase::getSNAPUNIT, OdGePoint2d(10, 10));
  snap.unitX = unit.x;
  snap.unitY = unit.y;
  snap.isometric = read(db, &OdDbDatabase::getSNAPSTYL, false);
  s.snapLattice = snap;
  // The grid shares the snap's base, angle and style; an axis of zero keeps the snap spacing.
  // GRIDUNIT (0, 5) over SNAPUNIT (10, 10) gives 10 by 5.
  Lattice grid = snap;
  const OdGePoint2d gunit = read(db, &OdDbDatabase::getGRIDUNIT, OdGePoint2d(0, 0));
  if (gunit.x != 0.0)
    grid.unitX = gunit.x;
  if (gunit.y != 0.0)
    grid.unitY = gunit.y;
  s.gridLattice = grid;
  return s;
}

OdGePoint3d CFxDraftingAids::SnapToLattice(const OdGePoint3d& point, const Lattice& lattice)
{
  double i = 0, j = 0;
  if (!spacingUsable(lattice) || !solve(lattice, OdGePoint2d(point.x, point.y), i, j))
    return point;
  const OdGePoint2d p = at(lattice, std::round(i), std::round(j));
  return OdGePoint3d(p.x, p.y, point.z);
}

OdGePoint3d CFxDraftingAids::Orthogonal(const OdGePoint3d& point, const OdGePoint3d& base, const Lattice& lattice,
                                        int isoPlane)
{
  // Directions of the two axes, in degrees before the lattice's turn.
  double a1 = 0, a2 = 90;
  if (lattice.isometric) {
    switch (isoPlane) {
    case 1: a1 = 30; a2 = 150; break;   // top
    case 2: a1 = 30; a2 = 90; break;    // right
    default: a1 = 150; a2 = 90; break;  // left
    }
  }
  const double dx = point.x - base.x, dy = point.y - base.y;
  OdGePoint3d best = point;
  // Starting below zero lets the first axis win even when the point equals the base.
  double bestLength = -1;
  for (double a : { a1, a2 }) {
    const double r = a * M_PI / 180.0 + lattice.angle;
    const double ux = std::cos(r), uy = std::sin(r);
    const double along = dx * ux + dy * uy;
    // The axis that keeps more of the movement is the one the cursor follows.
    if (std::fabs(along) > bestLength) {
      bestLength = std::fabs(along);
      best = OdGePoint3d(base.x + along * ux, base.y + along * uy, point.z);
    }
  }
  // Exact values on the drawing's own axes, without rounding noise.
  if (!lattice.isometric && lattice.angle == 0.0) {
    // The cosine of 90 degrees comes out near 6e-17 rather than 0, so the coordinate that must not
    // move is copied from the base.
    if (std::fabs(best.x - base.x) < std::fabs(best.y - base.y))
      best.x = base.x;
    else
      best.y = base.y;
  }
  return best;
}

OdGePoint3d CFxDraftingAids::Constrain(const OdGePoint3d& point, const OdGePoint3d* base, const Settings& s)
{
  OdGePoint3d p = point;
  if (s.ortho && base)
    p = Orthogonal(p, *base, s.snapLattice, s.isoPlane);
  if (s.snap) {
    // With base (3, 4), cursor (17, 6) and spacing 10, ortho gives (17, 4), snap gives (20, 0),
    // and the second ortho pass restores (20, 4).
    const OdGePoint3d snapped = SnapToLattice(p, s.snapLattice);
    // With ortho the snapped point stays on the chosen axis: only the distance along it snaps.
    if (s.ortho && base)
      p = Orthogonal(snapped, *base, s.snapLattice, s.isoPlane);
    else
      p = snapped;
  }
  return p;
}

bool CFxDraftingAids::IsTooDense(const Lattice& lattice, double pixelsPerUnit)
{
  if (!spacingUsable(lattice) || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0)
    return true;
  // Isometric columns lie unitY times cos 30 apart, less than the distance between neighbours:
  // unitY 10 at 0.45 pixels per unit gives 3.9, which counts as dense.
  const double smallest = lattice.isometric ? lattice.unitY * kCos30 : std::min(lattice.unitX, lattice.unitY);
  return smallest * pixelsPerUnit < kMinimumGridPixels;
}

bool CFxDraftingAids::ForEachPoint(const Lattice& lattice, const OdGePoint2d& min, const OdGePoint2d& max,
                                   long long maxPoints, const std::function<void(const OdGePoint2d&)>& visit)
{
  if (!spacingUsable(lattice))
    return false;
  // The lattice coordinates of the rectangle's corners bound the indexes to walk.
  double lo[2] = { INFINITY, INFINITY }, hi[2] = { -INFINITY, -INFINITY };
  // An index is linear in x and y, so its extremes lie at corners; a turned lattice may put them
  // at any of the four.
  for (const OdGePoint2d& c : { min, max, OdGePoint2d(min.x, max.y), OdGePoint2d(max.x, min.y) }) {
    double i = 0, j = 0;
    if (!solve(lattice, c, i, j))
      return false;
    lo[0] = std::min(lo[0], i), hi[0] = std::max(hi[0], i);
    lo[1] = std::min(lo[1], j), hi[1] = std::max(hi[1], j);
  }
  const double i0 = std::ceil(lo[0]), i1 = std::floor(hi[0]);
  const double j0 = std::ceil(lo[1]), j1 = std::floor(hi[1]);
  if (i1 < i0 || j1 < j0)
    return true;
  // The product is taken in double, so a huge range cannot overflow an integer. It counts the
  // whole index range, which for a turned or isometric lattice reaches beyond the rectangle; the
  // test in the loop drops those outer points.
  if ((i1 - i0 + 1) * (j1 - j0 + 1) > double(maxPoints))
    return false;
  for (double i = i0; i <= i1; ++i)
    for (double j = j0; j <= j1; ++j) {
      const OdGePoint2d p = at(lattice, i, j);
      if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y)
        visit(p);
    }
  return true;
}
