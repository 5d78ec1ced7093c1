#pragma once
// A box given by its two extreme corners (axis-aligned), with its centre; what views report as
// their extents.
#include "OdGePoint3d.h"

#include <algorithm>

class OdGeBoundBlock3d
{
public:
  OdGeBoundBlock3d() = default;
  OdGeBoundBlock3d(const OdGePoint3d& a, const OdGePoint3d& b) { set(a, b); }

  // The box of two corners in any order.
  OdGeBoundBlock3d& set(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    m_min = OdGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_max = OdGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    return *this;
  }
  void getMinMaxPoints(OdGePoint3d& minPt, OdGePoint3d& maxPt) const
  {
    minPt = m_min;
    maxPt = m_max;
  }
  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  OdGePoint3d center() const { return { (m_min.x + m_max.x) / 2, (m_min.y + m_max.y) / 2, (m_min.z + m_max.z) / 2 }; }

private:
  OdGePoint3d m_min { 0, 0, 0 };
  OdGePoint3d m_max { 0, 0, 0 };
};
