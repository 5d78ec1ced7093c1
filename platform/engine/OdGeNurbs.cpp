#include "OdGeNurbs.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(const OdGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

constexpr int kOrder = OdGeNurbs::kMaxDegree + 1;
constexpr int kDerivatives = 2;

// The non-zero basis functions of the degree at u in the knot span, and their first
// derivatives up to the count: ders[k][j] is the k-th derivative of the function of control
// point span - degree + j. The span holds u and is not empty, so no divisor is zero.
void BasisDerivatives(const std::vector<double>& knots, int span, int degree, double u, int count,
                      double ders[kDerivatives + 1][kOrder])
{
  double ndu[kOrder][kOrder];
  double left[kOrder], right[kOrder];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= degree; ++j) {
    left[j] = u - knots[std::size_t(span + 1 - j)];
    right[j] = knots[std::size_t(span + j)] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // The lower triangle keeps the knot differences, the upper one the functions.
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= degree; ++j)
    ders[0][j] = ndu[j][degree];
  for (int k = 1; k <= kDerivatives; ++k)
    for (int j = 0; j <= degree; ++j)
      ders[k][j] = 0.0;
  count = std::min(count, degree); // derivatives above the degree are zero
  double a[2][kOrder];
  for (int r = 0; r <= degree; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= count; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = degree - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : degree - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  double factor = degree;
  for (int k = 1; k <= count; ++k) {
    for (int j = 0; j <= degree; ++j)
      ders[k][j] *= factor;
    factor *= degree - k;
  }
}

} // namespace

bool OdGeNurbs::set(int degree, const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
                    const std::vector<double>& weights)
{
  *this = OdGeNurbs();
  const std::size_t n = controlPoints.size();
  if (degree < 1 || degree > kMaxDegree || n <= std::size_t(degree) || knots.size() != n + std::size_t(degree) + 1)
    return false;
  for (std::size_t i = 0; i < knots.size(); ++i)
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
      return false;
  if (!std::all_of(controlPoints.begin(), controlPoints.end(), Finite))
    return false;
  if (!(knots[n] > knots[std::size_t(degree)]))
    return false;
  m_degree = degree;
  m_knots = knots;
  m_ctrl = controlPoints;
  const bool rational = weights.size() == n && std::all_of(weights.begin(), weights.end(), [](double w) {
                          return w > 0.0 && std::isfinite(w);
                        });
  if (rational)
    m_weights = weights;
  return true;
}

bool OdGeNurbs::setPolyline(const std::vector<OdGePoint3d>& points)
{
  *this = OdGeNurbs();
  if (points.size() < 2 || !std::all_of(points.begin(), points.end(), Finite))
    return false;
  // Clamped: each point a knot at its distance along the polyline, the ends twice.
  std::vector<double> knots{0.0, 0.0};
  double along = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    along += points[i].distanceTo(points[i - 1]);
    knots.push_back(along);
  }
  knots.push_back(along);
  if (!std::isfinite(along))
    return false;
  return set(1, points, knots, {});
}

