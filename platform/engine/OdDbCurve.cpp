#include "OdDbCurve.h"

#include "OdGeMatrix3d.h"
#include "OdGeTol.h"

#include <algorithm>
#include <cmath>
#include <limits>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)

OdDbCurve::OdDbCurve() = default;

namespace {

using Spans = std::vector<OdDbCurveSpan>;

// How far outside its range a parameter or distance may lie and still be taken as its end.
constexpr double kSlack = 1e-9;

double Span(const OdDbCurveSpan& s)
{
  return s.endParam - s.startParam;
}

// The fraction of the span at a parameter (0 for a span without length in parameter).
double Fraction(const OdDbCurveSpan& s, double param)
{
  const double range = Span(s);
  return range == 0.0 ? 0.0 : (param - s.startParam) / range;
}

double AngleAt(const OdDbCurveSpan& s, double fraction)
{
  return s.startAngle + fraction * (s.endAngle - s.startAngle);
}

OdGePoint3d PointAt(const OdDbCurveSpan& s, double fraction)
{
  if (!s.arc)
    return s.start + (s.end - s.start) * fraction;
  const double a = AngleAt(s, fraction);
  return s.center + s.xAxis * (s.radius * std::cos(a)) + s.yAxis * (s.radius * std::sin(a));
}

double Length(const OdDbCurveSpan& s)
{
  return s.arc ? s.radius * std::fabs(s.endAngle - s.startAngle) : (s.end - s.start).length();
}

double Tolerance(double scale)
{
  return kSlack * std::max(1.0, std::fabs(scale));
}

// The span holding a parameter: the first whose range holds it (a parameter on the boundary of
// two spans belongs to the earlier one). Null outside the curve's range.
const OdDbCurveSpan* SpanAt(const Spans& spans, double& param)
{
  if (spans.empty() || !std::isfinite(param))
    return nullptr;
  const double first = spans.front().startParam, last = spans.back().endParam;
  const double slack = Tolerance(std::max(std::fabs(first), std::fabs(last)));
  if (param < first - slack || param > last + slack)
    return nullptr;
  param = std::clamp(param, first, last);
  for (const OdDbCurveSpan& s : spans)
    if (param <= s.endParam)
      return &s;
  return &spans.back();
}

// The closest point of one span to a point, as the span's fraction; extendBack and
// extendForward let a straight span go on past its ends, and an arc become its whole circle.
double ClosestFraction(const OdDbCurveSpan& s, const OdGePoint3d& p, bool extendBack, bool extendForward)
{
  if (!s.arc) {
    const OdGeVector3d d = s.end - s.start;
    const double l2 = d.lengthSqrd();
    if (l2 == 0.0)
      return 0.0;
    double t = (p - s.start).dotProduct(d) / l2;
    if (!extendBack)
      t = std::max(t, 0.0);
    if (!extendForward)
      t = std::min(t, 1.0);
    return t;
  }
  const OdGeVector3d v = p - s.center;
  const double u = v.dotProduct(s.xAxis), w = v.dotProduct(s.yAxis);
  if (u == 0.0 && w == 0.0)
    return 0.0; // every point of the circle is as close: its start
  const double sweep = s.endAngle - s.startAngle;
  if (sweep == 0.0)
    return 0.0;
  const double turn = 2.0 * OdaPI;
  // The angle of the point counted from the start in the direction of the sweep.
  double from = std::atan2(w, u) - s.startAngle;
  if (sweep < 0.0)
    from = -from;
  from = std::fmod(from, turn);
  if (from < 0.0)
    from += turn;
  const double along = std::fabs(sweep);
  if (from <= along || extendBack || extendForward)
    return from / along;
  // Outside the arc: the nearer end.
  const OdGePoint3d a = PointAt(s, 0.0), b = PointAt(s, 1.0);
  return p.distanceTo(a) <= p.distanceTo(b) ? 0.0 : 1.0;
}

struct Closest
{
  const OdDbCurveSpan* span = nullptr;
  double fraction = 0.0;
  OdGePoint3d point;
  double distance = std::numeric_limits<double>::infinity();
};

Closest ClosestOnSpans(const Spans& spans, const OdGePoint3d& p, bool extend)
{
  Closest best;
  for (size_t i = 0; i < spans.size(); ++i) {
    const bool back = extend && i == 0;
    const bool forward = extend && i + 1 == spans.size();
    const double f = ClosestFraction(spans[i], p, back, forward);
    const OdGePoint3d q = PointAt(spans[i], f);
    const double d = p.distanceTo(q);
    if (d < best.distance)
      best = {&spans[i], f, q, d};
  }
  return best;
}

// The distance of two points seen along a direction (unit length).
double SeenDistance(const OdGePoint3d& a, const OdGePoint3d& b, const OdGeVector3d& direction)
{
  const OdGeVector3d v = a - b;
  return (v - direction * v.dotProduct(direction)).length();
}

// The fraction of a span whose point looks closest to p along the direction: a straight span
// projected exactly; an arc sampled, then narrowed down around the best sample.
double ClosestSeenFraction(const OdDbCurveSpan& s, const OdGePoint3d& p, const OdGeVector3d& direction,
                           bool extendBack, bool extendForward)
{
  if (!s.arc) {
    const OdGeVector3d d = s.end - s.start;
    const OdGeVector3d dp = d - direction * d.dotProduct(direction);
    const double l2 = dp.lengthSqrd();
    if (l2 <= 1e-24)
      return 0.0; // seen end on: every point looks the same
    const OdGeVector3d v = p - s.start;
    const OdGeVector3d vp = v - direction * v.dotProduct(direction);
    double t = vp.dotProduct(dp) / l2;
    if (!extendBack)
      t = std::max(t, 0.0);
    if (!extendForward)
      t = std::min(t, 1.0);
    return t;
  }
  OdDbCurveSpan whole = s;
  double scale = 1.0;
  if (extendBack || extendForward) {
    whole.endAngle = s.startAngle + (s.endAngle >= s.startAngle ? 2.0 : -2.0) * OdaPI;
    scale = std::fabs(whole.endAngle - whole.startAngle) / std::max(std::fabs(s.endAngle - s.startAngle), 1e-300);
  }
  constexpr int kSamples = 256;
  double bestF = 0.0, bestD = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= kSamples; ++i) {
    const double f = double(i) / kSamples;
    const double d = SeenDistance(PointAt(whole, f), p, direction);
    if (d < bestD) {
      bestD = d;
      bestF = f;
    }
  }
  double lo = std::max(0.0, bestF - 1.0 / kSamples), hi = std::min(1.0, bestF + 1.0 / kSamples);
  for (int i = 0; i < 100; ++i) {
    const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
    if (SeenDistance(PointAt(whole, m1), p, direction) <= SeenDistance(PointAt(whole, m2), p, direction))
      hi = m2;
    else
      lo = m1;
  }
  return (lo + hi) / 2.0 * scale;
}

