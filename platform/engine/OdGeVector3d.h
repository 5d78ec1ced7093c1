/*
 * A 3D displacement with the products, angles and direction tests that points and planes build on.
 * The direction tests scale both vectors through normal() first, so their tolerance bounds the
 * sine or cosine of the angle and not a length. perpVector supplies a repeatable x direction for a
 * plane known only by its normal.
 */
#pragma once
#include <cmath>
#include "OdGeTol.h"

class OdGeMatrix3d;

class OdGeVector3d
{
public:
  OdGeVector3d() = default;
  OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const { return length() <= tol.equalVector(); }
  // A vector no longer than the tolerance is returned as it is, so callers that need unit length
  // must rule out isZeroLength first.
  OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const
  {
    const double l = length();
    return l <= tol.equalVector() ? *this : OdGeVector3d(x / l, y / l, z / l);
  }
  OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol) { return *this = normal(tol); }
  double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  OdGeVector3d crossProduct(const OdGeVector3d& v) const
  {
    return { y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x };
  }
  // Angle between the vectors, 0 .. pi.
  double angleTo(const OdGeVector3d& v) const
  {
    // Both arguments carry the same factor, the product of the two lengths, so no scaling is
    // needed; atan2 also stays accurate near 0 and pi, where an arc cosine loses digits.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
  }
  // Angle from this vector to v turning about refVec, 0 .. 2 pi.
  double angleTo(const OdGeVector3d& v, const OdGeVector3d& refVec) const
  {
    const double a = angleTo(v);
    // The cross product points to the side from which the turn is counterclockwise; if refVec
    // faces the other way, the long way round is taken. From x to y gives pi/2 about +z and 3 pi/2
    // about -z. A dot product of zero keeps the plain angle.
    return crossProduct(v).dotProduct(refVec) < 0 ? 2.0 * 3.14159265358979323846 - a : a;
  }
  bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const
  {
    // Opposite directions count as parallel, since only the length of the cross product matters. A
    // zero vector stays zero in normal() and so passes as parallel to every finite vector.
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
  }
  bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const
  {
    // A zero vector passes here too, its dot product being 0.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
  }
  bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const
  {
    return (*this - v).length() <= tol.equalVector();
  }
  // A vector perpendicular to this one (the arbitrary-axis rule's x direction).
  OdGeVector3d perpVector() const
  {
    const OdGeVector3d n = normal();
    // Crossing with z would give a vanishing result for a direction close to z, so y is used when
    // both x and y are below 1/64. For (0,0,1) this gives (1,0,0); for (1,0,0) the other branch
    // gives (0,1,0).
    const OdGeVector3d ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64)
                              ? OdGeVector3d(0, 1, 0).crossProduct(n)
                              : OdGeVector3d(0, 0, 1).crossProduct(n);
    return ax.normal();
  }

  OdGeVector3d operator+(const OdGeVector3d& v) const { return { x + v.x, y + v.y, z + v.z }; }
  OdGeVector3d operator-(const OdGeVector3d& v) const { return { x - v.x, y - v.y, z - v.z }; }
  OdGeVector3d operator-() const { return { -x, -y, -z }; }
  OdGeVector3d operator*(double s) const { return { x * s, y * s, z * s }; }
  OdGeVector3d operator/(double s) const { return { x / s, y / s, z / s }; }
  OdGeVector3d& operator+=(const OdGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  OdGeVector3d& operator-=(const OdGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  OdGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }
  OdGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  // Applies the matrix without its translation (include OdGeMatrix3d.h).
  OdGeVector3d& transformBy(const OdGeMatrix3d& m);
  // Rotated by the angle about the axis.
  OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);

  static const OdGeVector3d kIdentity;
  static const OdGeVector3d kXAxis;
  static const OdGeVector3d kYAxis;
  static const OdGeVector3d kZAxis;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v) { return v * s; }
