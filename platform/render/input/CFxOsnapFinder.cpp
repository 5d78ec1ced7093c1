#include "CFxOsnapFinder.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <vector>
#include "CFxPickSource.h"
#include "OdDbArc.h"
#include "OdDbEntity.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plain geometry of one candidate: straight pieces and circle pieces (full circles have a
// sweep of 2 pi), with the points that only exist as such (nodes, polyline vertices).
struct Arc
{
  QPointF center;
  double radius = 0.0;
  double start = 0.0;  // radians, counter-clockwise
  double sweep = 2 * kPi;
  bool Full() const { return sweep >= 2 * kPi - 1e-12; }
  QPointF At(double a) const { return center + QPointF(radius * std::cos(a), radius * std::sin(a)); }
  // The angle lies on the piece.
  bool Holds(double a) const
  {
    if (Full())
      return true;
    double d = std::fmod(a - start, 2 * kPi);
    if (d < 0)
      d += 2 * kPi;
    return d <= sweep + 1e-12;
  }
};

struct Geometry
{
  std::vector<QLineF> lines;
  std::vector<Arc> arcs;
  std::vector<QPointF> ends;
  std::vector<QPointF> nodes;
};

QPointF XY(const OdGePoint3d& p)
{
  return QPointF(p.x, p.y);
}

// The arc of a bulged polyline segment.
Arc BulgeArc(const QPointF& a, const QPointF& b, double bulge)
{
  const double sweep = 4.0 * std::atan(bulge);
  const QPointF chord = b - a;
  const double length = std::hypot(chord.x(), chord.y());
  const double radius = length / (2.0 * std::sin(std::fabs(sweep) / 2.0));
  const double towards = radius * std::cos(std::fabs(sweep) / 2.0) * (bulge > 0 ? 1.0 : -1.0);
  const QPointF centre = (a + b) / 2.0 + QPointF(-chord.y() / length, chord.x() / length) * towards;
  const QPointF from = bulge > 0 ? a : b;
  Arc arc;
  arc.center = centre;
  arc.radius = radius;
  arc.start = std::atan2(from.y() - centre.y(), from.x() - centre.x());
  arc.sweep = std::fabs(sweep);
  return arc;
}

void Collect(const OdDbEntity* entity, Geometry& g)
{
  if (const auto* line = dynamic_cast<const OdDbLine*>(entity)) {
    g.lines.emplace_back(XY(line->startPoint()), XY(line->endPoint()));
    g.ends.push_back(XY(line->startPoint()));
    g.ends.push_back(XY(line->endPoint()));
  } else if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    Arc a;
    a.center = XY(arc->center());
    a.radius = arc->radius();
    a.start = arc->startAngle();
    a.sweep = std::fmod(arc->endAngle() - arc->startAngle(), 2 * kPi);
    if (a.sweep <= 0)
      a.sweep += 2 * kPi;
    g.arcs.push_back(a);
    g.ends.push_back(a.At(a.start));
    g.ends.push_back(a.At(a.start + a.sweep));
  } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    Arc a;
    a.center = XY(circle->center());
    a.radius = circle->radius();
    g.arcs.push_back(a);
  } else if (const auto* pline = dynamic_cast<const OdDbPolyline*>(entity)) {
    const unsigned n = pline->numVerts();
    for (unsigned i = 0; i < n; ++i) {
      const QPointF a = XY(pline->getPointAt3d(i));
      g.ends.push_back(a);
      if (i + 1 == n && !pline->isClosed())
        break;
      const QPointF b = XY(pline->getPointAt3d((i + 1) % n));
      const double bulge = pline->getBulgeAt(i);
      if (std::fabs(bulge) < 1e-12 || a == b)
        g.lines.emplace_back(a, b);
      else
        g.arcs.push_back(BulgeArc(a, b, bulge));
    }
  } else if (const auto* point = dynamic_cast<const OdDbPoint*>(entity)) {
    g.nodes.push_back(XY(point->position()));
  }
}

