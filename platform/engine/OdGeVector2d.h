/*
 * A 2D displacement with its arithmetic, products and angles. Zero-length and equality tests take
 * a tolerance that defaults to the shared gTol, and normal() applies the same threshold before it
 * divides, whereas operator/ divides without a check.
 */
#pragma once
#include <cmath>
#include "OdGeTol.h"

class OdGeVector2d
{
public:
  OdGeVector2d() = default;
  OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  double length() const { return std::hypot(x, y); }
  double lengthSqrd() const { return x * x + y * y; }
  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const { return length() <= tol.equalVector(); }
  // A vector no longer than the tolerance comes back unchanged rather than divided by a tiny
  // length, so the result has unit length only if isZeroLength is false for the same tolerance.
  OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const
  {
    const double l = length();
    return l <= tol.equalVector() ? *this : OdGeVector2d(x / l, y / l);
  }
  OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol) { return *this = normal(tol); }
  double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
  // Positive when v lies counterclockwise from this vector: (1,0) with (0,1) gives 1, and swapped
  // gives -1.
  double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }
  // Angle from the x axis, 0 .. 2 pi.
  double angle() const
  {
    // atan2 yields -pi .. pi, so a negative angle is moved up by a full turn: (0,-1) gives -pi/2,
    // then 3 pi/2.
    double a = std::atan2(y, x);
    return a < 0 ? a + 2.0 * 3.14159265358979323846 : a;
  }
  // The absolute value drops the turning direction, leaving 0 .. pi.
  double angleTo(const OdGeVector2d& v) const { return std::atan2(std::fabs(crossProduct(v)), dotProduct(v)); }
  bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const
  {
    return std::hypot(x - v.x, y - v.y) <= tol.equalVector();
  }

  OdGeVector2d operator+(const OdGeVector2d& v) const { return { x + v.x, y + v.y }; }
  OdGeVector2d operator-(const OdGeVector2d& v) const { return { x - v.x, y - v.y }; }
  OdGeVector2d operator-() const { return { -x, -y }; }
  OdGeVector2d operator*(double s) const { return { x * s, y * s }; }
  OdGeVector2d operator/(double s) const { return { x / s, y / s }; }
  OdGeVector2d& operator+=(const OdGeVector2d& v) { x += v.x; y += v.y; return *this; }
  OdGeVector2d& operator-=(const OdGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  OdGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }
  OdGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  static const OdGeVector2d kIdentity;
  static const OdGeVector2d kXAxis;
  static const OdGeVector2d kYAxis;

  double x = 0.0;
  double y = 0.0;
};

inline OdGeVector2d operator*(double s, const OdGeVector2d& v) { return v * s; }
