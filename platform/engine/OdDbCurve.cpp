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

// ---- Curves given by their function ---------------------------------------------------------

using Function = OdDbCurveFunction;

// The most the adaptive integration of one answer may split (each split evaluates the curve
// twenty times), and the most steps of one Newton search: a curve bent beyond them gets an
// answer a little less exact, never a hang.
constexpr int kIntegrationBudget = 20000;
constexpr int kIntegrationDepth = 40;
constexpr int kNewtonSteps = 64;
// The fewest samples a bounded range is split into, and how many local minima of the sampled
// distance are followed to the closest point.
constexpr int kSamples = 64;
constexpr std::size_t kFollowedMinima = 8;

bool Finite(const OdGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const OdGeVector3d& v)
{
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Bounded(const Function& f)
{
  return std::isfinite(f.startParam) && std::isfinite(f.endParam);
}

OdGePoint3d PointOf(const Function& f, double t)
{
  if (f.straight)
    return f.origin + f.direction * t;
  OdGePoint3d p;
  f.evaluate(t, &p, nullptr, nullptr);
  return p;
}

OdGeVector3d FirstOf(const Function& f, double t)
{
  if (f.straight)
    return f.direction;
  OdGeVector3d d;
  f.evaluate(t, nullptr, &d, nullptr);
  return d;
}

// A parameter brought onto the range when it lies on it or within the slack past a bounded end;
// false for one off the curve or not a number.
bool OnRange(const Function& f, double& t)
{
  if (!std::isfinite(t))
    return false;
  double scale = 0.0;
  for (double end : {f.startParam, f.endParam})
    if (std::isfinite(end))
      scale = std::max(scale, std::fabs(end));
  const double slack = Tolerance(scale);
  if (t < f.startParam - slack || t > f.endParam + slack)
    return false;
  t = std::clamp(t, f.startParam, f.endParam);
  return true;
}

// The cuts of a bounded range that the numeric answers work between: at the breaks, and each
// stretch between them cut evenly, kSamples pieces at least over the range.
std::vector<double> Cuts(const Function& f, double a, double b)
{
  std::vector<double> stops{a};
  for (double k : f.breaks)
    if (k > stops.back() && k < b)
      stops.push_back(k);
  stops.push_back(b);
  const std::size_t stretches = stops.size() - 1;
  const std::size_t parts = std::max<std::size_t>(2, (kSamples + stretches - 1) / stretches);
  std::vector<double> cuts;
  cuts.reserve(stretches * parts + 1);
  for (std::size_t i = 0; i < stretches; ++i)
    for (std::size_t j = 0; j < parts; ++j)
      cuts.push_back(stops[i] + (stops[i + 1] - stops[i]) * double(j) / double(parts));
  cuts.push_back(b);
  return cuts;
}

// Ten-point Gauss-Legendre quadrature of g over [a, b].
template <class G>
double Gauss(const G& g, double a, double b)
{
  static const double x[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                              0.9739065285171717};
  static const double w[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                              0.0666713443086881};
  const double m = (a + b) / 2.0, h = (b - a) / 2.0;
  double sum = 0.0;
  for (int i = 0; i < 5; ++i)
    sum += w[i] * (g(m - h * x[i]) + g(m + h * x[i]));
  return sum * h;
}

// The integral of g over [a, b] (whole: its quadrature there), halving the interval until the
// halves agree with the whole within the tolerance, or the depth or the budget is spent.
template <class G>
double Adaptive(const G& g, double a, double b, double whole, double tolerance, int depth, int& budget)
{
  const double m = (a + b) / 2.0;
  const double left = Gauss(g, a, m), right = Gauss(g, m, b);
  budget -= 2;
  const double both = left + right;
  if (!std::isfinite(both) || depth <= 0 || budget <= 0 ||
      std::fabs(both - whole) <= std::max(tolerance, 1e-15 * std::fabs(both)))
    return both;
  return Adaptive(g, a, m, left, tolerance / 2.0, depth - 1, budget) +
         Adaptive(g, m, b, right, tolerance / 2.0, depth - 1, budget);
}

template <class G>
double Integral(const G& g, double a, double b, double tolerance, int& budget)
{
  if (a == b)
    return 0.0;
  if (b < a)
    return -Integral(g, b, a, tolerance, budget);
  --budget;
  return Adaptive(g, a, b, Gauss(g, a, b), tolerance, kIntegrationDepth, budget);
}

// The lengths of a bounded curve's pieces, from its start: the distance along it to each cut.
struct Lengths
{
  std::vector<double> cuts;
  std::vector<double> before; // the distance along the curve to each cut
  double tolerance = 0.0;
  int budget = kIntegrationBudget;

  double total() const { return before.back(); }
  // The piece holding a parameter (the cuts' index of its start).
  std::size_t pieceAt(double t) const
  {
    const std::size_t i = std::size_t(std::upper_bound(cuts.begin(), cuts.end(), t) - cuts.begin());
    return std::min(i == 0 ? 0 : i - 1, cuts.size() - 2);
  }
};

Lengths LengthsOf(const Function& f)
{
  Lengths l;
  l.cuts = Cuts(f, f.startParam, f.endParam);
  // The tolerance of each piece's integral: a tiny share of the polygon through the cuts.
  double chords = 0.0;
  OdGePoint3d last = PointOf(f, l.cuts.front());
  for (std::size_t i = 1; i < l.cuts.size(); ++i) {
    const OdGePoint3d p = PointOf(f, l.cuts[i]);
    chords += p.distanceTo(last);
    last = p;
  }
  l.tolerance = 1e-14 * std::max(chords, 1e-300) / double(l.cuts.size());
  const auto speed = [&f](double t) { return FirstOf(f, t).length(); };
  l.before.assign(1, 0.0);
  for (std::size_t i = 0; i + 1 < l.cuts.size(); ++i)
    l.before.push_back(l.before.back() + Integral(speed, l.cuts[i], l.cuts[i + 1], l.tolerance, l.budget));
  return l;
}

double DistanceAt(const Function& f, Lengths& l, double t)
{
  const std::size_t i = l.pieceAt(t);
  const auto speed = [&f](double u) { return FirstOf(f, u).length(); };
  return l.before[i] + Integral(speed, l.cuts[i], t, l.tolerance, l.budget);
}

// The parameter at a distance along a bounded curve (within its length): in the piece that
// holds the distance, Newton's method on the length from the piece's start, kept within a
// bracket that bisection narrows where a step would leave it.
double ParamAtDistance(const Function& f, Lengths& l, double dist)
{
  const std::size_t count = l.cuts.size() - 1;
  std::size_t i = std::size_t(std::upper_bound(l.before.begin(), l.before.end(), dist) - l.before.begin());
  i = std::min(i == 0 ? 0 : i - 1, count - 1);
  const double a = l.cuts[i], b = l.cuts[i + 1];
  const double wanted = dist - l.before[i];
  const double piece = l.before[i + 1] - l.before[i];
  if (!(piece > 0.0))
    return a;
  const auto speed = [&f](double u) { return FirstOf(f, u).length(); };
  double lo = a, hi = b;
  double t = a + (b - a) * std::clamp(wanted / piece, 0.0, 1.0);
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double miss = Integral(speed, a, t, l.tolerance, l.budget) - wanted;
    if (std::fabs(miss) <= std::max(l.tolerance, 1e-15 * l.total()))
      break;
    if (miss < 0.0)
      lo = t;
    else
      hi = t;
    const double v = speed(t);
    double next = v > 0.0 ? t - miss / v : (lo + hi) / 2.0;
    if (!(next > lo && next < hi))
      next = (lo + hi) / 2.0;
    if (next == t)
      break;
    t = next;
  }
  return t;
}

