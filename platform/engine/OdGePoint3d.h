/*
 * A position in space whose differences and offsets are OdGeVector3d values, so the distance
 * between two points is the length of their difference. Both == and != rest on that distance and
 * the shared default tolerance, and a change to the tolerance reaches them too.
 */
#pragma once
#include "OdGePoint2d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;

class OdGePoint3d
{
public:
  OdGePoint3d() = default;
  OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  double distanceTo(const OdGePoint3d& p) const { return (*this - p).length(); }
  // The bound is inclusive, so points at distance zero still match under a zero tolerance. A NaN
  // coordinate makes the test false, even for a point against itself.
  bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const
  {
    return distanceTo(p) <= tol.equalPoint();
  }
  OdGeVector3d asVector() const { return { x, y, z }; }
  // Drops z, which projects the point along the z axis.
  OdGePoint2d convert2d() const { return { x, y }; }

  OdGePoint3d operator+(const OdGeVector3d& v) const { return { x + v.x, y + v.y, z + v.z }; }
  OdGePoint3d operator-(const OdGeVector3d& v) const { return { x - v.x, y - v.y, z - v.z }; }
  OdGeVector3d operator-(const OdGePoint3d& p) const { return { x - p.x, y - p.y, z - p.z }; }
  OdGePoint3d& operator+=(const OdGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  OdGePoint3d& operator-=(const OdGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  OdGePoint3d operator*(double s) const { return { x * s, y * s, z * s }; }
  bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  // Index 0 is x, 1 is y and every other index is z.
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }
  OdGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  // Applies the matrix (include OdGeMatrix3d.h).
  OdGePoint3d& transformBy(const OdGeMatrix3d& m);

  static const OdGePoint3d kOrigin;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
