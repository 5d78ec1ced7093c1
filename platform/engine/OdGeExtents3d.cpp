/*
 * Grows an axis-aligned box from points, with addPoint() as the step that the other growing
 * methods build on. A box whose minimum exceeds its maximum stands for the empty set, and the
 * methods test for it first.
 */
#include "OdGeExtents3d.h"
#include <algorithm>

const OdGeExtents3d OdGeExtents3d::kInvalid;

OdGeExtents3d& OdGeExtents3d::set(const OdGePoint3d& a, const OdGePoint3d& b)
{
  m_min.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  m_max.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  return *this;
}

OdGeExtents3d& OdGeExtents3d::addPoint(const OdGePoint3d& p)
{
  // The first point replaces the starting corners; with min and max alone, a first x of 2e20 would
  // leave the minimum at 1e20.
  if (!isValidExtents())
    return set(p, p);
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
  return *this;
}

OdGeExtents3d& OdGeExtents3d::addExt(const OdGeExtents3d& e)
{
  if (e.isValidExtents()) {
    addPoint(e.m_min);
    addPoint(e.m_max);
  }
  return *this;
}

OdGeExtents3d& OdGeExtents3d::expandBy(const OdGeVector3d& v)
{
  if (isValidExtents()) {
    // Both moved corners are computed before either is added, since addPoint() changes the box. An
    // x range of 0 to 2 with v.x = 3 becomes 0 to 5.
    const OdGePoint3d a = m_min + v;
    const OdGePoint3d b = m_max + v;
    addPoint(a);
    addPoint(b);
  }
  return *this;
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m)
{
  if (!isValidExtents())
    return *this;
  const OdGePoint3d lo = m_min, hi = m_max;
  *this = OdGeExtents3d();
  // The bits of i pick the corner: 5 is binary 101, which takes hi.x, lo.y and hi.z.
  for (int i = 0; i < 8; ++i)
    addPoint(m * OdGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
  return *this;
}

bool OdGeExtents3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const
{
  const double t = tol.equalPoint();
  return isValidExtents() && p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t
         && p.y <= m_max.y + t && p.z >= m_min.z - t && p.z <= m_max.z + t;
}

bool OdGeExtents3d::isDisjoint(const OdGeExtents3d& e, const OdGeTol& tol) const
{
  // An empty box is disjoint from everything, itself included.
  if (!isValidExtents() || !e.isValidExtents())
    return true;
  const double t = tol.equalPoint();
  return e.m_min.x > m_max.x + t || e.m_max.x < m_min.x - t || e.m_min.y > m_max.y + t
         || e.m_max.y < m_min.y - t || e.m_min.z > m_max.z + t || e.m_max.z < m_min.z - t;
}