// Vectors as seen along a unit direction (the zero vector: as they are).
struct Seen
{
  OdGeVector3d along;
  OdGeVector3d operator()(const OdGeVector3d& v) const { return v - along * v.dotProduct(along); }
};

// The parameter in [a, b] of a curve's point closest to p as seen: the closest of the samples
// at the cuts, and of the points each of the lowest few local minima of those samples leads to
// by Newton's method on the slope of the squared distance, kept within the neighbouring cuts.
double ClosestParam(const Function& f, const OdGePoint3d& p, double a, double b, const Seen& seen)
{
  if (f.straight) {
    const OdGeVector3d d = seen(f.direction);
    const double l2 = d.lengthSqrd();
    // Seen end on, every point of the line looks the same: its origin.
    const double t = l2 <= 1e-24 * f.direction.lengthSqrd() ? 0.0 : seen(p - f.origin).dotProduct(d) / l2;
    return std::clamp(t, a, b);
  }
  const auto distance2 = [&](double t) { return seen(PointOf(f, t) - p).lengthSqrd(); };
  // Half the derivative of the squared distance, and its own derivative.
  const auto slope = [&](double t, double& g, double& dg) {
    OdGePoint3d c;
    OdGeVector3d d1, d2;
    f.evaluate(t, &c, &d1, &d2);
    const OdGeVector3d v = seen(c - p), w = seen(d1);
    g = v.dotProduct(w);
    dg = w.dotProduct(w) + v.dotProduct(seen(d2));
  };
  const std::vector<double> cuts = Cuts(f, a, b);
  const std::size_t n = cuts.size();
  std::vector<double> d(n);
  for (std::size_t i = 0; i < n; ++i)
    d[i] = distance2(cuts[i]);
  std::vector<std::size_t> minima;
  for (std::size_t i = 0; i < n; ++i)
    if ((i == 0 || d[i] <= d[i - 1]) && (i + 1 == n || d[i] <= d[i + 1]))
      minima.push_back(i);
  std::sort(minima.begin(), minima.end(), [&](std::size_t x, std::size_t y) { return d[x] < d[y]; });
  if (minima.size() > kFollowedMinima)
    minima.resize(kFollowedMinima);
  double best = cuts.front(), bestD = std::numeric_limits<double>::infinity();
  const auto consider = [&](double t) {
    const double dt = distance2(t);
    if (dt < bestD) {
      bestD = dt;
      best = t;
    }
  };
  for (std::size_t i : minima) {
    consider(cuts[i]);
    double lo = cuts[i == 0 ? 0 : i - 1], hi = cuts[std::min(i + 1, n - 1)];
    double glo = 0.0, ghi = 0.0, unused = 0.0;
    slope(lo, glo, unused);
    slope(hi, ghi, unused);
    // The minimum lies where the slope turns from falling to rising; without that turn in the
    // bracket, at one of its ends.
    if (!(glo < 0.0 && ghi > 0.0)) {
      consider(lo);
      consider(hi);
      continue;
    }
    double t = cuts[i] > lo && cuts[i] < hi ? cuts[i] : (lo + hi) / 2.0;
    for (int step = 0; step < kNewtonSteps; ++step) {
      double g = 0.0, dg = 0.0;
      slope(t, g, dg);
      if (g == 0.0 || !std::isfinite(g))
        break;
      if (g < 0.0)
        lo = t;
      else
        hi = t;
      double next = dg > 0.0 ? t - g / dg : (lo + hi) / 2.0;
      if (!(next > lo && next < hi))
        next = (lo + hi) / 2.0;
      if (next == t)
        break;
      t = next;
    }
    consider(t);
  }
  return best;
}