QPointF NearestOnLine(const QLineF& l, const QPointF& p, bool clamp)
{
  const QPointF d = l.p2() - l.p1();
  const double len2 = d.x() * d.x() + d.y() * d.y();
  if (len2 == 0.0)
    return l.p1();
  double t = ((p.x() - l.x1()) * d.x() + (p.y() - l.y1()) * d.y()) / len2;
  if (clamp)
    t = std::clamp(t, 0.0, 1.0);
  return l.p1() + d * t;
}

bool OnSegment(const QLineF& l, const QPointF& p)
{
  const QPointF q = NearestOnLine(l, p, true);
  return std::hypot(q.x() - p.x(), q.y() - p.y()) <= 1e-9 * std::max(1.0, l.length());
}

void Intersections(const QLineF& a, const QLineF& b, std::vector<QPointF>& out)
{
  QPointF p;
  if (a.intersects(b, &p) == QLineF::BoundedIntersection)
    out.push_back(p);
}

void Intersections(const QLineF& l, const Arc& c, std::vector<QPointF>& out)
{
  const QPointF foot = NearestOnLine(l, c.center, false);
  const double h = std::hypot(foot.x() - c.center.x(), foot.y() - c.center.y());
  if (h > c.radius + 1e-12 || l.length() == 0.0)
    return;
  const double half = std::sqrt(std::max(0.0, c.radius * c.radius - h * h));
  const QPointF dir = (l.p2() - l.p1()) / l.length();
  for (const double s : { -half, half }) {
    const QPointF p = foot + dir * s;
    if (OnSegment(l, p) && c.Holds(std::atan2(p.y() - c.center.y(), p.x() - c.center.x())))
      out.push_back(p);
    if (half == 0.0)
      break;
  }
}

void Intersections(const Arc& a, const Arc& b, std::vector<QPointF>& out)
{
  const QPointF d = b.center - a.center;
  const double dist = std::hypot(d.x(), d.y());
  if (dist == 0.0 || dist > a.radius + b.radius || dist < std::fabs(a.radius - b.radius))
    return;
  const double along = (a.radius * a.radius - b.radius * b.radius + dist * dist) / (2 * dist);
  const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
  const QPointF mid = a.center + d * (along / dist);
  const QPointF normal(-d.y() / dist, d.x() / dist);
  for (const double s : { -h, h }) {
    const QPointF p = mid + normal * s;
    if (a.Holds(std::atan2(p.y() - a.center.y(), p.x() - a.center.x()))
        && b.Holds(std::atan2(p.y() - b.center.y(), p.x() - b.center.x())))
      out.push_back(p);
    if (h == 0.0)
      break;
  }
}

// Snap points of one mode on one candidate.
void Points(const Geometry& g, CFxOsnapFinder::Mode mode, const QPointF& pick,
            const std::optional<OdGePoint3d>& base, std::vector<QPointF>& out)
{
  switch (mode) {
    case CFxOsnapFinder::kEnd:
      out.insert(out.end(), g.ends.begin(), g.ends.end());
      break;
    case CFxOsnapFinder::kMid:
      for (const QLineF& l : g.lines)
        out.push_back(l.center());
      for (const Arc& a : g.arcs)
        if (!a.Full())
          out.push_back(a.At(a.start + a.sweep / 2));
      break;
    case CFxOsnapFinder::kCenter:
      for (const Arc& a : g.arcs)
        out.push_back(a.center);
      break;
    case CFxOsnapFinder::kNode:
      out.insert(out.end(), g.nodes.begin(), g.nodes.end());
      break;
    case CFxOsnapFinder::kQuadrant:
      for (const Arc& a : g.arcs)
        for (int q = 0; q < 4; ++q)
          if (a.Holds(q * kPi / 2))
            out.push_back(a.At(q * kPi / 2));
      break;
    case CFxOsnapFinder::kNearest:
      for (const QLineF& l : g.lines)
        out.push_back(NearestOnLine(l, pick, true));
      for (const Arc& a : g.arcs) {
        const double angle = std::atan2(pick.y() - a.center.y(), pick.x() - a.center.x());
        if (a.Holds(angle))
          out.push_back(a.At(angle));
      }
      out.insert(out.end(), g.ends.begin(), g.ends.end());
      break;
    case CFxOsnapFinder::kPerpendicular: {
      if (!base)
        break;
      const QPointF from = XY(*base);
      for (const QLineF& l : g.lines)
        out.push_back(NearestOnLine(l, from, false));
      for (const Arc& a : g.arcs) {
        if (from == a.center)
          continue;
        const double angle = std::atan2(from.y() - a.center.y(), from.x() - a.center.x());
        for (const double t : { angle, angle + kPi })
          if (a.Holds(t))
            out.push_back(a.At(t));
      }
      break;
    }
    case CFxOsnapFinder::kIntersection:
      break;  // between candidates: see Find
  }
}

}  // namespace