double DistanceBefore(const Spans& spans, const OdDbCurveSpan* span)
{
  double total = 0.0;
  for (const OdDbCurveSpan& s : spans) {
    if (&s == span)
      break;
    total += Length(s);
  }
  return total;
}

// The span of a curve at a parameter (which SpanAt may bring onto the span), with the curve's
// spans: eNotImplementedYet for a kind made of none, eInvalidInput for a parameter off the curve.
OdResult SpanOfCurveAt(const OdDbCurve& curve, double& param, Spans& spans, const OdDbCurveSpan*& span)
{
  OdGeVector3d normal;
  if (!curve.getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  span = SpanAt(spans, param);
  return span ? eOk : eInvalidInput;
}

} // namespace

bool OdDbCurve::getSpans(std::vector<OdDbCurveSpan>&, OdGeVector3d&) const
{
  return false;
}

bool OdDbCurve::isClosed() const
{
  return false;
}

bool OdDbCurve::isPeriodic() const
{
  return false;
}

bool OdDbCurve::isPlanar() const
{
  // Straight and circular spans of one plane.
  Spans spans;
  OdGeVector3d normal;
  return getSpans(spans, normal);
}

OdResult OdDbCurve::getStartParam(double& param) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  param = spans.front().startParam;
  return eOk;
}