// The range a closest point is looked for in: the curve's own, or, taken as going on, the whole
// line or the whole period.
void ClosestRange(const Function& f, bool extend, double& a, double& b)
{
  a = f.startParam;
  b = f.endParam;
  if (!extend)
    return;
  if (f.straight) {
    a = -std::numeric_limits<double>::infinity();
    b = std::numeric_limits<double>::infinity();
  } else if (f.period > 0.0) {
    b = a + f.period;
  }
}

// The function of a curve that has no spans: its own answer (eNotImplementedYet for a kind
// without one), and eDegenerateGeometry for a function that cannot be evaluated.
OdResult FunctionOf(const OdDbCurve& curve, Function& f)
{
  const OdResult result = curve.getFunction(f);
  if (result != eOk)
    return result;
  if (std::isnan(f.startParam) || std::isnan(f.endParam) || !(f.startParam <= f.endParam))
    return eDegenerateGeometry;
  if (f.straight)
    return Finite(f.origin) && Finite(f.direction) && !f.direction.isZeroLength() ? eOk : eDegenerateGeometry;
  return f.evaluate && Bounded(f) ? eOk : eDegenerateGeometry;
}

// What a curve's queries are answered from: its spans, else its function.
struct Geometry
{
  Spans spans;
  OdGeVector3d normal;
  Function function;
  bool bySpans() const { return !spans.empty(); }
};

