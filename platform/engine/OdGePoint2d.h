/*
 * A 2D position kept distinct from a displacement: subtracting two points gives a vector, and
 * adding a vector to a point gives a point. Equality goes through distanceTo and a tolerance, so
 * == is not an exact comparison.
 */
#pragma once
#include "OdGeVector2d.h"

class OdGePoint2d
{
public:
  OdGePoint2d() = default;
  OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  double distanceTo(const OdGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
  bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const
  {
    return distanceTo(p) <= tol.equalPoint();
  }
  OdGeVector2d asVector() const { return { x, y }; }

  OdGePoint2d operator+(const OdGeVector2d& v) const { return { x + v.x, y + v.y }; }
  OdGePoint2d operator-(const OdGeVector2d& v) const { return { x - v.x, y - v.y }; }
  OdGeVector2d operator-(const OdGePoint2d& p) const { return { x - p.x, y - p.y }; }
  OdGePoint2d& operator+=(const OdGeVector2d& v) { x += v.x; y += v.y; return *this; }
  OdGePoint2d& operator-=(const OdGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  OdGePoint2d operator*(double s) const { return { x * s, y * s }; }
  /* Equality within a tolerance does not chain: at 1e-10, x values 0, 0.8e-10 and 1.6e-10 match
     their neighbours while the two ends differ. */
  bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }
  /* Index 0 is x and every other index is y. */
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }
  OdGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  static const OdGePoint2d kOrigin;

  double x = 0.0;
  double y = 0.0;
};