OdResult OdDbCurve::getEndParam(double& param) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  param = spans.back().endParam;
  return eOk;
}

OdResult OdDbCurve::getStartPoint(OdGePoint3d& point) const
{
  double param = 0.0;
  const OdResult result = getStartParam(param);
  return result == eOk ? getPointAtParam(param, point) : result;
}

OdResult OdDbCurve::getEndPoint(OdGePoint3d& point) const
{
  double param = 0.0;
  const OdResult result = getEndParam(param);
  return result == eOk ? getPointAtParam(param, point) : result;
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const
{
  Spans spans;
  const OdDbCurveSpan* s = nullptr;
  if (const OdResult found = SpanOfCurveAt(*this, param, spans, s); found != eOk)
    return found;
  point = PointAt(*s, Fraction(*s, param));
  return eOk;
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  const Closest c = ClosestOnSpans(spans, point, false);
  if (!c.span || !(c.distance <= OdGeContext::gTol.equalPoint()))
    return ePointNotOnEntity;
  param = c.span->startParam + c.fraction * Span(*c.span);
  return eOk;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const
{
  Spans spans;
  const OdDbCurveSpan* s = nullptr;
  if (const OdResult found = SpanOfCurveAt(*this, param, spans, s); found != eOk)
    return found;
  dist = DistanceBefore(spans, s) + Fraction(*s, param) * Length(*s);
  return eOk;
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  double total = 0.0;
  for (const OdDbCurveSpan& s : spans)
    total += Length(s);
  if (!std::isfinite(dist) || dist < -Tolerance(total) || dist > total + Tolerance(total))
    return eInvalidInput;
  dist = std::clamp(dist, 0.0, total);
  double before = 0.0;
  for (const OdDbCurveSpan& s : spans) {
    const double l = Length(s);
    if (dist <= before + l || &s == &spans.back()) {
      const double f = l == 0.0 ? 0.0 : std::clamp((dist - before) / l, 0.0, 1.0);
      param = s.startParam + f * Span(s);
      return eOk;
    }
    before += l;
  }
  return eInvalidInput;
}

OdResult OdDbCurve::getDistAtPoint(const OdGePoint3d& point, double& dist) const
{
  double param = 0.0;
  const OdResult result = getParamAtPoint(point, param);
  return result == eOk ? getDistAtParam(param, dist) : result;
}

OdResult OdDbCurve::getPointAtDist(double dist, OdGePoint3d& point) const
{
  double param = 0.0;
  const OdResult result = getParamAtDist(dist, param);
  return result == eOk ? getPointAtParam(param, point) : result;
}

OdResult OdDbCurve::getFirstDeriv(double param, OdGeVector3d& deriv) const
{
  Spans spans;
  const OdDbCurveSpan* s = nullptr;
  if (const OdResult found = SpanOfCurveAt(*this, param, spans, s); found != eOk)
    return found;
  const double range = Span(*s);
  if (range == 0.0) {
    deriv = OdGeVector3d(0, 0, 0);
    return eOk;
  }
  if (!s->arc) {
    deriv = (s->end - s->start) / range;
    return eOk;
  }
  const double k = (s->endAngle - s->startAngle) / range;
  const double a = AngleAt(*s, Fraction(*s, param));
  deriv = (s->xAxis * (-std::sin(a)) + s->yAxis * std::cos(a)) * (s->radius * k);
  return eOk;
}

OdResult OdDbCurve::getSecondDeriv(double param, OdGeVector3d& deriv) const
{
  Spans spans;
  const OdDbCurveSpan* s = nullptr;
  if (const OdResult found = SpanOfCurveAt(*this, param, spans, s); found != eOk)
    return found;
  const double range = Span(*s);
  if (!s->arc || range == 0.0) {
    deriv = OdGeVector3d(0, 0, 0);
    return eOk;
  }
  const double k = (s->endAngle - s->startAngle) / range;
  const double a = AngleAt(*s, Fraction(*s, param));
  deriv = (s->xAxis * std::cos(a) + s->yAxis * std::sin(a)) * (-s->radius * k * k);
  return eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& closest, bool extend) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  const Closest c = ClosestOnSpans(spans, given, extend);
  if (!c.span)
    return eInvalidInput;
  closest = c.point;
  return eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction,
                                      OdGePoint3d& closest, bool extend) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  if (direction.isZeroLength() || !std::isfinite(direction.length()))
    return eInvalidInput;
  const OdGeVector3d unit = direction.normal();
  double bestD = std::numeric_limits<double>::infinity();
  bool found = false;
  for (size_t i = 0; i < spans.size(); ++i) {
    const bool back = extend && i == 0;
    const bool forward = extend && i + 1 == spans.size();
    OdDbCurveSpan s = spans[i];
    double f = ClosestSeenFraction(s, given, unit, back, forward);
    const OdGePoint3d q = PointAt(s, f);
    const double d = SeenDistance(q, given, unit);
    if (d < bestD) {
      bestD = d;
      closest = q;
      found = true;
    }
  }
  return found ? eOk : eInvalidInput;
}