OdResult GeometryOf(const OdDbCurve& curve, Geometry& g)
{
  if (curve.getSpans(g.spans, g.normal) && !g.spans.empty())
    return eOk;
  g.spans.clear();
  return FunctionOf(curve, g.function);
}

} // namespace

bool OdDbCurve::getSpans(std::vector<OdDbCurveSpan>&, OdGeVector3d&) const
{
  return false;
}

OdResult OdDbCurve::getFunction(OdDbCurveFunction&) const
{
  return eNotImplementedYet;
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
  // Straight and circular spans of one plane, or a function in a plane.
  Geometry g;
  if (GeometryOf(*this, g) != eOk)
    return false;
  return g.bySpans() || !g.function.normal.isZeroLength();
}

namespace {
// The parameter at the curve's start or end; an unbounded end has none.
OdResult endParamOf(const OdDbCurve& curve, bool start, double& param)
{
  Geometry g;
  if (const OdResult found = GeometryOf(curve, g); found != eOk)
    return found;
  if (g.bySpans()) {
    param = start ? g.spans.front().startParam : g.spans.back().endParam;
    return eOk;
  }
  const double value = start ? g.function.startParam : g.function.endParam;
  if (!std::isfinite(value))
    return eNotApplicable;
  param = value;
  return eOk;
}
} // namespace

OdResult OdDbCurve::getStartParam(double& param) const { return endParamOf(*this, true, param); }

