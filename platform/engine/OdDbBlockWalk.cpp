/*
 * Goes down through nested block references under a budget, a depth bound and a cycle check, in
 * two ways. walk and walkReference call a visitor through walkBlock and visitEntity, which call
 * each other for nested blocks. outline instead measures a block from the inside out and keeps its
 * corners in m_outlines for later references. Both ways count in m_visited, keep the blocks being
 * entered in m_path and set the same cut flags; nothing here resets the count or the flags, so
 * they add up over the calls on one walker.
 */
#include "OdDbBlockWalk.h"

#include "FxPlaneHull.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbStub.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The corners of the convex hull of the points in the plane, each at the lowest and the highest
// z of the points (once when they are equal). Points that are not finite are left out.
std::vector<OdGePoint3d> hullCorners(std::vector<OdGePoint3d>& points)
{
  // The bounds start inverted so that the first point sets both.
  double zMin = std::numeric_limits<double>::infinity(), zMax = -zMin;
  std::erase_if(points, [](const OdGePoint3d& p) { return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z); });
  for (const OdGePoint3d& p : points) {
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
  }
  std::vector<QPointF> plane;
  plane.reserve(points.size());
  for (const OdGePoint3d& p : points)
    plane.emplace_back(p.x, p.y);
  const std::vector<QPointF> hull = FxPlaneHull(plane);
  std::vector<OdGePoint3d> corners;
  corners.reserve(hull.size() * 2);
  for (const QPointF& p : hull) {
    corners.emplace_back(p.x(), p.y(), zMin);
    // A flat rectangle gives four corners here, one with height gives eight.
    if (zMax != zMin)
      corners.emplace_back(p.x(), p.y(), zMax);
  }
  return corners;
}

} // namespace

OdDbBlockWalk::OdDbBlockWalk(std::size_t budget, int maxDepth) : m_budget(budget), m_maxDepth(maxDepth) {}

void OdDbBlockWalk::walk(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, const Visitor& visit)
{
  walkBlock(block, toWorld, 0, visit);
}

void OdDbBlockWalk::walkReference(const OdDbBlockReference* reference, const OdGeMatrix3d& toWorld,
                                  const Visitor& visit)
{
  visitEntity(reference, toWorld, 0, visit);
}

void OdDbBlockWalk::walkBlock(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, int depth,
                              const Visitor& visit)
{
  if (!block)
    return;
  // Only blocks on the way down count as a cycle; a block inserted twice side by side is walked
  // both times.
  if (std::find(m_path.begin(), m_path.end(), block) != m_path.end())
  {
    m_cycle = true;
    return;
  }
  m_path.push_back(block);
  for (const OdDbObjectId& id : block->entityIds())
  {
    // The budget may have run out in a nested block, so each level stops here in turn. It breaks
    // rather than returns so that m_path is still popped.
    if (m_budgetSpent)
      break;
    OdDbStub* s = id.stub();
    if (!s || !s->object || s->erased)
      continue;
    if (const OdDbEntity* e = dynamic_cast<const OdDbEntity*>(s->object))
      visitEntity(e, toWorld, depth, visit);
  }
  m_path.pop_back();
}

void OdDbBlockWalk::visitEntity(const OdDbEntity* entity, const OdGeMatrix3d& toWorld, int depth, const Visitor& visit)
{
  // Tested before the visit: with a budget of 3 the fourth entity is not visited and sets the
  // flag.
  if (m_visited >= m_budget)
  {
    m_budgetSpent = true;
    return;
  }
  ++m_visited;
  const bool enter = visit(entity, toWorld, depth);
  const OdDbBlockReference* ref = dynamic_cast<const OdDbBlockReference*>(entity);
  if (!enter || !ref)
    return;
  OdDbStub* bs = ref->blockTableRecord().stub();
  const OdDbBlockTableRecord* btr = bs && bs->object && !bs->erased ? dynamic_cast<const OdDbBlockTableRecord*>(bs->object) : nullptr;
  if (!btr)
    return;
  // With a bound of 64, a reference at level 63 is entered and one at level 64 is not.
  if (depth + 1 > m_maxDepth)
  {
    m_tooDeep = true;
    return;
  }
  // The reference's own transform stands on the right, so it applies first and the outer one after
  // it.
  walkBlock(btr, toWorld * ref->blockTransform(), depth + 1, visit);
}

const std::vector<OdGePoint3d>& OdDbBlockWalk::outline(const OdDbBlockTableRecord* block, const Measure& measure)
{
  return outlineAt(block, 1, measure);   // a reference's block is one level down
}

const std::vector<OdGePoint3d>& OdDbBlockWalk::outlineAt(const OdDbBlockTableRecord* block, int depth, const Measure& measure)
{
  static const std::vector<OdGePoint3d> none;
  if (!block)
    return none;
  // The block alone is the key, so every call on one walker must pass the same measure; a
  // different one would get the corners of the first.
  const auto known = m_outlines.find(block);
  if (known != m_outlines.end())
    return known->second;
  if (std::find(m_path.begin(), m_path.end(), block) != m_path.end())
  {
    m_cycle = true;
    return none;
  }
  if (depth > m_maxDepth)
  {
    m_tooDeep = true;
    return none;
  }
  m_path.push_back(block);
  std::vector<OdGePoint3d> points;
  for (const OdDbObjectId& id : block->entityIds())
  {
    if (m_visited >= m_budget)
    {
      m_budgetSpent = true;
      break;
    }
    OdDbStub* s = id.stub();
    const OdDbEntity* e = s && s->object && !s->erased ? dynamic_cast<const OdDbEntity*>(s->object) : nullptr;
    if (!e)
      continue;
    ++m_visited;
    const OdDbBlockReference* ref = dynamic_cast<const OdDbBlockReference*>(e);
    if (!ref)
    {
      measure(e, points);
      continue;
    }
    // Attributes lie in the space of their reference.
    for (const OdDbObjectId& attribute : ref->attributeIds())
    {
      // Measured before the inserted block is looked up, so a reference without a usable block
      // still adds its attributes.
      OdDbStub* as = attribute.stub();
      if (const OdDbEntity* a = as && as->object && !as->erased ? dynamic_cast<const OdDbEntity*>(as->object) : nullptr)
        measure(a, points);
    }
    OdDbStub* bs = ref->blockTableRecord().stub();
    const OdDbBlockTableRecord* inner = bs && bs->object && !bs->erased ? dynamic_cast<const OdDbBlockTableRecord*>(bs->object) : nullptr;
    if (!inner)
      continue;
    // The corners are in the inner block's coordinates; the loop below brings them into this
    // block's.
    const std::vector<OdGePoint3d>& corners = outlineAt(inner, depth + 1, measure);
    const OdGeMatrix3d m = ref->blockTransform();
    for (const OdGePoint3d& p : corners)
      points.push_back(m * p);
  }
  m_path.pop_back();
  // An unordered_map keeps references to its elements valid as it grows, so an outline returned
  // earlier survives later insertions.
  return m_outlines[block] = hullCorners(points);
}