bool OdGeNurbs::setThrough(const std::vector<OdGePoint3d>& points, const OdGeVector3d& startTangent,
                           const OdGeVector3d& endTangent, bool closed)
{
  *this = OdGeNurbs();
  if (!std::all_of(points.begin(), points.end(), Finite))
    return false;
  std::vector<OdGePoint3d> q;
  q.reserve(points.size() + 1);
  for (const OdGePoint3d& p : points)
    if (q.empty() || !(p.distanceTo(q.back()) <= 0.0))
      q.push_back(p);
  if (closed && q.size() > 2 && q.back().distanceTo(q.front()) > 0.0)
    q.push_back(q.front());
  if (q.size() < 2)
    return false;
  const bool seam = q.size() > 3 && !(q.back().distanceTo(q.front()) > 0.0);
  // Parameters by the chords, 0 to 1.
  const std::size_t n = q.size() - 1;
  std::vector<double> u(n + 1, 0.0);
  double length = 0.0;
  for (std::size_t k = 1; k <= n; ++k)
    length += q[k].distanceTo(q[k - 1]);
  if (!std::isfinite(length) || !(length > 0.0))
    return false;
  for (std::size_t k = 1; k < n; ++k)
    u[k] = u[k - 1] + q[k].distanceTo(q[k - 1]) / length;
  u[n] = 1.0;
  for (std::size_t k = 1; k <= n; ++k)
    if (!(u[k] > u[k - 1]))
      return false;
  // The derivatives at the ends (for the parameter over 0..1).
  auto given = [length](const OdGeVector3d& t, OdGeVector3d& d) {
    const double l = t.length();
    if (!(l > 0.0) || !std::isfinite(l))
      return false;
    d = t * (length / l);
    return true;
  };
  OdGeVector3d d0, dn;
  const bool hasStart = given(startTangent, d0), hasEnd = given(endTangent, dn);
  if (n == 1) {
    if (!hasStart)
      d0 = q[1] - q[0];
    if (!hasEnd)
      dn = q[1] - q[0];
  } else if (seam) {
    const OdGeVector3d across = (q[1] - q[n - 1]) / (u[1] + 1.0 - u[n - 1]);
    if (!hasStart)
      d0 = across;
    if (!hasEnd)
      dn = across;
  } else {
    // The parabola through the three points at each end.
    if (!hasStart) {
      const double a = u[1], b = u[2] - u[1];
      const OdGeVector3d q1 = (q[1] - q[0]) / a, q2 = (q[2] - q[1]) / b;
      d0 = q1 - (q2 - q1) * (a / (a + b));
    }
    if (!hasEnd) {
      const double a = u[n - 1] - u[n - 2], b = u[n] - u[n - 1];
      const OdGeVector3d q1 = (q[n - 1] - q[n - 2]) / a, q2 = (q[n] - q[n - 1]) / b;
      dn = q2 + (q2 - q1) * (b / (a + b));
    }
  }
  // Knots: the ends four times, each inner parameter once; control points: the ends, the two
  // beside them from the derivatives, and between those the ones that put the curve through each
  // inner point (a tridiagonal system).
  std::vector<double> knots(4, 0.0);
  for (std::size_t k = 1; k < n; ++k)
    knots.push_back(u[k]);
  knots.insert(knots.end(), 4, 1.0);
  std::vector<OdGePoint3d> p(n + 3);
  p[0] = q[0];
  p[1] = q[0] + d0 * (u[1] / 3.0);
  p[n + 1] = q[n] - dn * ((1.0 - u[n - 1]) / 3.0);
  p[n + 2] = q[n];
  if (n > 1) {
    // Row k (1..n-1): a P[k] + b P[k+1] + c P[k+2] = Q[k], the basis at u[k] (span k + 3).
    std::vector<double> sub(n), diag(n), super(n);
    std::vector<OdGeVector3d> rhs(n);
    for (std::size_t k = 1; k < n; ++k) {
      double ders[kDerivatives + 1][kOrder];
      BasisDerivatives(knots, int(k + 3), 3, u[k], 0, ders);
      sub[k] = ders[0][0];
      diag[k] = ders[0][1];
      super[k] = ders[0][2];
      rhs[k] = q[k].asVector();
    }
    rhs[1] -= p[1].asVector() * sub[1];
    rhs[n - 1] -= p[n + 1].asVector() * super[n - 1];
    // Forward sweep and back substitution; the system is diagonally dominant.
    for (std::size_t k = 2; k < n; ++k) {
      const double m = sub[k] / diag[k - 1];
      diag[k] -= m * super[k - 1];
      rhs[k] -= rhs[k - 1] * m;
    }
    OdGeVector3d next = rhs[n - 1] / diag[n - 1];
    p[n] = OdGePoint3d::kOrigin + next;
    for (std::size_t k = n - 1; k-- > 1;) {
      next = (rhs[k] - next * super[k]) / diag[k];
      p[k + 1] = OdGePoint3d::kOrigin + next;
    }
  }
  // The parameter is kept as the length along the chords, as a spline's knots are given.
  for (double& k : knots)
    k *= length;
  return set(3, p, knots, {});
}

std::vector<double> OdGeNurbs::innerKnots() const
{
  std::vector<double> inner;
  if (isEmpty())
    return inner;
  const double u0 = startParam(), u1 = endParam();
  for (double k : m_knots)
    if (k > u0 && k < u1 && (inner.empty() || k > inner.back()))
      inner.push_back(k);
  return inner;
}

int OdGeNurbs::span(double u) const
{
  const int n = int(m_ctrl.size());
  // The last knot at or before u within the range's spans; at the end of the range the last
  // span that is not empty.
  const auto first = m_knots.begin() + m_degree, last = m_knots.begin() + n + 1;
  int k = int(std::upper_bound(first, last, u) - m_knots.begin()) - 1;
  k = std::clamp(k, m_degree, n - 1);
  while (k > m_degree && !(m_knots[std::size_t(k)] < m_knots[std::size_t(k + 1)]))
    --k;
  return k;
}

