#pragma once
// The inverse of a view's affine mapping from the drawing to the device. QTransform::inverted
// takes a determinant below 1e-12 for none and gives the identity: a view more than a million
// units a pixel wide (a drawing of extents 1e9 and more seen whole) would cull, draw and
// read points as though the drawing were in pixels. Here the matrix is scaled to its largest
// entry first, so that only a mapping that truly has no inverse falls back to QTransform's.
#include <QTransform>

#include <algorithm>
#include <cmath>

inline QTransform CFxAffineInverse(const QTransform& t)
{
  const double n = std::max({ std::fabs(t.m11()), std::fabs(t.m12()), std::fabs(t.m21()), std::fabs(t.m22()) });
  if (!std::isnormal(n) || t.type() > QTransform::TxShear)
    return t.inverted();
  const double a = t.m11() / n, b = t.m12() / n, c = t.m21() / n, d = t.m22() / n;
  const double det = a * d - b * c;
  if (!std::isnormal(det))
    return t.inverted();
  // Entries of the inverse: those of the scaled matrix's inverse, divided by the scale.
  const double i11 = d / det / n, i12 = -b / det / n, i21 = -c / det / n, i22 = a / det / n;
  if (!std::isfinite(i11) || !std::isfinite(i12) || !std::isfinite(i21) || !std::isfinite(i22))
    return t.inverted();
  return QTransform(i11, i12, i21, i22, -(t.dx() * i11 + t.dy() * i21), -(t.dx() * i12 + t.dy() * i22));
}