std::optional<OdGePoint3d> CFxOsnapFinder::Find(const CFxPickSource& source, Mode mode, const QPointF& pick,
                                               double aperture, const std::optional<OdGePoint3d>& base)
{
  if (!(aperture > 0.0) || !std::isfinite(pick.x()) || !std::isfinite(pick.y()))
    return std::nullopt;
  std::vector<const CFxPickShape*> shapes;
  source.Query(QRectF(pick.x() - aperture, pick.y() - aperture, 2 * aperture, 2 * aperture), shapes);
  // Only entities that pass within the aperture count.
  std::vector<Geometry> candidates;
  for (const CFxPickShape* shape : shapes) {
    if (shape->DistanceTo(pick) > aperture)
      continue;
    OdDbEntityPtr entity = OdDbEntity::cast(shape->Id().openObject());
    if (entity.isNull())
      continue;
    candidates.emplace_back();
    Collect(entity.get(), candidates.back());
  }
  std::vector<QPointF> points;
  if (mode == kIntersection) {
    // Pieces of every candidate against the pieces of the others and of itself.
    std::vector<QLineF> lines;
    std::vector<Arc> arcs;
    for (const Geometry& g : candidates) {
      lines.insert(lines.end(), g.lines.begin(), g.lines.end());
      arcs.insert(arcs.end(), g.arcs.begin(), g.arcs.end());
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      for (size_t j = i + 1; j < lines.size(); ++j)
        Intersections(lines[i], lines[j], points);
      for (const Arc& a : arcs)
        Intersections(lines[i], a, points);
    }
    for (size_t i = 0; i < arcs.size(); ++i)
      for (size_t j = i + 1; j < arcs.size(); ++j)
        Intersections(arcs[i], arcs[j], points);
  } else {
    for (const Geometry& g : candidates)
      Points(g, mode, pick, base, points);
  }
  std::optional<OdGePoint3d> best;
  double bestDistance = 0.0;
  for (const QPointF& p : points) {
    const double d = std::hypot(p.x() - pick.x(), p.y() - pick.y());
    // Centres and perpendicular feet belong to the entity the user pointed at, wherever they lie.
    const bool inReach = mode == kPerpendicular || mode == kCenter || d <= aperture;
    if (inReach && std::isfinite(d) && (!best || d < bestDistance)) {
      best = OdGePoint3d(p.x(), p.y(), 0.0);
      bestDistance = d;
    }
  }
  return best;
}

std::vector<OdGePoint3d> CFxOsnapFinder::GripPoints(const OdDbEntity* entity)
{
  Geometry g;
  if (entity)
    Collect(entity, g);
  std::vector<QPointF> points;
  for (const Mode mode : { kEnd, kMid, kCenter, kNode })
    Points(g, mode, QPointF(), std::nullopt, points);
  for (const Arc& a : g.arcs)
    if (a.Full())
      for (int q = 0; q < 4; ++q)
        points.push_back(a.At(q * kPi / 2));
  std::vector<OdGePoint3d> grips;
  for (const QPointF& p : points) {
    const OdGePoint3d grip(p.x(), p.y(), 0.0);
    if (std::none_of(grips.begin(), grips.end(), [&](const OdGePoint3d& q) { return q.isEqualTo(grip); }))
      grips.push_back(grip);
  }
  return grips;
}
