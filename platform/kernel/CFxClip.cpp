/*
 * Narrows a parameter range edge by edge and writes the line only at the end, so a refusal leaves
 * it untouched.
 */
#include "CFxClip.h"

#include <cmath>

bool CFxClip::GetClippedLine(QLineF& line, const QRectF& rect)
{
  const double x0 = line.x1(), y0 = line.y1(), dx = line.dx(), dy = line.dy();
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy) || !rect.isValid())
    return false;
  // Liang-Barsky: the part of the parameter range [0, 1] inside all four edges.
  const double p[4] = { -dx, dx, -dy, dy };
  const double q[4] = { x0 - rect.left(), rect.right() - x0, y0 - rect.top(), rect.bottom() - y0 };
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0)
        return false;  // parallel to the edge and outside it
      continue;
    }
    // Negative p enters and raises t0, positive leaves and lowers t1. From (-10,5) to (30,5) with
    // x 0 to 20: 0.25 and 0.75, leaving (0,5) to (20,5).
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1)
        return false;
      if (t > t0)
        t0 = t;
    } else {
      if (t < t0)
        return false;
      if (t < t1)
        t1 = t;
    }
  }
  line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
  return true;
}
