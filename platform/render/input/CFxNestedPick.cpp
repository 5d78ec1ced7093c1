/*
 * Answers a pick with the entity it lands on, looking inside block references. Find opens the
 * picked entity and gives it back at once when it is no reference; otherwise it walks the nested
 * blocks, turns the outlines of the entities met there into world coordinates with WorldShape and
 * keeps the one nearest the point. The walk's callback writes straight into the result, so a
 * search that finds nothing leaves it as it was.
 */
#include "CFxNestedPick.h"

#include <cmath>
#include "CFxPickShapeBuilder.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockWalk.h"

namespace {

QPointF Mapped(const OdGeMatrix3d& m, const QPointF& p)
{
  return QPointF(m.entry[0][0] * p.x() + m.entry[0][1] * p.y() + m.entry[0][3],
                 m.entry[1][0] * p.x() + m.entry[1][1] * p.y() + m.entry[1][3]);
}

// The outline of a nested entity in world coordinates (circles as 64 segments: a block's
// scale may make them ellipses).
CFxPickShape WorldShape(const CFxPickShape& local, const OdGeMatrix3d& toWorld)
{
  CFxPickShape shape(local.Id());
  for (const QLineF& s : local.Segments())
    shape.AddSegment(Mapped(toWorld, s.p1()), Mapped(toWorld, s.p2()));
  constexpr int kSteps = 64;
  for (const CFxPickShape::Circle& c : local.Circles()) {
    QPointF previous = Mapped(toWorld, c.center + QPointF(c.radius, 0.0));
    for (int i = 1; i <= kSteps; ++i) {
      const double t = 2.0 * M_PI * i / kSteps;
      const QPointF next = Mapped(toWorld, c.center + QPointF(c.radius * std::cos(t), c.radius * std::sin(t)));
      shape.AddSegment(previous, next);
      previous = next;
    }
  }
  return shape;
}

}  // namespace

bool CFxNestedPick::Find(const OdDbObjectId& top, const QPointF& point, double aperture, CFxNestedPick& out)
{
  const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(top);
  if (entity.isNull())
    return false;
  const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get()).get();
  if (!reference) {
    out.entity = top;
    out.containers.clear();
    out.toWorld.setToIdentity();
    return true;
  }
  // The references on the way down to the entity being visited, by nesting level.
  std::vector<OdDbObjectId> path;
  // Starting from the aperture lets one test serve as both the limit and the nearest so far.
  double best = aperture;
  bool found = false;
  OdDbBlockWalk walk;
  walk.walkReference(reference, OdGeMatrix3d(), [&](const OdDbEntity* e, const OdGeMatrix3d& toWorld, int depth) {
    // Cut back to the current depth first, or references of a branch already left would stay among
    // the containers.
    path.resize(std::size_t(depth));
    if (OdDbBlockReference::cast(e).get()) {
      path.push_back(e->objectId());
      return true;
    }
    const CFxPickShape shape = WorldShape(CFxPickShapeBuilder::FromEntity(e->objectId(), e), toWorld);
    if (shape.IsEmpty())
      return false;
    const double distance = shape.DistanceTo(point);
    // An outline exactly at the aperture counts, and of two equally near the one visited later
    // wins.
    if (distance <= best) {
      best = distance;
      found = true;
      out.entity = e->objectId();
      out.containers = path;
      out.toWorld = toWorld;
    }
    return false;
  });
  return found;
}