void OdGeNurbs::evaluate(double u, OdGePoint3d* point, OdGeVector3d* first, OdGeVector3d* second) const
{
  u = std::clamp(u, startParam(), endParam());
  const int k = span(u);
  const int count = second ? 2 : (first ? 1 : 0);
  double ders[kDerivatives + 1][kOrder];
  BasisDerivatives(m_knots, k, m_degree, u, count, ders);
  // The curve in homogeneous coordinates (weighted points, the weight) and its derivatives.
  double a[kDerivatives + 1][4] = {};
  for (int j = 0; j <= m_degree; ++j) {
    const std::size_t i = std::size_t(k - m_degree + j);
    const OdGePoint3d& c = m_ctrl[i];
    const double w = m_weights.empty() ? 1.0 : m_weights[i];
    for (int d = 0; d <= count; ++d) {
      const double b = ders[d][j] * w;
      a[d][0] += b * c.x;
      a[d][1] += b * c.y;
      a[d][2] += b * c.z;
      a[d][3] += b;
    }
  }
  const double w = a[0][3];
  const OdGePoint3d c(a[0][0] / w, a[0][1] / w, a[0][2] / w);
  if (point)
    *point = c;
  if (!first && !second)
    return;
  // The quotient rule: C = A / w, C' = (A' - w' C) / w, C'' = (A'' - 2 w' C' - w'' C) / w.
  const OdGeVector3d cv = c.asVector();
  const OdGeVector3d d1 = (OdGeVector3d(a[1][0], a[1][1], a[1][2]) - cv * a[1][3]) / w;
  if (first)
    *first = d1;
  if (second)
    *second = (OdGeVector3d(a[2][0], a[2][1], a[2][2]) - d1 * (2.0 * a[1][3]) - cv * a[2][3]) / w;
}

OdGePoint3d OdGeNurbs::pointAt(double u) const
{
  OdGePoint3d p;
  evaluate(u, &p);
  return p;
}

namespace {

// The finite points of the fit data (two at least), else of the control points: what a spline
// without a curve of its own is drawn through.
std::vector<OdGePoint3d> DrawnPolyline(const std::vector<OdGePoint3d>& controlPoints,
                                       const std::vector<OdGePoint3d>& fitPoints)
{
  const std::vector<OdGePoint3d>& source = fitPoints.size() >= 2 ? fitPoints : controlPoints;
  std::vector<OdGePoint3d> out;
  out.reserve(source.size());
  for (const OdGePoint3d& p : source)
    if (Finite(p))
      out.push_back(p);
  return out;
}

} // namespace

bool OdGeNurbs::drawnCurve(int degree, const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
                           const std::vector<double>& weights, const std::vector<OdGePoint3d>& fitPoints,
                           OdGeNurbs& curve, const FitData& fit)
{
  return curve.set(degree, controlPoints, knots, weights) ||
         (degree >= 2 && degree <= kMaxDegree && fitPoints.size() >= 2 &&
          curve.setThrough(fitPoints, fit.startTangent, fit.endTangent, fit.closed)) ||
         curve.setPolyline(DrawnPolyline(controlPoints, fitPoints));
}

std::vector<OdGePoint3d> OdGeNurbs::drawnPoints(int degree, const std::vector<OdGePoint3d>& controlPoints,
                                                const std::vector<double>& knots, const std::vector<double>& weights,
                                                const std::vector<OdGePoint3d>& fitPoints, const FitData& fit)
{
  OdGeNurbs curve;
  if (!curve.set(degree, controlPoints, knots, weights) &&
      !(degree >= 2 && degree <= kMaxDegree && fitPoints.size() >= 2 &&
        curve.setThrough(fitPoints, fit.startTangent, fit.endTangent, fit.closed)))
    return DrawnPolyline(controlPoints, fitPoints);
  const int n = int(curve.controlPoints().size());
  const int samples = std::clamp(n * 8, 16, 2048);
  const double u0 = curve.startParam(), u1 = curve.endParam();
  std::vector<OdGePoint3d> out;
  out.reserve(std::size_t(samples) + 1);
  for (int i = 0; i <= samples; ++i)
    out.push_back(curve.pointAt(u0 + (u1 - u0) * i / samples));
  return out;
}