OdResult OdDbCurve::getArea(double& area) const
{
  Spans spans;
  OdGeVector3d normal;
  if (!getSpans(spans, normal) || spans.empty())
    return eNotImplementedYet;
  if (!isPlanar())
    return eNonPlanarEntity;
  // The shoelace over the spans' chords and the chord closing the curve, about its first point,
  // plus each arc's segment between its chord and the arc.
  const OdGeVector3d n = normal.normal();
  const OdGePoint3d origin = spans.front().start;
  double twice = 0.0;
  for (const OdDbCurveSpan& s : spans) {
    const OdGePoint3d a = PointAt(s, 0.0), b = PointAt(s, 1.0);
    twice += (a - origin).crossProduct(b - origin).dotProduct(n);
    if (s.arc) {
      const double sweep = s.endAngle - s.startAngle;
      const double facing = s.xAxis.crossProduct(s.yAxis).dotProduct(n) < 0.0 ? -1.0 : 1.0;
      twice += facing * s.radius * s.radius * (sweep - std::sin(sweep));
    }
  }
  area = std::fabs(twice) / 2.0;
  return eOk;
}

bool OdDbCurve::planarPolylineSpans(const std::vector<OdGePoint2d>& points, const std::vector<double>& bulges,
                                    bool closed, double elevation, const OdGeVector3d& normal,
                                    std::vector<OdDbCurveSpan>& spans)
{
  spans.clear();
  if (points.empty() || bulges.size() != points.size() || normal.isZeroLength())
    return false;
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis, zAxis;
  toWorld.getCoordSystem(origin, xAxis, yAxis, zAxis);
  auto world = [&](const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, elevation).transformBy(toWorld); };
  const size_t n = points.size();
  const size_t segments = n == 1 ? 0 : (closed ? n : n - 1);
  if (segments == 0) {
    // A single vertex: a curve of one point.
    OdDbCurveSpan s;
    s.start = s.end = world(points.front());
    spans.push_back(s);
  }
  for (size_t i = 0; i < segments; ++i) {
    const OdGePoint2d& a = points[i];
    const OdGePoint2d& b = points[(i + 1) % n];
    const double bulge = bulges[i];
    OdDbCurveSpan s;
    s.startParam = double(i);
    s.endParam = double(i + 1);
    s.start = world(a);
    s.end = world(b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(bulge) > 1e-12 && chord > 0.0 && std::isfinite(bulge)) {
      const double sweep = 4.0 * std::atan(bulge);
      const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
      // The center lies off the chord's middle, to the left for a counter-clockwise arc.
      const double offset = radius * std::cos(sweep / 2.0) * (sweep > 0.0 ? 1.0 : -1.0);
      const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
      const double cx = mx - dy / chord * offset, cy = my + dx / chord * offset;
      s.arc = true;
      s.center = world(OdGePoint2d(cx, cy));
      s.radius = radius;
      s.xAxis = xAxis;
      s.yAxis = yAxis;
      s.startAngle = std::atan2(a.y - cy, a.x - cx);
      s.endAngle = s.startAngle + sweep;
    }
    spans.push_back(s);
  }
  return true;
}
