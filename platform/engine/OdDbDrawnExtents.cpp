// The extents of the entities this engine keeps as tags but the view draws: 3D faces, solids,
// leaders, multileaders, hatches and dimensions, from the same points their drawing uses.
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbBlockWalk.h"
#include "OdDbDimension.h"
#include "OdDbFace.h"
#include "OdDbHatch.h"
#include "OdDbLeader.h"
#include "OdDbMLeader.h"
#include "OdDbSolid.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool finite(const OdGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void add(OdGeExtents3d& ext, const OdGePoint3d& p)
{
  if (finite(p))
    ext.addPoint(p);
}

OdResult done(const OdGeExtents3d& ext)
{
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

// Points along an arc of an ellipse in a plane (an arc: ratio 1), enough that the box of the
// points is the box of the arc to a small fraction of its size.
void addArc(std::vector<OdGePoint2d>& out, const OdGePoint2d& c, const OdGeVector2d& major, double ratio, double a0,
            double a1, bool ccw)
{
  double sweep = ccw ? a1 - a0 : a0 - a1;
  if (!std::isfinite(sweep))
    return;
  sweep = std::fmod(sweep, 2 * kPi);
  if (sweep <= 1e-12)
    sweep += 2 * kPi;
  const OdGeVector2d minor(-major.y * ratio, major.x * ratio);
  constexpr int kSteps = 128;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = ccw ? a0 + sweep * i / kSteps : a0 - sweep * i / kSteps;
    out.emplace_back(c.x + major.x * std::cos(t) + minor.x * std::sin(t),
                     c.y + major.y * std::cos(t) + minor.y * std::sin(t));
  }
}

// The arc of a bulge from a to b (bulge: the tangent of a quarter of its angle, positive
// counter-clockwise).
void addBulge(std::vector<OdGePoint2d>& out, const OdGePoint2d& a, const OdGePoint2d& b, double bulge)
{
  out.push_back(a);
  if (!std::isfinite(bulge) || std::abs(bulge) < 1e-12)
    return;
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  if (chord <= 0.0)
    return;
  const double angle = 4.0 * std::atan(bulge);
  const double radius = chord / (2.0 * std::sin(std::abs(angle) / 2.0));
  // The centre off the chord's middle along its left normal.
  const double offset = (chord / 2.0) * (1.0 - bulge * bulge) / (2.0 * bulge);
  const OdGePoint2d c((a.x + b.x) / 2 - (b.y - a.y) / chord * offset, (a.y + b.y) / 2 + (b.x - a.x) / chord * offset);
  const double start = std::atan2(a.y - c.y, a.x - c.x);
  addArc(out, c, OdGeVector2d(radius, 0), 1.0, start, start + angle, angle > 0);
}

} // namespace

OdResult OdDbFace::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  for (int i = 0; i < 4; ++i)
    add(ext, vertexAt(i));
  return done(ext);
}

OdResult OdDbSolid::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal());
  for (int i = 0; i < 4; ++i)
    add(ext, toWorld * pointAt(i));
  return done(ext);
}

OdResult OdDbLeader::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : vertices())
    add(ext, p);
  return done(ext);
}

OdResult OdDbMLeader::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  const Contents c = contents();
  for (const Leader& leader : c.leaders) {
    add(ext, leader.connection);
    if (hasDogleg() && std::isfinite(leader.doglegLength))
      add(ext, leader.connection + leader.doglegDirection * leader.doglegLength);
    for (const std::vector<OdGePoint3d>& line : leader.lines)
      for (const OdGePoint3d& p : line)
        add(ext, p);
  }
  if (c.hasText) {
    // The text's box as far as the record tells it: its width along its direction and its height.
    add(ext, c.textLocation);
    const double width = std::isfinite(c.textWidth) ? c.textWidth : 0.0;
    const double height = std::isfinite(c.textHeight) ? c.textHeight : 0.0;
    add(ext, c.textLocation + c.textDirection * width);
    add(ext, c.textLocation + OdGeVector3d(0, -height, 0));
  }
  if (c.hasBlock)
    add(ext, c.blockLocation);
  return done(ext);
}

OdResult OdDbHatch::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  std::vector<OdGePoint2d> plane;
  for (const Loop& loop : loops()) {
    for (const Edge& e : loop.edges) {
      switch (e.kind) {
      case Edge::kPolyline:
        for (std::size_t i = 0; i < e.points.size(); ++i) {
          const std::size_t j = (i + 1) % e.points.size();
          const double bulge = i < e.bulges.size() ? e.bulges[i] : 0.0;
          if (j == 0 && !e.closed)
            plane.push_back(e.points[i]);
          else
            addBulge(plane, e.points[i], e.points[j], bulge);
        }
        break;
      case Edge::kArc:
        addArc(plane, e.center, OdGeVector2d(e.radius, 0), 1.0, e.start, e.end, e.ccw);
        break;
      case Edge::kEllipse:
        addArc(plane, e.center, e.majorAxis, e.ratio, e.start, e.end, e.ccw);
        break;
      case Edge::kLine:
      case Edge::kSpline:
        // A spline lies within its control points.
        plane.insert(plane.end(), e.points.begin(), e.points.end());
        plane.insert(plane.end(), e.fitPoints.begin(), e.fitPoints.end());
        break;
      }
    }
  }
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal());
  const double z = std::isfinite(elevation()) ? elevation() : 0.0;
  for (const OdGePoint2d& p : plane)
    add(ext, toWorld * OdGePoint3d(p.x, p.y, z));
  return done(ext);
}

OdResult OdDbDimension::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  // As drawn: its block's contents when it names one, else what its points make.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dimBlockId().openObject());
  if (!block.isNull()) {
    OdDbBlockWalk walk;
    walk.walk(block.get(), OdGeMatrix3d::kIdentity, [&](const OdDbEntity* e, const OdGeMatrix3d& m, int) {
      if (dynamic_cast<const OdDbBlockReference*>(e))
        return true;
      OdGeExtents3d be;
      if (e->getGeomExtents(be) == eOk) {
        const OdGePoint3d a = be.minPoint(), b = be.maxPoint();
        for (int i = 0; i < 8; ++i)
          add(ext, m * OdGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
      }
      return false;
    });
    if (ext.isValidExtents())
      return eOk;
  }
  const Graphics g = graphicsFromPoints();
  for (const std::vector<OdGePoint3d>& line : g.lines)
    for (const OdGePoint3d& p : line)
      add(ext, p);
  for (const std::array<OdGePoint3d, 3>& arrow : g.arrows)
    for (const OdGePoint3d& p : arrow)
      add(ext, p);
  if (!g.text.isEmpty())
    add(ext, g.textAt);
  return done(ext);
}
