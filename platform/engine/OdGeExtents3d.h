#pragma once
// An axis-aligned box. A new box is invalid (minimum 1e20, maximum -1e20 in every
// coordinate) until a point is added.
#include "OdGeMatrix3d.h"

class OdGeExtents3d
{
public:
  OdGeExtents3d() = default;
  OdGeExtents3d(const OdGePoint3d& minPt, const OdGePoint3d& maxPt) : m_min(minPt), m_max(maxPt) {}

  static const OdGeExtents3d kInvalid;

  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  // Sets the box from two corners in any order.
  OdGeExtents3d& set(const OdGePoint3d& a, const OdGePoint3d& b);
  bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }
  OdGeExtents3d& addPoint(const OdGePoint3d& p);
  OdGeExtents3d& addExt(const OdGeExtents3d& e);
  OdGeExtents3d& expandBy(const OdGeVector3d& v);
  // The box of the eight corners after the transformation.
  OdGeExtents3d& transformBy(const OdGeMatrix3d& m);
  bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents3d& e, const OdGeTol& tol = OdGeContext::gTol) const;
  OdGePoint3d center() const { return { (m_min.x + m_max.x) / 2, (m_min.y + m_max.y) / 2, (m_min.z + m_max.z) / 2 }; }
  OdGeVector3d diagonal() const { return m_max - m_min; }
  bool operator==(const OdGeExtents3d& e) const { return m_min == e.m_min && m_max == e.m_max; }

private:
  OdGePoint3d m_min { 1e20, 1e20, 1e20 };
  OdGePoint3d m_max { -1e20, -1e20, -1e20 };
};
