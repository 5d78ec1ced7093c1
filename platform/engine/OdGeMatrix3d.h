#pragma once
// A 4x4 transformation matrix of 3D space (points are columns: p' = M p).
#include "OdGePoint3d.h"

class OdGeMatrix3d
{
public:
  OdGeMatrix3d() { setToIdentity(); }

  static const OdGeMatrix3d kIdentity;

  OdGeMatrix3d& setToIdentity();
  bool isIdentity(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }

  OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
  OdGeMatrix3d& operator*=(const OdGeMatrix3d& m) { return *this = *this * m; }
  // this = left * this, and this = this * right
  OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left) { return *this = left * *this; }
  OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right) { return *this = *this * right; }

  double det() const;
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
  // The inverse; OdError(eDegenerateGeometry) for a singular matrix.
  OdGeMatrix3d inverse() const;
  OdGeMatrix3d& invert() { return *this = inverse(); }
  OdGeMatrix3d transpose() const;
  OdGeMatrix3d& transposeIt() { return *this = transpose(); }

  OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
  OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                              const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  // Maps world axes onto the given coordinate system (origin, x, y, z as columns).
  OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                               const OdGeVector3d& yAxis, const OdGeVector3d& zAxis);
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const;
  // From the coordinate system of a plane with this normal (arbitrary-axis rule) to the world
  // and back.
  OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal);
  OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal);
  static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
  static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);
  static OdGeMatrix3d translation(const OdGeVector3d& v);
  static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                               const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d scaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);

  OdGeVector3d translation() const { return { entry[0][3], entry[1][3], entry[2][3] }; }
  double scale() const;

  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

  double entry[4][4];
};

OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p);
OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v);
