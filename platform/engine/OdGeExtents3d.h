#pragma once
// An axis-aligned box in 3D; empty (invalid) until the first point is added.
#include "OdGePoint3d.h"

class OdGeExtents3d
{
public:
  OdGeExtents3d() = default;
  OdGeExtents3d(const OdGePoint3d& min, const OdGePoint3d& max) : m_min(min), m_max(max) {}

  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  void set(const OdGePoint3d& min, const OdGePoint3d& max) { m_min = min; m_max = max; }
  // Valid when the minimum is not above the maximum in x, y and z.
  bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }

  OdGeExtents3d& addPoint(const OdGePoint3d& p)
  {
    if (!isValidExtents())
    {
      m_min = m_max = p;
      return *this;
    }
    if (p.x < m_min.x) m_min.x = p.x;
    if (p.y < m_min.y) m_min.y = p.y;
    if (p.z < m_min.z) m_min.z = p.z;
    if (p.x > m_max.x) m_max.x = p.x;
    if (p.y > m_max.y) m_max.y = p.y;
    if (p.z > m_max.z) m_max.z = p.z;
    return *this;
  }
  OdGeExtents3d& addExt(const OdGeExtents3d& e)
  {
    if (e.isValidExtents())
    {
      addPoint(e.m_min);
      addPoint(e.m_max);
    }
    return *this;
  }
  bool contains(const OdGePoint3d& p) const
  {
    return isValidExtents() && p.x >= m_min.x && p.y >= m_min.y && p.z >= m_min.z && p.x <= m_max.x &&
           p.y <= m_max.y && p.z <= m_max.z;
  }

private:
  OdGePoint3d m_min{1e20, 1e20, 1e20};
  OdGePoint3d m_max{-1e20, -1e20, -1e20};
};
