/*
 * Builds and combines 4x4 transformations that act on column points, with the translation in the
 * last column. The setters start from the identity or go through one that does, overwrite the
 * entries they need and return the matrix for chaining; the static makers wrap them around a
 * temporary. Points and vectors have separate products: points take the translation and the
 * division by w, vectors only the upper 3x3 part.
 */
#include "OdGeMatrix3d.h"
#include "OdError.h"
#include <cmath>
#include <cstring>

const OdGeMatrix3d OdGeMatrix3d::kIdentity;

OdGeMatrix3d& OdGeMatrix3d::setToIdentity()
{
  // Made for every matrix constructed: one copy of a constant table.
  static constexpr double kUnit[4][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
  std::memcpy(entry, kUnit, sizeof entry);
  return *this;
}

bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector())
        return false;
  return true;
}

bool OdGeMatrix3d::isIdentity(const OdGeTol& tol) const
{
  return isEqualTo(kIdentity, tol);
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const
{
  // The result is gathered in a matrix of its own, so either operand may be the target of the
  // assignment, as in operator*=. Applied to a point, the product acts with m first and then with
  // this matrix.
  OdGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k)
        s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

namespace {
double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
} // namespace

double OdGeMatrix3d::det() const
{
  // Expands along the first row. For c = 1 the minor uses columns 0, 2 and 3 and its sign is
  // negative.
  double d = 0.0;
  for (int c = 0; c < 4; ++c) {
    int cols[3], n = 0;
    for (int k = 0; k < 4; ++k)
      if (k != c)
        cols[n++] = k;
    const double minor = det3(entry[1][cols[0]], entry[1][cols[1]], entry[1][cols[2]],
                              entry[2][cols[0]], entry[2][cols[1]], entry[2][cols[2]],
                              entry[3][cols[0]], entry[3][cols[1]], entry[3][cols[2]]);
    d += ((c % 2) ? -1.0 : 1.0) * entry[0][c] * minor;
  }
  return d;
}

bool OdGeMatrix3d::isSingular(const OdGeTol& tol) const
{
  // The determinant of a uniform scaling goes with the cube of the scale: 0.001 gives 1e-9.
  // inverse() does not use this test but its own pivot limit of 1e-300.
  return std::fabs(det()) <= tol.equalPoint();
}

OdGeMatrix3d OdGeMatrix3d::inverse() const
{
  // Gauss-Jordan elimination with partial pivoting.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The left half starts as this matrix and the right half as the identity; the row steps that
      // turn the left into the identity turn the right into the inverse.
      a[r][c] = entry[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    // Taking the largest entry left in the column avoids dividing by a small one, which would
    // magnify rounding errors.
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
        pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-300)
      throw OdError(eDegenerateGeometry);
    if (pivot != col)
      for (int c = 0; c < 8; ++c)
        std::swap(a[col][c], a[pivot][c]);
    // Copied first, because the loop overwrites a[col][col] with 1 and would then divide the rest
    // of the row by that.
    const double p = a[col][col];
    for (int c = 0; c < 8; ++c)
      a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col)
        continue;
      // Copied for the same reason: the loop clears a[r][col] while the factor is still needed.
      const double f = a[r][col];
      if (f != 0.0)
        for (int c = 0; c < 8; ++c)
          a[r][c] -= f * a[col][c];
    }
  }
  OdGeMatrix3d inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      inv.entry[r][c] = a[r][c + 4];
  return inv;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const
{
  OdGeMatrix3d t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      t.entry[r][c] = entry[c][r];
  return t;
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v)
{
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
  // The formula below needs an axis of unit length. With a quarter turn about z, c = 0 and s = 1,
  // so entry[1][0] is 1 and entry[0][1] is -1: x turns into y.
  const OdGeVector3d u = axis.normal();
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  setToIdentity();
  entry[0][0] = t * u.x * u.x + c;
  entry[0][1] = t * u.x * u.y - s * u.z;
  entry[0][2] = t * u.x * u.z + s * u.y;
  entry[1][0] = t * u.x * u.y + s * u.z;
  entry[1][1] = t * u.y * u.y + c;
  entry[1][2] = t * u.y * u.z - s * u.x;
  entry[2][0] = t * u.x * u.z - s * u.y;
  entry[2][1] = t * u.y * u.z + s * u.x;
  entry[2][2] = t * u.z * u.z + c;
  // keep the center fixed: T(c) R T(-c)
  const OdGeVector3d cv = center.asVector();
  // The vector product ignores the last column, so this is the rotated centre alone. For a half
  // turn about z around (1, 0, 0) it is (-1, 0, 0), and the translation becomes 2 in x, which
  // brings the centre back to 1.
  const OdGeVector3d rc = *this * cv;
  entry[0][3] = cv.x - rc.x;
  entry[1][3] = cv.y - rc.y;
  entry[2][3] = cv.z - rc.z;
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double scale, const OdGePoint3d& center)
{
  setToIdentity();
  for (int i = 0; i < 3; ++i)
    entry[i][i] = scale;
  // Keeps the centre in place: with x = 10 and scale 2 the translation is -10, so 10 stays at 10
  // and 12 goes to 14.
  entry[0][3] = center.x * (1.0 - scale);
  entry[1][3] = center.y * (1.0 - scale);
  entry[2][3] = center.z * (1.0 - scale);
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x,
                                           const OdGeVector3d& y, const OdGeVector3d& z)
{
  // Leaves the last row at 0 0 0 1. The axes are stored as given, without normalising, so their
  // lengths and any skew become part of the transformation.
  setToIdentity();
  const OdGeVector3d cols[3] = { x, y, z };
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      entry[r][c] = cols[c][unsigned(r)];
  entry[0][3] = origin.x;
  entry[1][3] = origin.y;
  entry[2][3] = origin.z;
  return *this;
}