OdResult OdDbCurve::getEndParam(double& param) const { return endParamOf(*this, false, param); }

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
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (g.bySpans()) {
    const OdDbCurveSpan* s = SpanAt(g.spans, param);
    if (!s)
      return eInvalidInput;
    point = PointAt(*s, Fraction(*s, param));
    return eOk;
  }
  if (!OnRange(g.function, param))
    return eInvalidInput;
  const OdGePoint3d p = PointOf(g.function, param);
  if (!Finite(p))
    return eDegenerateGeometry;
  point = p;
  return eOk;
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const
{
  if (!Finite(point))
    return eInvalidInput;
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (g.bySpans()) {
    const Closest c = ClosestOnSpans(g.spans, point, false);
    if (!c.span || !(c.distance <= OdGeContext::gTol.equalPoint()))
      return ePointNotOnEntity;
    param = c.span->startParam + c.fraction * Span(*c.span);
    return eOk;
  }
  const Function& f = g.function;
  const double t = ClosestParam(f, point, f.startParam, f.endParam, Seen());
  const double magnitude = std::max({1.0, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)});
  if (!(PointOf(f, t).distanceTo(point) <= OdGeContext::gTol.equalPoint() * magnitude))
    return ePointNotOnEntity;
  param = t;
  return eOk;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const
{
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (g.bySpans()) {
    const OdDbCurveSpan* s = SpanAt(g.spans, param);
    if (!s)
      return eInvalidInput;
    dist = DistanceBefore(g.spans, s) + Fraction(*s, param) * Length(*s);
    return eOk;
  }
  const Function& f = g.function;
  if (!OnRange(f, param))
    return eInvalidInput;
  double d = 0.0;
  if (f.straight) {
    // Along a line from its start; a line without a start counts from its origin, signed.
    d = (param - (std::isfinite(f.startParam) ? f.startParam : 0.0)) * f.direction.length();
  } else {
    Lengths l = LengthsOf(f);
    d = DistanceAt(f, l, param);
  }
  if (!std::isfinite(d))
    return eDegenerateGeometry;
  dist = d;
  return eOk;
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const
{
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (!std::isfinite(dist))
    return eInvalidInput;
  if (g.bySpans()) {
    const Spans& spans = g.spans;
    double total = 0.0;
    for (const OdDbCurveSpan& s : spans)
      total += Length(s);
    if (dist < -Tolerance(total) || dist > total + Tolerance(total))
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
  const Function& f = g.function;
  double t = 0.0;
  if (f.straight) {
    t = (std::isfinite(f.startParam) ? f.startParam : 0.0) + dist / f.direction.length();
    if (!OnRange(f, t))
      return eInvalidInput;
  } else {
    Lengths l = LengthsOf(f);
    const double total = l.total();
    if (!std::isfinite(total))
      return eDegenerateGeometry;
    if (dist < -Tolerance(total) || dist > total + Tolerance(total))
      return eInvalidInput;
    t = ParamAtDistance(f, l, std::clamp(dist, 0.0, total));
  }
  if (!std::isfinite(t))
    return eDegenerateGeometry;
  param = t;
  return eOk;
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
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (!g.bySpans()) {
    if (!OnRange(g.function, param))
      return eInvalidInput;
    const OdGeVector3d d = FirstOf(g.function, param);
    if (!Finite(d))
      return eDegenerateGeometry;
    deriv = d;
    return eOk;
  }
  const OdDbCurveSpan* s = SpanAt(g.spans, param);
  if (!s)
    return eInvalidInput;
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
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (!g.bySpans()) {
    const Function& f = g.function;
    if (!OnRange(f, param))
      return eInvalidInput;
    OdGeVector3d d(0, 0, 0);
    if (!f.straight)
      f.evaluate(param, nullptr, nullptr, &d);
    if (!Finite(d))
      return eDegenerateGeometry;
    deriv = d;
    return eOk;
  }
  const OdDbCurveSpan* s = SpanAt(g.spans, param);
  if (!s)
    return eInvalidInput;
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
  if (!Finite(given))
    return eInvalidInput;
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (g.bySpans()) {
    const Closest c = ClosestOnSpans(g.spans, given, extend);
    if (!c.span)
      return eInvalidInput;
    closest = c.point;
    return eOk;
  }
  double a = 0.0, b = 0.0;
  ClosestRange(g.function, extend, a, b);
  const OdGePoint3d p = PointOf(g.function, ClosestParam(g.function, given, a, b, Seen()));
  if (!Finite(p))
    return eDegenerateGeometry;
  closest = p;
  return eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction,
                                      OdGePoint3d& closest, bool extend) const
{
  if (!Finite(given) || direction.isZeroLength() || !std::isfinite(direction.length()))
    return eInvalidInput;
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  const OdGeVector3d unit = direction.normal();
  if (!g.bySpans()) {
    double a = 0.0, b = 0.0;
    ClosestRange(g.function, extend, a, b);
    const OdGePoint3d p = PointOf(g.function, ClosestParam(g.function, given, a, b, Seen{unit}));
    if (!Finite(p))
      return eDegenerateGeometry;
    closest = p;
    return eOk;
  }
  const Spans& spans = g.spans;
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
  Geometry g;
  if (const OdResult found = GeometryOf(*this, g); found != eOk)
    return found;
  if (!isPlanar())
    return eNonPlanarEntity;
  if (!g.bySpans()) {
    const Function& f = g.function;
    if (f.straight) {
      area = 0.0; // a straight line encloses nothing
      return eOk;
    }
    // Half the integral of (C(t) - C(start)) x C'(t) along the normal: the area the curve and
    // the chord from its end back to its start enclose.
    const OdGeVector3d n = f.normal.normal();
    const OdGePoint3d origin = PointOf(f, f.startParam);
    const auto swept = [&](double t) {
      OdGePoint3d c;
      OdGeVector3d d;
      f.evaluate(t, &c, &d, nullptr);
      return (c - origin).crossProduct(d).dotProduct(n);
    };
    Lengths l = LengthsOf(f);
    const double tolerance = l.tolerance * std::max(l.total(), 1e-300);
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < l.cuts.size(); ++i)
      twice += Integral(swept, l.cuts[i], l.cuts[i + 1], tolerance, l.budget);
    if (!std::isfinite(twice))
      return eDegenerateGeometry;
    area = std::fabs(twice) / 2.0;
    return eOk;
  }
  // The shoelace over the spans' chords and the chord closing the curve, about its first point,
  // plus each arc's segment between its chord and the arc.
  const OdGeVector3d n = g.normal.normal();
  const OdGePoint3d origin = g.spans.front().start;
  double twice = 0.0;
  for (const OdDbCurveSpan& s : g.spans) {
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
