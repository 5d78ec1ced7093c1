/*
 * Holds a pick shape as line segments and circles with a bounding box that grows as they are
 * added, and answers how near a point is and whether a rectangle, polygon or fence meets it.
 * Rectangle tests work from the box, the segments and the exact circles. Polygon and fence tests
 * turn circles into chords first, so one segment crossing test serves both. A filled shape counts
 * its whole bounding box as solid in the distance, nearest point and touching tests, but not in
 * InsidePolygon.
 */
#include "CFxPickShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The point of the segment nearest to p, its parameter kept within [low, 1 - low].
QPointF PointSegmentNearest(const QPointF& p, const QLineF& s, double low = 0.0)
{
  const QPointF d = s.p2() - s.p1();
  const double len2 = d.x() * d.x() + d.y() * d.y();
  // The projection of p as a fraction of the length. For (0,0) to (10,0) and p = (12,3), t is 1.2
  // and is clamped to 1, giving (10,0). A segment of no length skips the division and yields its
  // first point.
  double t = len2 > 0.0 ? ((p.x() - s.x1()) * d.x() + (p.y() - s.y1()) * d.y()) / len2 : 0.0;
  t = std::clamp(t, low, 1.0 - low);
  return s.p1() + t * d;
}

double PointSegmentDistance(const QPointF& p, const QLineF& s)
{
  const QPointF q = PointSegmentNearest(p, s);
  return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Twice the signed area of triangle abc: the sign tells on which side of the line ab the point c
// lies, and zero means all three are in line.
double Cross(const QPointF& a, const QPointF& b, const QPointF& c)
{
  return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// Tests only the box around a and b, so it is right just for a p already known to be in line with
// them.
bool OnSegment(const QPointF& a, const QPointF& b, const QPointF& p)
{
  return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x())
      && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

bool SegmentsIntersect(const QLineF& s, const QLineF& t)
{
  const double d1 = Cross(t.p1(), t.p2(), s.p1()), d2 = Cross(t.p1(), t.p2(), s.p2());
  const double d3 = Cross(s.p1(), s.p2(), t.p1()), d4 = Cross(s.p1(), s.p2(), t.p2());
  // A true crossing needs the ends of each segment on opposite sides of the other. For (0,0)-(4,4)
  // against (0,4)-(4,0), d1 to d4 are -16, 16, 16, -16, so they cross.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  // Touching ends and overlapping collinear segments have a zero product and are settled here;
  // they count as meeting.
  return (d1 == 0 && OnSegment(t.p1(), t.p2(), s.p1())) || (d2 == 0 && OnSegment(t.p1(), t.p2(), s.p2()))
      || (d3 == 0 && OnSegment(s.p1(), s.p2(), t.p1())) || (d4 == 0 && OnSegment(s.p1(), s.p2(), t.p2()));
}

// Edges are included and a rectangle of no width or height still contains its points, which
// QRectF::contains would deny.
bool RectContains(const QRectF& r, const QPointF& p)
{
  return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

bool SegmentTouchesRect(const QLineF& s, const QRectF& r)
{
  if (RectContains(r, s.p1()) || RectContains(r, s.p2()))
    return true;
  // With both ends outside, the segment can reach the rectangle only through one of its sides.
  const QPointF a = r.topLeft(), b = r.topRight(), c = r.bottomRight(), d = r.bottomLeft();
  return SegmentsIntersect(s, { a, b }) || SegmentsIntersect(s, { b, c })
      || SegmentsIntersect(s, { c, d }) || SegmentsIntersect(s, { d, a });
}

std::vector<QLineF> Edges(const QPolygonF& polygon, bool closed)
{
  std::vector<QLineF> edges;
  const int n = int(polygon.size());
  for (int i = 0; i + 1 < n; ++i)
    edges.emplace_back(polygon[i], polygon[i + 1]);
  if (closed && n > 2)
    edges.emplace_back(polygon[n - 1], polygon[0]);
  return edges;
}

}  // namespace

void CFxPickShape::Extend(double l, double t, double r, double b)
{
  if (IsEmpty()) {
    m_bounds = QRectF(QPointF(l, t), QPointF(r, b));
    return;
  }
  // By hand: QRectF::united drops rectangles of no area, which a point or a level line has.
  m_bounds = QRectF(QPointF(std::min(m_bounds.left(), l), std::min(m_bounds.top(), t)),
                    QPointF(std::max(m_bounds.right(), r), std::max(m_bounds.bottom(), b)));
}

void CFxPickShape::AddSegment(const QPointF& a, const QPointF& b)
{
  // Extend asks IsEmpty, so it is called before this segment is stored.
  Extend(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
  m_segments.emplace_back(a, b);
}

void CFxPickShape::AddCircle(const QPointF& center, double radius)
{
  // A negative radius is taken by its size, which keeps the bounds in order and the distance tests
  // valid.
  const double r = std::fabs(radius);
  Extend(center.x() - r, center.y() - r, center.x() + r, center.y() + r);
  m_circles.push_back({ center, r });
}

double CFxPickShape::DistanceTo(const QPointF& p) const
{
  if (m_filled && !IsEmpty() && RectContains(m_bounds, p))
    return 0.0;
  // Stays infinite when there is nothing to measure, so such a shape is beyond any finite
  // aperture.
  double best = std::numeric_limits<double>::infinity();
  for (const QLineF& s : m_segments)
    best = std::min(best, PointSegmentDistance(p, s));
  // Measured to the curve, not the disc: with radius 5, a point 1 from the centre is 4 away.
  for (const Circle& c : m_circles)
    best = std::min(best, std::fabs(std::hypot(p.x() - c.center.x(), p.y() - c.center.y()) - c.radius));
  return best;
}

QPointF CFxPickShape::PointOn(const QPointF& p) const
{
  // A segment's ends are kept off by a millionth of its length: an end is often another
  // entity's end too (a corner), where a pick could take either.
  constexpr double kOffEnd = 1e-6;
  if (m_filled && !IsEmpty() && RectContains(m_bounds, p))
    return p;
  QPointF best = p;
  double bestDistance = std::numeric_limits<double>::infinity();
  const auto consider = [&](const QPointF& q) {
    const double d = std::hypot(p.x() - q.x(), p.y() - q.y());
    // Strictly less, so on a tie the earlier candidate stays, and segments come before circles.
    if (d < bestDistance) {
      best = q;
      bestDistance = d;
    }
  };
  for (const QLineF& s : m_segments)
    consider(PointSegmentNearest(p, s, kOffEnd));
  for (const Circle& c : m_circles) {
    const QPointF d = p - c.center;
    const double length = std::hypot(d.x(), d.y());
    // Scales the direction from the centre to the radius: centre (0,0), radius 5 and p = (6,8)
    // give (3,4). At the centre itself there is no direction, so the point at angle zero is taken.
    consider(length > 0.0 ? c.center + d * (c.radius / length) : c.center + QPointF(c.radius, 0.0));
  }
  return best;
}

bool CFxPickShape::InsideRect(const QRectF& r) const
{
  // The bounds enclose every segment and circle, so comparing them is enough. The rectangle must
  // be normalized.
  return !IsEmpty() && m_bounds.left() >= r.left() && m_bounds.right() <= r.right()
      && m_bounds.top() >= r.top() && m_bounds.bottom() <= r.bottom();
}

bool CFxPickShape::TouchesRect(const QRectF& r) const
{
  if (IsEmpty())
    return false;
  if (InsideRect(r))
    return true;
  if (m_filled && r.left() <= m_bounds.right() && m_bounds.left() <= r.right() && r.top() <= m_bounds.bottom()
      && m_bounds.top() <= r.bottom())
    return true;
  for (const QLineF& s : m_segments)
    if (SegmentTouchesRect(s, r))
      return true;
  for (const Circle& c : m_circles) {
    // The circle's curve meets the rectangle when the nearest point of the rectangle is within
    // the radius and the farthest corner is not.
    const double nx = std::clamp(c.center.x(), r.left(), r.right()), ny = std::clamp(c.center.y(), r.top(), r.bottom());
    const double nearest = std::hypot(nx - c.center.x(), ny - c.center.y());
    double farthest = 0.0;
    for (const QPointF& q : { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() })
      farthest = std::max(farthest, std::hypot(q.x() - c.center.x(), q.y() - c.center.y()));
    // For radius 5 about (0,0), a rectangle from (-1,-1) to (1,1) has its farthest corner at 1.41
    // and lies within the curve without touching it. One from (3,0) to (6,1) has 3 and 6.08, so
    // the curve passes through.
    if (nearest <= c.radius && farthest >= c.radius)
      return true;
  }
  return false;
}

std::vector<QLineF> CFxPickShape::AsSegments() const
{
  std::vector<QLineF> out = m_segments;
  for (const Circle& c : m_circles) {
    // The chords lie inside the circle by at most about 0.0012 of the radius, or 0.12 at radius
    // 100, so polygon and fence results near the curve are approximate to that extent.
    constexpr int n = 64;
    for (int i = 0; i < n; ++i) {
      const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
      out.emplace_back(c.center + QPointF(c.radius * std::cos(a0), c.radius * std::sin(a0)),
                       c.center + QPointF(c.radius * std::cos(a1), c.radius * std::sin(a1)));
    }
  }
  return out;
}

bool CFxPickShape::InsidePolygon(const QPolygonF& polygon) const
{
  if (IsEmpty() || polygon.size() < 3)
    return false;
  const auto edges = Edges(polygon, true);
  for (const QLineF& s : AsSegments()) {
    if (!polygon.containsPoint(s.p1(), Qt::OddEvenFill) || !polygon.containsPoint(s.p2(), Qt::OddEvenFill))
      return false;
    for (const QLineF& e : edges)
      if (SegmentsIntersect(s, e))
        return false;
  }
  return true;
}

bool CFxPickShape::TouchesPolygon(const QPolygonF& polygon) const
{
  if (IsEmpty() || polygon.size() < 3)
    return false;
  if (m_filled && std::any_of(polygon.begin(), polygon.end(), [this](const QPointF& p) { return RectContains(m_bounds, p); }))
    return true;
  const auto edges = Edges(polygon, true);
  for (const QLineF& s : AsSegments()) {
    // One end is enough: if only the other lies inside, the segment has to cross an edge and the
    // loop below finds it.
    if (polygon.containsPoint(s.p1(), Qt::OddEvenFill))
      return true;
    for (const QLineF& e : edges)
      if (SegmentsIntersect(s, e))
        return true;
  }
  return false;
}

bool CFxPickShape::CrossesFence(const QPolygonF& fence) const
{
  if (m_filled && !IsEmpty()
      && std::any_of(fence.begin(), fence.end(), [this](const QPointF& p) { return RectContains(m_bounds, p); }))
    return true;
  // The fence stays open, with no edge from its last point back to its first. A single point gives
  // no edges, so only the filled test above can match it.
  const auto edges = Edges(fence, false);
  for (const QLineF& s : AsSegments())
    for (const QLineF& e : edges)
      if (SegmentsIntersect(s, e))
        return true;
  return false;
}
