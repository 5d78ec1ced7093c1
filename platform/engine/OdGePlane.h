#pragma once
// A plane through a point with a normal; its coordinate system follows the arbitrary-axis
// rule unless given by two axes.
#include "OdGeMatrix3d.h"

class OdGePlanarEnt
{
public:
  virtual ~OdGePlanarEnt() = default;
  virtual void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const = 0;
  virtual OdGeVector3d normal() const = 0;
  virtual OdGePoint3d pointOnPlane() const = 0;
};

class OdGePlane : public OdGePlanarEnt
{
public:
  // The world XY plane.
  OdGePlane() = default;
  // OdError(eInvalidNormal) for a zero normal.
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal);
  // Through origin with the two axes (not parallel).
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);

  static const OdGePlane kXYPlane;

  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const override;
  OdGeVector3d normal() const override { return m_normal; }
  OdGePoint3d pointOnPlane() const override { return m_origin; }
  // Signed distance of the point from the plane along the normal.
  double signedDistanceTo(const OdGePoint3d& p) const { return (p - m_origin).dotProduct(m_normal); }
  double distanceTo(const OdGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }
  bool isOn(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const { return distanceTo(p) <= tol.equalPoint(); }
  OdGePoint3d project(const OdGePoint3d& p) const { return p - m_normal * signedDistanceTo(p); }

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_normal { 0, 0, 1 };
  OdGeVector3d m_uAxis { 1, 0, 0 };
  OdGeVector3d m_vAxis { 0, 1, 0 };
};