void OdGeMatrix3d::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const
{
  origin.set(entry[0][3], entry[1][3], entry[2][3]);
  x.set(entry[0][0], entry[1][0], entry[2][0]);
  y.set(entry[0][1], entry[1][1], entry[2][1]);
  z.set(entry[0][2], entry[1][2], entry[2][2]);
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGeVector3d& normal)
{
  // Tested before normalising, since a zero vector has no direction to build axes from.
  if (normal.isZeroLength())
    throw OdError(eInvalidNormal);
  const OdGeVector3d z = normal.normal();
  const OdGeVector3d x = z.perpVector();
  // z cross x, in this order, makes the system right-handed; swapping the two would mirror it.
  const OdGeVector3d y = z.crossProduct(x).normal();
  return setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGeVector3d& normal)
{
  setToPlaneToWorld(normal);
  return transposeIt(); // a rotation: its inverse is its transpose
}

OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal)
{
  // The setter returns a reference to the temporary, and returning by value copies the matrix
  // before the temporary ends.
  return OdGeMatrix3d().setToPlaneToWorld(normal);
}

OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal)
{
  return OdGeMatrix3d().setToWorldToPlane(normal);
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v)
{
  return OdGeMatrix3d().setToTranslation(v);
}

OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
  return OdGeMatrix3d().setToRotation(angle, axis, center);
}

OdGeMatrix3d OdGeMatrix3d::scaling(double scale, const OdGePoint3d& center)
{
  return OdGeMatrix3d().setToScaling(scale, center);
}

double OdGeMatrix3d::scale() const
{
  // The longest of the three axis columns, so a scaling by 1, 2 and 5 reports 5. A mirroring does
  // not show, as lengths have no sign.
  double s = 0.0;
  for (int c = 0; c < 3; ++c)
    s = std::max(s, OdGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length());
  return s;
}

OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  const double x = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3];
  const double y = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3];
  const double z = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3];
  const double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  // Only a projective last row makes w differ from 1. A point with w = 0 has no finite image, and
  // its coordinates are returned undivided.
  if (w != 1.0 && w != 0.0)
    return { x / w, y / w, z / w };
  return { x, y, z };
}

// The last column is left out because moving space does not change a direction or a length.
OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
  return { m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z,
           m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z,
           m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z };
}

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m)
{
  return *this = m * *this;
}

OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m)
{
  return *this = m * *this;
}

OdGeVector3d& OdGeVector3d::rotateBy(double angle, const OdGeVector3d& axis)
{
  // The rotation's centre does not matter here, as the vector product drops the translation.
  return transformBy(OdGeMatrix3d::rotation(angle, axis));
}
