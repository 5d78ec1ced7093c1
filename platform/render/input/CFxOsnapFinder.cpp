/*
 * Turns entities into flat lines, elliptical curves and marked points as seen from above, then
 * looks for snap points among them. Collector does the first step, going down into block
 * references and cutting by their clips; Search does the second for one mode at a time, and
 * Running tries the modes of a bit mask tier by tier. The public searches differ in where the
 * entities come from and in whether one mode or a mask is asked for. Heights travel beside the
 * flat geometry and matter to the result in ExtendedIntersections; snap points come back with
 * height 0.
 */
#include "CFxOsnapFinder.h"

#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>
#include "CFxBlockClipRegion.h"
#include "CFxGraphicsBuilder.h"
#include "CFxPickShapeBuilder.h"
#include "CFxPickSource.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbArc.h"
#include "OdDbBlockClip.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEllipse.h"
#include "OdDbEntity.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdError.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Nested block references deeper than this are not looked into (a block that holds itself
// would otherwise never end), nor more entities than this opened for one search.
constexpr int kMaxDepth = 16;
constexpr int kMaxNested = 20000;
// Samples along a curve where roots of a condition are looked for, then refined.
constexpr int kSamples = 128;

double Dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }
double Cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }
double Length(const QPointF& a) { return std::hypot(a.x(), a.y()); }
bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// A straight piece: a segment, a ray from a through b, or an infinite line through both.
struct Line
{
  enum Kind { kSegment, kRay, kInfinite };
  QPointF a, b;
  // Kept apart from a and b because the searches work in the plane; HeightAt interpolates between
  // the two.
  double za = 0.0, zb = 0.0;  // the heights at a and b
  Kind kind = kSegment;
  bool hasMid = true;  // a piece of its own (not a sample of a spline)
  OdDbObjectId id;
  // The height over a point of the line as seen from above.
  double HeightAt(const QPointF& p) const { return za + (zb - za) * ParamOf(p); }
  bool Holds(double s) const
  {
    constexpr double e = 1e-12;
    return kind == kInfinite || (s >= -e && (kind == kRay || s <= 1 + e));
  }
  QPointF At(double s) const { return a + (b - a) * s; }
  double ParamOf(const QPointF& p) const
  {
    // Projects p on the line through a and b: with a (0,0), b (10,0) and p (3,4) the result is 30
    // / 100 = 0.3. A piece of no length gives 0, so Nearest falls back to a instead of dividing by
    // zero.
    const QPointF d = b - a;
    const double len2 = Dot(d, d);
    return len2 == 0.0 ? 0.0 : Dot(p - a, d) / len2;
  }
  QPointF Nearest(const QPointF& p) const
  {
    // The foot of the perpendicular, held to the piece: a ray is limited at its start, a segment
    // at both ends, an infinite line not at all.
    double s = ParamOf(p);
    if (kind != kInfinite)
      s = std::max(s, 0.0);
    if (kind == kSegment)
      s = std::min(s, 1.0);
    return At(s);
  }
  // The points a and b and their heights stay as they are, so parameters keep their meaning and
  // HeightAt goes on along the same slope beyond the ends.
  Line Extended() const { Line l = *this; l.kind = kInfinite; return l; }
};

// An elliptical piece: centre, the two conjugate half axes u and v, and its parameters
// (counter-clockwise from start over sweep). A circle of radius r has u = (r,0), v = (0,r) and
// its parameter is its angle.
struct Curve
{
  QPointF c, u, v;
  double zc = 0.0, zu = 0.0, zv = 0.0;  // the heights of c, u and v
  double start = 0.0;
  double sweep = kTwoPi;
  bool hasMid = true;  // false for what shows of a clipped curve: its middle is not the curve's
  OdDbObjectId id;
  bool Full() const { return sweep >= kTwoPi - 1e-12; }
  QPointF At(double t) const { return c + u * std::cos(t) + v * std::sin(t); }
  double HeightAt(const QPointF& p) const
  {
    const double t = ParamOf(p);
    return zc + zu * std::cos(t) + zv * std::sin(t);
  }
  QPointF Tangent(double t) const { return -u * std::sin(t) + v * std::cos(t); }
  bool Holds(double t) const
  {
    if (Full())
      return true;
    // The parameter may come from any turn (ParamOf gives -pi to pi), so it is first measured
    // forward from start. With start 5, sweep 2 and t 0.5 the difference -4.5 becomes 1.783, which
    // is inside.
    double d = std::fmod(t - start, kTwoPi);
    if (d < 0)
      d += kTwoPi;
    // The second test takes a parameter a hair before start, which the wrap above has turned into
    // almost a full turn.
    return d <= sweep + 1e-12 || d >= kTwoPi - 1e-12;
  }
  // The point in the frame where the curve is the unit circle.
  QPointF ToUnit(const QPointF& p) const
  {
    // Solves q = x * u + y * v, so u and v need not be perpendicular or equally long. With c at
    // the origin, u (4,0), v (0,2) and p (4,2) det is 8 and the result (1,1). A zero det would
    // divide by zero, which is why Degenerate curves are kept out of the geometry.
    const double det = Cross(u, v);
    const QPointF q = p - c;
    return QPointF(Cross(q, v) / det, Cross(u, q) / det);
  }
  double ParamOf(const QPointF& p) const
  {
    const QPointF q = ToUnit(p);
    return std::atan2(q.y(), q.x());
  }
  // The comparison is written as a negation so that a NaN area counts as degenerate too.
  bool Degenerate() const { return !(std::fabs(Cross(u, v)) > 0.0) || !Finite(c) || !Finite(u) || !Finite(v); }
  // An upper bound of the distance from c to the curve, as sine and cosine do not exceed 1. It is
  // loose (10 for a circle of radius 5) and fit for quick rejection only.
  double Reach() const { return Length(u) + Length(v); }
  Curve Extended() const { Curve e = *this; e.start = 0.0; e.sweep = kTwoPi; return e; }
};

struct Geometry
{
  std::vector<Line> lines;
  std::vector<Curve> curves;
  // The id beside a point is that of the entity given to Collect, also for what lies inside its
  // nested blocks.
  std::vector<std::pair<QPointF, OdDbObjectId>> ends, nodes, inserts;
};

// The parameters in [from, from + span] where f changes sign, refined by bisection.
std::vector<double> Roots(const std::function<double(double)>& f, double from, double span)
{
  std::vector<double> out;
  double t0 = from, f0 = f(t0);
  // The range is cut into equal steps, for a full turn about 0.049 radians each, and a step is
  // looked into when the signs at its two ends differ.
  for (int i = 1; i <= kSamples; ++i) {
    const double t1 = from + span * i / kSamples;
    const double f1 = f(t1);
    // A zero that falls exactly on a sample is taken as the left end of its step. The branch below
    // therefore passes over a step whose right end is zero, or the same root would come out twice;
    // the last sample has its own test after the loop.
    if (f0 == 0.0) {
      out.push_back(t0);
    } else if ((f0 < 0) != (f1 < 0) && f1 != 0.0) {
      double lo = t0, hi = t1, flo = f0;
      // Each halving keeps the change of sign between lo and hi. Eighty of them shrink a step of
      // 0.05 to about 4e-26, finer than doubles can tell apart at ordinary parameters, so the
      // count does not limit the accuracy.
      for (int k = 0; k < 80 && hi - lo > 0; ++k) {
        const double mid = (lo + hi) / 2;
        const double fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      out.push_back((lo + hi) / 2);
    }
    t0 = t1;
    f0 = f1;
  }
  if (f0 == 0.0)
    out.push_back(t0);
  return out;
}

// The range over which a curve's conditions are searched: the piece, or all of it.
double SearchStart(const Curve& k) { return k.Full() ? 0.0 : k.start; }
double SearchSpan(const Curve& k) { return k.Full() ? kTwoPi : k.sweep; }

QPointF NearestOnCurve(const Curve& k, const QPointF& p)
{
  // Where the distance is least, the line from p to the curve is square to the tangent, so the dot
  // product is zero. The farthest point meets the same condition, hence the comparison of
  // distances below.
  std::vector<double> candidates = Roots([&](double t) { return Dot(k.At(t) - p, k.Tangent(t)); }, SearchStart(k),
                                         SearchSpan(k));
  // On an open piece the nearest point may be an end, where nothing is perpendicular.
  if (!k.Full()) {
    candidates.push_back(k.start);
    candidates.push_back(k.start + k.sweep);
  }
  // The start of the piece stands in when there is no candidate to compare.
  QPointF best = k.At(k.start);
  double bestDistance = -1;
  for (const double t : candidates) {
    const QPointF q = k.At(t);
    const double d = Length(q - p);
    if (bestDistance < 0 || d < bestDistance) {
      best = q;
      bestDistance = d;
    }
  }
  // A circle's nearest point is exact along the ray from its centre.
  if (std::fabs(Length(k.u) - Length(k.v)) <= 1e-12 * Length(k.u) && std::fabs(Dot(k.u, k.v)) <= 1e-12 * Dot(k.u, k.u)
      && p != k.c) {
    // The direction of p from the centre gives the parameter without sampling. When it falls
    // outside the arc, the end or root chosen above stays.
    const double t = k.ParamOf(p);
    if (k.Holds(t))
      best = k.At(t);
  }
  return best;
}

void Intersect(const Line& a, const Line& b, std::vector<QPointF>& out)
{
  const QPointF da = a.b - a.a, db = b.b - b.a;
  // Solves a.a + s * da = b.a + r * db. For a from (0,0) to (10,0) and b from (4,-2) to (4,2), den
  // is 40, w is (4,-2), s = 16 / 40 = 0.4 and r = 20 / 40 = 0.5, which gives (4,0).
  const double den = Cross(da, db);
  // Parallel pieces, those lying on one another included, and pieces of no length give no point.
  if (den == 0.0)
    return;
  const QPointF w = b.a - a.a;
  const double s = Cross(w, db) / den, r = Cross(w, da) / den;
  if (a.Holds(s) && b.Holds(r))
    out.push_back(a.At(s));
}

void Intersect(const Line& l, const Curve& k, std::vector<QPointF>& out)
{
  if (k.Degenerate())
    return;
  // In the curve's unit-circle frame the line stays a line with the same parameter.
  const QPointF a = k.ToUnit(l.a), d = k.ToUnit(l.b) - a;
  // The quadratic for |a + s * d| = 1. A circle of radius 5 at the origin and a line from (-10,0)
  // to (10,0) give a (-2,0) and d (4,0), so A = 16, B = -16, C = 3 and disc = 64; s is 0.25 and
  // 0.75, the points (-5,0) and (5,0).
  const double A = Dot(d, d), B = 2 * Dot(a, d), C = Dot(a, a) - 1;
  if (A == 0.0)
    return;
  const double disc = B * B - 4 * A * C;
  if (disc < 0)
    return;
  const double root = std::sqrt(disc);
  for (const double s : { (-B - root) / (2 * A), (-B + root) / (2 * A) }) {
    // The parameter found in the unit frame is used on the original line, so the point needs no
    // mapping back.
    const QPointF p = l.At(s);
    if (l.Holds(s) && k.Holds(k.ParamOf(p)))
      out.push_back(p);
    // A line that just touches has two equal roots; the point is given once.
    if (root == 0.0)
      break;
  }
}

void Intersect(const Curve& a, const Curve& b, std::vector<QPointF>& out)
{
  if (a.Degenerate() || b.Degenerate())
    return;
  // Curves whose centres are farther apart than both reaches cannot meet, which saves the sampling
  // below.
  if (Length(a.c - b.c) > a.Reach() + b.Reach())
    return;
  // Negative inside b, zero on it and positive outside, so walking along a the sign changes where
  // a crosses b.
  const auto f = [&](double t) {
    const QPointF q = b.ToUnit(a.At(t));
    return Dot(q, q) - 1.0;
  };
  for (const double t : Roots(f, SearchStart(a), SearchSpan(a))) {
    const QPointF p = a.At(t);
    // The condition above knows b as a whole ellipse, so a crossing on the absent part of an arc
    // has to be dropped here.
    if (a.Holds(t) && b.Holds(b.ParamOf(p)))
      out.push_back(p);
  }
}

// ---- Collecting the pieces of the entities ------------------------------------------------

class Collector
{
public:
  // The box may be null, which means no limit; otherwise lines and curves that cannot touch it are
  // left out early.
  Collector(Geometry& g, const QRectF* box) : m_g(g), m_box(box) {}

  void Entity(const OdDbEntity* e, const OdGeMatrix3d& m, const OdDbObjectId& id, int depth)
  {
    // The counter moves only for entities that pass the tests before it, and nested calls share
    // it, so a block full of references stops at the limit too.
    if (!e || e->isErased() || depth > kMaxDepth || ++m_opened > kMaxNested)
      return;
    // The transform P, V, Z and ZV work with; it has to be set before anything of this entity is
    // added.
    m_m = m;
    if (const auto* line = OdDbLine::cast(e).get()) {
      AddLine(line->startPoint(), line->endPoint(), Line::kSegment, id, true);
      End(line->startPoint(), id);
      End(line->endPoint(), id);
    } else if (const auto* arc = OdDbArc::cast(e).get()) {
      // An arc runs counter-clockwise, so an end angle below the start angle goes over zero: from
      // 3 pi / 2 to pi / 2 the difference -pi becomes pi. Equal angles give a full turn.
      double sweep = std::fmod(arc->endAngle() - arc->startAngle(), kTwoPi);
      if (sweep <= 0)
        sweep += kTwoPi;
      AddCurve(arc->center(), OdGeVector3d(arc->radius(), 0, 0), OdGeVector3d(0, arc->radius(), 0), arc->startAngle(),
               sweep, id, true);
    } else if (const auto* circle = OdDbCircle::cast(e).get()) {
      AddCurve(circle->center(), OdGeVector3d(circle->radius(), 0, 0), OdGeVector3d(0, circle->radius(), 0), 0,
               kTwoPi, id, false);
    } else if (const auto* ellipse = OdDbEllipse::cast(e).get()) {
      // A sweep in (0, 2 pi] is taken as it is. Others are brought into one turn, such as -4 to
      // 2.283, and a result of practically zero stands for the full ellipse, which then gets no
      // end points.
      double sweep = ellipse->endParam() - ellipse->startParam();
      if (!(sweep > 0) || sweep > kTwoPi)
        sweep = std::fmod(std::fmod(sweep, kTwoPi) + kTwoPi, kTwoPi);
      if (sweep <= 1e-12)
        sweep = kTwoPi;
      AddCurve(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), ellipse->startParam(), sweep, id,
               sweep < kTwoPi - 1e-12);
    } else if (const auto* pline = OdDbPolyline::cast(e).get()) {
      Polyline(
          pline->numVerts(), [&](size_t i) { return pline->getPointAt3d(unsigned(i)); },
          [&](size_t i) { return pline->getBulgeAt(unsigned(i)); }, pline->isClosed(), id);
    } else if (const auto* p2 = OdDb2dPolyline::cast(e).get()) {
      std::vector<OdGePoint3d> points;
      std::vector<double> bulges;
      for (const OdDbObjectId& vid : p2->vertexIds()) {
        OdDb2dVertexPtr v = OdDb2dVertex::cast(vid.openObject());
        // A vertex passed over adds neither a point nor a bulge, so the two lists keep the same
        // index.
        if (v.isNull() || v->isErased() || (v->vertexFlags() & 16))
          continue;
        const OdGePoint3d p = v->position();
        // The height comes from the polyline, not from the vertex, so the points share the one
        // plane that Polyline needs for its arcs.
        points.emplace_back(p.x, p.y, p2->elevation());
        bulges.push_back(v->bulge());
      }
      Polyline(
          points.size(), [&](size_t i) { return points[i]; }, [&](size_t i) { return bulges[i]; }, p2->isClosed(), id);
    } else if (const auto* p3 = OdDb3dPolyline::cast(e).get()) {
      std::vector<OdGePoint3d> points;
      for (const OdDbObjectId& vid : p3->vertexIds()) {
        OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(vid.openObject());
        if (!v.isNull() && !v->isErased() && !(v->vertexFlags() & 16))
          points.push_back(v->position());
      }
      // Without bulges the segments are straight, so the vertices may lie at different heights.
      Polyline(
          points.size(), [&](size_t i) { return points[i]; }, [](size_t) { return 0.0; }, p3->isClosed(), id);
    } else if (const auto* spline = OdDbSpline::cast(e).get()) {
      // The spline is handled as chords between its sample points. The middle of a chord is no
      // middle of the spline, hence hasMid false.
      const std::vector<OdGePoint3d> points = CFxGraphicsBuilder::SplinePoints(spline);
      for (size_t i = 0; i + 1 < points.size(); ++i)
        AddLine(points[i], points[i + 1], Line::kSegment, id, false);
      if (points.size() >= 2 && !spline->isClosed()) {
        End(points.front(), id);
        End(points.back(), id);
      }
    } else if (const auto* point = OdDbPoint::cast(e).get()) {
      Add(m_g.nodes, P(point->position()), id);
    } else if (const auto* text = OdDbText::cast(e).get()) {
      Add(m_g.inserts, P(text->position()), id);
    } else if (const auto* mtext = OdDbMText::cast(e).get()) {
      Add(m_g.inserts, P(mtext->location()), id);
    } else if (const auto* ray = OdDbRay::cast(e).get()) {
      // The second point only gives the direction; the kind says how far the line goes. The base
      // point is a real end of a ray, while an xline has none and offers its base point as a node.
      AddLine(ray->basePoint(), ray->basePoint() + ray->unitDir(), Line::kRay, id, false);
      End(ray->basePoint(), id);
    } else if (const auto* xline = OdDbXline::cast(e).get()) {
      AddLine(xline->basePoint(), xline->basePoint() + xline->unitDir(), Line::kInfinite, id, false);
      Add(m_g.nodes, P(xline->basePoint()), id);
    } else if (const auto* ref = OdDbBlockReference::cast(e).get()) {
      const OdGeMatrix3d outer = m;
      // Added before the reference's own clip is pushed, so that clip cannot hide the insertion
      // point; the clips of outer references still can.
      Add(m_g.inserts, P(ref->position()), id);
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ref->blockTableRecord().openObject());
      if (block.isNull())
        return;
      OdGeMatrix3d inner;
      try {
        inner = outer * ref->blockTransform();
      } catch (const OdError&) {
        // Leaving here, before the clip is pushed, keeps Push and Pop in pairs.
        return;
      }
      // A clipped reference (XCLIP) offers only what shows of its block: the boundary is in
      // the block's coordinates, placed as the block is.
      OdDbBlockClip clip;
      const bool clipped = OdDbBlockClip::of(ref, clip);
      if (clipped) {
        std::vector<QPointF> boundary;
        boundary.reserve(clip.boundary.size());
        for (const OdGePoint3d& p : clip.boundary) {
          const OdGePoint3d q = inner * p;
          boundary.emplace_back(q.x, q.y);
        }
        m_clip.Push(std::move(boundary), clip.inverted);
      }
      for (const OdDbObjectId& nested : block->entityIds()) {
        OdDbEntityPtr child = OdDbEntity::cast(nested.openObject());
        // The children carry the id of the outermost entity, so a snap inside a block reports the
        // reference that was given to Collect.
        Entity(child.get(), inner, id, depth + 1);
      }
      if (clipped)
        m_clip.Pop();
      // The children have set m_m to their own transforms; this level's is put back for whatever
      // is added after the call.
      m_m = outer;
    }
  }

private:
  QPointF P(const OdGePoint3d& p) const
  {
    const OdGePoint3d q = m_m * p;
    return QPointF(q.x, q.y);
  }
  // Taking the difference of two mapped points drops the shift of the transform: moved by (100,0),
  // the vector (5,0) is 105 - 100 = 5 long as before.
  QPointF V(const OdGeVector3d& v) const { return P(OdGePoint3d(v.x, v.y, v.z)) - P(OdGePoint3d(0, 0, 0)); }
  bool InBox(const QRectF& r) const
  {
    // Compared edge by edge, touching included, because QRectF::intersects takes a rectangle
    // without width or height as empty, and a level or upright line has just such a box. In Qt the
    // top is the smaller y.
    return !m_box || (r.right() >= m_box->left() && r.left() <= m_box->right() && r.bottom() >= m_box->top()
                      && r.top() <= m_box->bottom());
  }
  void Add(std::vector<std::pair<QPointF, OdDbObjectId>>& to, const QPointF& p, const OdDbObjectId& id)
  {
    // The box is not tested here; points too far from the pick are dropped later by InReach.
    if (Finite(p) && (m_clip.IsEmpty() || m_clip.Shows(p)))
      to.emplace_back(p, id);
  }
  void End(const OdGePoint3d& p, const OdDbObjectId& id) { Add(m_g.ends, P(p), id); }
  double Z(const OdGePoint3d& p) const { return (m_m * p).z; }
  double ZV(const OdGeVector3d& v) const { return Z(OdGePoint3d(v.x, v.y, v.z)) - Z(OdGePoint3d(0, 0, 0)); }
  void AddLine(const OdGePoint3d& pa, const OdGePoint3d& pb, Line::Kind kind, const OdDbObjectId& id, bool hasMid)
  {
    const QPointF a = P(pa), b = P(pb);
    if (!Finite(a) || !Finite(b))
      return;
    // Rays and infinite lines have no finite box to test. The rectangle is normalized because b
    // may lie left of a or below it.
    if (kind == Line::kSegment && !InBox(QRectF(a, b).normalized()))
      return;
    Line l;
    l.a = a;
    l.b = b;
    l.za = Z(pa);
    l.zb = Z(pb);
    l.kind = kind;
    l.hasMid = hasMid;
    l.id = id;
    if (m_clip.IsEmpty()) {
      m_g.lines.push_back(l);
      return;
    }
    // Inside a clipped reference: the pieces that show, as segments of their own (a line
    // without end is first cut to the clip's bounds; one inverted clip bounds nothing).
    Line cut = l;
    if (kind != Line::kSegment) {
      if (!m_clip.IsBounded()) {
        m_g.lines.push_back(l);
        return;
      }
      QLineF piece;
      // One unit wider than the clip, so that the ends of the cut line lie outside it and the
      // visible ends come from the clip itself.
      const QRectF bounds = m_clip.Bounds().adjusted(-1, -1, 1, 1);
      if (!CFxPickShapeBuilder::ClipLine(a, b - a, kind == Line::kRay, bounds, piece))
        return;
      cut.a = piece.p1();
      cut.b = piece.p2();
      // Read from l, whose a and b still belong to the heights za and zb; in cut the ends are
      // already moved.
      cut.za = l.HeightAt(cut.a);
      cut.zb = l.HeightAt(cut.b);
      cut.kind = Line::kSegment;
      cut.hasMid = false;
    }
    const QPointF ends[2] = { cut.a, cut.b };
    std::vector<std::vector<QPointF>> pieces;
    m_clip.ClipPolyline(ends, 2, false, pieces);
    // Exact comparison is meant: when the clip gives back the very ends it got, the line is
    // untouched and keeps its middle point.
    const bool whole = pieces.size() == 1 && pieces.front().size() == 2 && pieces.front().front() == cut.a
                       && pieces.front().back() == cut.b;
    if (whole) {
      m_g.lines.push_back(cut);
      return;
    }
    for (const std::vector<QPointF>& shown : pieces) {
      Line part = cut;
      // The pieces come from a straight line, so first and last point describe them fully.
      part.a = shown.front();
      part.b = shown.back();
      part.za = cut.HeightAt(part.a);
      part.zb = cut.HeightAt(part.b);
      part.kind = Line::kSegment;
      part.hasMid = false;  // the middle of the whole line, not of what shows
      m_g.lines.push_back(part);
    }
  }
  // Ends: an open piece's ends are end points of the entity.
  void AddCurve(const OdGePoint3d& centre, const OdGeVector3d& u, const OdGeVector3d& v, double start, double sweep,
                const OdDbObjectId& id, bool ends)
  {
    Curve k;
    // Moving the centre and both half axes is enough for any scale, turn or slant, and start and
    // sweep stay valid. A circle of radius 5 stretched twofold in x becomes u (10,0) and v (0,5).
    k.c = P(centre);
    k.u = V(u);
    k.v = V(v);
    k.zc = Z(centre);
    k.zu = ZV(u);
    k.zv = ZV(v);
    k.start = start;
    k.sweep = sweep;
    k.id = id;
    PushCurve(k, ends);
  }
  void PushCurve(const Curve& k, bool ends)
  {
    // A curve seen edge-on has no area in the plane, and ToUnit would divide by zero on it.
    if (k.Degenerate())
      return;
    if (ends) {
      Add(m_g.ends, k.At(k.start), k.id);
      Add(m_g.ends, k.At(k.start + k.sweep), k.id);
    }
    // A square around the centre that surely contains the curve; it may let in curves that miss
    // the box, but drops none that touch it.
    const double reach = k.Reach();
    if (!InBox(QRectF(k.c.x() - reach, k.c.y() - reach, 2 * reach, 2 * reach)))
      return;
    if (m_clip.IsEmpty()) {
      m_g.curves.push_back(k);
      return;
    }
    // Inside a clipped reference: the runs of the curve that show, found on samples.
    constexpr int kClipSamples = 256;
    // A run goes from its first visible sample to its last, so it may fall short of the clip's
    // edge by less than one step, 1.4 degrees on a full circle. A full circle visible around its
    // start gives two runs that meet there.
    std::vector<std::pair<double, double>> runs;  // start and end parameter of each run
    bool inRun = false;
    for (int i = 0; i <= kClipSamples; ++i) {
      const double t = k.start + k.sweep * i / kClipSamples;
      const bool shows = m_clip.Shows(k.At(t));
      if (shows && !inRun)
        runs.emplace_back(t, t);
      if (shows)
        runs.back().second = t;
      inRun = shows;
    }
    // When the samples all show, the curve goes in unchanged and keeps its middle. The comparison
    // can be exact because multiplying and dividing by 256 does not round.
    if (runs.size() == 1 && runs.front().first == k.start && runs.front().second == k.start + k.sweep) {
      m_g.curves.push_back(k);
      return;
    }
    for (const auto& [from, to] : runs) {
      // A run of a single sample has no extent.
      if (!(to > from))
        continue;
      Curve part = k;
      part.start = from;
      part.sweep = to - from;
      part.hasMid = false;
      m_g.curves.push_back(part);
    }
  }
  // The vertices and bulges of a polyline, by index (a large polyline is not copied).
  template <class PointAt, class BulgeAt>
  void Polyline(size_t n, PointAt pointAt, BulgeAt bulgeAt, bool closed, const OdDbObjectId& id)
  {
    for (size_t i = 0; i < n; ++i) {
      const OdGePoint3d pa = pointAt(i);
      const QPointF a = P(pa);
      // Unlike in End, vertices outside the box are left out here, which keeps the list short for
      // a polyline with very many of them.
      if (m_box ? m_box->contains(a) : true)
        Add(m_g.ends, a, id);
      // The bulge of a vertex belongs to the segment that leaves it, so that of the last vertex
      // counts only when the polyline is closed.
      if (i + 1 == n && !closed)
        break;
      const size_t j = (i + 1) % n;
      const OdGePoint3d pb = pointAt(j);
      const double bulge = bulgeAt(i);
      // Two equal points would make length zero, and the centre below divides by it.
      if (std::fabs(bulge) < 1e-12 || pa.isEqualTo(pb) || !std::isfinite(bulge)) {
        AddLine(pa, pb, Line::kSegment, id, true);
        continue;
      }
      // The arc of a bulged segment, in the polyline's own plane, then placed.
      const double sweep = 4.0 * std::atan(bulge);
      const double cx = pb.x - pa.x, cy = pb.y - pa.y;
      const double length = std::hypot(cx, cy);
      const double radius = length / (2.0 * std::sin(std::fabs(sweep) / 2.0));
      // The signed distance from the chord's middle to the centre, to the left of the direction of
      // travel. Beyond half a turn the cosine is negative and the centre moves to the other side
      // of the chord.
      const double towards = radius * std::cos(std::fabs(sweep) / 2.0) * (bulge > 0 ? 1.0 : -1.0);
      const OdGePoint3d centre((pa.x + pb.x) / 2 - cy / length * towards, (pa.y + pb.y) / 2 + cx / length * towards,
                               pa.z);
      // A Curve runs counter-clockwise, so an arc with negative bulge, which runs clockwise from
      // pa, is described from pb instead.
      const OdGePoint3d& from = bulge > 0 ? pa : pb;
      Curve k;
      k.c = P(centre);
      k.u = V(OdGeVector3d(radius, 0, 0));
      k.v = V(OdGeVector3d(0, radius, 0));
      k.zc = Z(centre);
      k.zu = ZV(OdGeVector3d(radius, 0, 0));
      k.zv = ZV(OdGeVector3d(0, radius, 0));
      k.start = std::atan2(from.y - centre.y, from.x - centre.x);
      k.sweep = std::fabs(sweep);
      k.id = id;
      // The ends are the vertices, which have been added above.
      PushCurve(k, false);
    }
  }

  Geometry& m_g;
  const QRectF* m_box;
  OdGeMatrix3d m_m;
  int m_opened = 0;
  // The clips of the references being looked into (none outside them).
  CFxBlockClipRegion m_clip;
};

void Collect(const OdDbEntity* entity, const OdDbObjectId& id, Geometry& g, const QRectF* box)
{
  // A new Collector for each entity, so the count of opened entities and the stack of clips start
  // afresh.
  Collector(g, box).Entity(entity, OdGeMatrix3d(), id, 0);
}

// ---- Snap points ------------------------------------------------------------------------------

struct Candidate
{
  CFxOsnapFinder::Mode mode;
  QPointF point;
  OdDbObjectId id;
};

// Looks for snap points in collected geometry. It keeps references to the geometry, the context
// and the acquired pieces, and pointers to the pieces under the pick, so these must outlive it and
// the lists must not grow meanwhile.
class Search
{
public:
  Search(const Geometry& g, const QPointF& pick, double aperture, const CFxOsnapFinder::Context& context,
         const Geometry& acquired)
    : m_g(g), m_pick(pick), m_aperture(aperture), m_context(context), m_acquired(acquired)
  {
    // The pieces under the pick are found once, as several modes work on them alone and the
    // nearest point of a curve is costly.
    for (const Line& l : g.lines)
      if (Length(l.Nearest(pick) - pick) <= aperture)
        m_nearLines.push_back(&l);
    for (const Curve& k : g.curves)
      if (Length(NearestOnCurve(k, pick) - pick) <= aperture)
        m_nearCurves.push_back(&k);
  }

  // The snap points of one mode.
  void Points(CFxOsnapFinder::Mode mode, std::vector<Candidate>& out) const
  {
    const auto put = [&](const QPointF& p, const OdDbObjectId& id) {
      // Drops points that overflowed or came out as NaN.
      if (Finite(p))
        out.push_back({ mode, p, id });
    };
    switch (mode) {
      case CFxOsnapFinder::kEnd:
        for (const auto& [p, id] : m_g.ends)
          put(p, id);
        break;
      case CFxOsnapFinder::kMid:
        for (const Line& l : m_g.lines)
          if (l.hasMid && l.kind == Line::kSegment)
            put(l.At(0.5), l.id);
        for (const Curve& k : m_g.curves)
          if (!k.Full() && k.hasMid)
            put(k.At(k.start + k.sweep / 2), k.id);
        break;
      // A circle is pointed at by its rim, so the curve has to be under the pick while its centre
      // may be far away.
      case CFxOsnapFinder::kCenter:
        for (const Curve* k : m_nearCurves)
          put(k->c, k->id);
        break;
      case CFxOsnapFinder::kNode:
        for (const auto& [p, id] : m_g.nodes)
          put(p, id);
        break;
      case CFxOsnapFinder::kInsertion:
        for (const auto& [p, id] : m_g.inserts)
          put(p, id);
        break;
      // The quadrants are the tips of the axes u and v, so they turn with a rotated block. On an
      // arc only those within its sweep count.
      case CFxOsnapFinder::kQuadrant:
        for (const Curve& k : m_g.curves)
          for (int q = 0; q < 4; ++q)
            if (k.Holds(q * kPi / 2))
              put(k.At(q * kPi / 2), k.id);
        break;
      case CFxOsnapFinder::kNearest:
        for (const Line* l : m_nearLines)
          put(l->Nearest(m_pick), l->id);
        for (const Curve* k : m_nearCurves)
          put(NearestOnCurve(*k, m_pick), k->id);
        break;
      case CFxOsnapFinder::kPerpendicular:
        if (m_context.base) {
          const QPointF from(m_context.base->x, m_context.base->y);
          // The foot may lie beyond the segment: from (15,5) to the line from (0,0) to (10,0) it
          // is (15,0).
          for (const Line* l : m_nearLines)
            put(l->Extended().Nearest(from), l->id);
          for (const Curve* k : m_nearCurves) {
            // From the centre of a circle the perpendicular condition holds along the whole rim,
            // so no foot would be meaningful.
            if (from == k->c)
              continue;
            const auto f = [&](double t) { return Dot(k->At(t) - from, k->Tangent(t)); };
            for (const double t : Roots(f, SearchStart(*k), SearchSpan(*k)))
              if (k->Holds(t))
                put(k->At(t), k->id);
          }
        }
        break;
      case CFxOsnapFinder::kTangent:
        if (m_context.base) {
          const QPointF from(m_context.base->x, m_context.base->y);
          for (const Curve* k : m_nearCurves) {
            // Zero where the line from the base point runs along the tangent. For a circle of
            // radius 3 at the origin and the base (5,0) the cosine is 3 / 5, giving (1.8, 2.4) and
            // (1.8, -2.4); from inside the circle there is none.
            const auto f = [&](double t) { return Cross(k->At(t) - from, k->Tangent(t)); };
            for (const double t : Roots(f, SearchStart(*k), SearchSpan(*k)))
              if (k->Holds(t))
                put(k->At(t), k->id);
          }
        }
        break;
      case CFxOsnapFinder::kIntersection:
      case CFxOsnapFinder::kApparent: {
        // The pieces of every candidate against those of the others and of itself; apparent
        // intersections also where the pieces under the pick cross when extended.
        std::vector<QPointF> points;
        const std::vector<Line>& lines = m_g.lines;
        const std::vector<Curve>& curves = m_g.curves;
        if (mode == CFxOsnapFinder::kIntersection) {
          // Pieces of one entity are paired as well, so a polyline that crosses itself offers that
          // point, and neighbouring segments offer their shared vertex.
          for (size_t i = 0; i < lines.size(); ++i) {
            for (size_t j = i + 1; j < lines.size(); ++j)
              Intersect(lines[i], lines[j], points);
            for (const Curve& k : curves)
              Intersect(lines[i], k, points);
          }
          for (size_t i = 0; i < curves.size(); ++i)
            for (size_t j = i + 1; j < curves.size(); ++j)
              Intersect(curves[i], curves[j], points);
        } else {
          for (size_t i = 0; i < m_nearLines.size(); ++i) {
            for (size_t j = i + 1; j < m_nearLines.size(); ++j)
              Intersect(m_nearLines[i]->Extended(), m_nearLines[j]->Extended(), points);
            for (const Curve* k : m_nearCurves)
              Intersect(m_nearLines[i]->Extended(), k->Extended(), points);
          }
          for (size_t i = 0; i < m_nearCurves.size(); ++i)
            for (size_t j = i + 1; j < m_nearCurves.size(); ++j)
              Intersect(m_nearCurves[i]->Extended(), m_nearCurves[j]->Extended(), points);
        }
        for (const QPointF& p : points)
          put(p, OdDbObjectId());
        break;
      }
      case CFxOsnapFinder::kExtension: {
        // Along the extensions of the acquired pieces (beyond the pieces themselves), and
        // where two of them, or one and a piece under the pick, cross.
        std::vector<QPointF> points, crossings;
        for (const Line& l : m_acquired.lines) {
          const Line e = l.Extended();
          // The foot of the pick on the extended line, wanted only when it lies off the piece: for
          // a piece from (0,0) to (10,0) and the pick (14,1), s is 1.4 and the point (14,0).
          const double s = e.ParamOf(m_pick);
          if (!l.Holds(s))
            points.push_back(e.At(s));
        }
        for (const Curve& k : m_acquired.curves) {
          const QPointF p = NearestOnCurve(k.Extended(), m_pick);
          if (!k.Holds(k.ParamOf(p)))
            points.push_back(p);
        }
        for (size_t i = 0; i < m_acquired.lines.size(); ++i) {
          for (size_t j = i + 1; j < m_acquired.lines.size(); ++j)
            Intersect(m_acquired.lines[i].Extended(), m_acquired.lines[j].Extended(), crossings);
          for (const Line* l : m_nearLines)
            Intersect(m_acquired.lines[i].Extended(), *l, crossings);
          for (const Curve* k : m_nearCurves)
            Intersect(m_acquired.lines[i].Extended(), *k, crossings);
        }
        // A crossing within reach is what the user aims at.
        const bool crossing = std::any_of(crossings.begin(), crossings.end(),
                                          [&](const QPointF& p) { return Length(p - m_pick) <= m_aperture; });
        // With a crossing in reach the plain points are withheld, because the foot on an extension
        // is nearer to the pick and would win over the crossing.
        for (const QPointF& p : crossing ? crossings : points)
          put(p, OdDbObjectId());
        break;
      }
      case CFxOsnapFinder::kParallel:
        // Through the base point, parallel to an acquired straight piece.
        if (m_context.base) {
          const QPointF from(m_context.base->x, m_context.base->y);
          for (const Line& l : m_acquired.lines) {
            Line parallel;
            parallel.a = from;
            parallel.b = from + (l.b - l.a);
            parallel.kind = Line::kInfinite;
            // An acquired piece of no length has no direction to be parallel to.
            if (parallel.b != parallel.a)
              put(parallel.Nearest(m_pick), l.id);
          }
        }
        break;
      case CFxOsnapFinder::kNone:
      case CFxOsnapFinder::kQuick:
        break;
    }
  }

  // Points of the reach of the mode: those near the pick, or any point the curve under the
  // pick gives (centres, perpendicular feet, tangent points).
  bool InReach(CFxOsnapFinder::Mode mode, const QPointF& p) const
  {
    if (mode == CFxOsnapFinder::kCenter || mode == CFxOsnapFinder::kPerpendicular || mode == CFxOsnapFinder::kTangent)
      return true;
    return Length(p - m_pick) <= m_aperture;
  }

  std::optional<Candidate> Best(CFxOsnapFinder::Mode mode) const
  {
    std::vector<Candidate> points;
    Points(mode, points);
    std::optional<Candidate> best;
    double bestDistance = 0.0;
    for (const Candidate& c : points) {
      const double d = Length(c.point - m_pick);
      // The strict comparison keeps the first of equally near points, so the order in which Points
      // adds them decides.
      if (InReach(mode, c.point) && std::isfinite(d) && (!best || d < bestDistance)) {
        best = c;
        bestDistance = d;
      }
    }
    return best;
  }

private:
  const Geometry& m_g;
  QPointF m_pick;
  double m_aperture;
  const CFxOsnapFinder::Context& m_context;
  const Geometry& m_acquired;
  std::vector<const Line*> m_nearLines;
  std::vector<const Curve*> m_nearCurves;
};

QRectF Box(const QPointF& pick, double aperture)
{
  // The corners of the square lie farther off than the aperture, so whatever is found with it
  // still needs the test by distance.
  return QRectF(pick.x() - aperture, pick.y() - aperture, 2 * aperture, 2 * aperture);
}

bool Usable(const QPointF& pick, double aperture)
{
  // The comparison with zero also turns away a NaN aperture.
  return aperture > 0.0 && std::isfinite(aperture) && Finite(pick);
}

// The running snap among the collected geometry, by the order of the tiers.
std::optional<CFxOsnapFinder::Snap> Running(const Geometry& g, int osmode, const QPointF& pick, double aperture,
                                            const CFxOsnapFinder::Context& context)
{
  using F = CFxOsnapFinder;
  if (osmode & F::kOsmodeOff)
    return std::nullopt;
  // The pieces the user acquired, near where they were acquired.
  Geometry acquired;
  // Mode n has bit n - 1 of the mask. The acquired entities are opened only for the two modes that
  // use them, and without a box, since their extensions can reach the pick from far away.
  if (osmode & ((1 << (F::kExtension - 1)) | (1 << (F::kParallel - 1))))
    for (const OdDbObjectId& id : context.acquired) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
      if (!e.isNull())
        Collect(e.get(), id, acquired, nullptr);
    }
  const Search search(g, pick, aperture, context, acquired);
  static const std::vector<std::vector<F::Mode>> kTiers = {
    { F::kEnd, F::kMid, F::kNode, F::kQuadrant, F::kIntersection, F::kInsertion, F::kApparent },
    { F::kCenter },
    { F::kPerpendicular, F::kTangent },
    { F::kExtension, F::kParallel },
    { F::kNearest },
  };
  // A tier that gives a point ends the search, even when a later tier has a closer one: an end
  // point 4 units away wins over a nearest point right under the pick.
  for (const std::vector<F::Mode>& tier : kTiers) {
    std::optional<Candidate> best;
    double bestDistance = 0.0;
    for (const F::Mode mode : tier) {
      if (!(osmode & (1 << (mode - 1))))
        continue;
      if (const std::optional<Candidate> c = search.Best(mode)) {
        const double d = Length(c->point - pick);
        // On equal distance the mode named first in the tier stays, so a polyline vertex that is
        // also a crossing of its segments is reported as kEnd.
        if (!best || d < bestDistance) {
          best = c;
          bestDistance = d;
        }
      }
    }
    if (best)
      return F::Snap{ best->mode, OdGePoint3d(best->point.x(), best->point.y(), 0.0), best->id };
  }
  return std::nullopt;
}

void CollectFromSource(const CFxPickSource& source, const QPointF& pick, double aperture, Geometry& g)
{
  const QRectF box = Box(pick, aperture);
  std::vector<OdDbObjectId> ids;
  source.QueryIds(box, ids);
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (!entity.isNull())
      Collect(entity.get(), id, g, &box);
  }
}

}  // namespace

std::optional<OdGePoint3d> CFxOsnapFinder::Find(const CFxPickSource& source, Mode mode, const QPointF& pick,
                                               double aperture, const std::optional<OdGePoint3d>& base)
{
  // Modes outside the known range are refused, and kNone and kQuick have no points of their own.
  if (!Usable(pick, aperture) || mode <= kNone || mode > kParallel || mode == kQuick)
    return std::nullopt;
  Geometry g;
  CollectFromSource(source, pick, aperture, g);
  Context context;
  context.base = base;
  // A search for one mode has no acquired pieces, so kExtension and kParallel give no point here.
  const Geometry none;
  const std::optional<Candidate> c = Search(g, pick, aperture, context, none).Best(mode);
  if (!c)
    return std::nullopt;
  return OdGePoint3d(c->point.x(), c->point.y(), 0.0);
}

std::optional<CFxOsnapFinder::Snap> CFxOsnapFinder::FindRunning(const CFxPickSource& source, int osmode,
                                                                const QPointF& pick, double aperture,
                                                                const Context& context)
{
  // Tested before the source is queried, so a mask that is off or has no mode set costs nothing.
  if (!Usable(pick, aperture) || (osmode & kOsmodeOff) || !(osmode & kOsmodeAll))
    return std::nullopt;
  Geometry g;
  CollectFromSource(source, pick, aperture, g);
  return Running(g, osmode, pick, aperture, context);
}

std::optional<CFxOsnapFinder::Snap> CFxOsnapFinder::FindAmong(const std::vector<OdDbObjectId>& ids, int osmode,
                                                              const QPointF& pick, double aperture,
                                                              const Context& context)
{
  if (!Usable(pick, aperture) || (osmode & kOsmodeOff) || !(osmode & kOsmodeAll))
    return std::nullopt;
  // The caller's list takes the place of the query; the box still keeps pieces away from the pick
  // out of the geometry.
  Geometry g;
  const QRectF box = Box(pick, aperture);
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (!entity.isNull())
      Collect(entity.get(), id, g, &box);
  }
  return Running(g, osmode, pick, aperture, context);
}

OdDbObjectId CFxOsnapFinder::SingleCurveAt(const CFxPickSource& source, const QPointF& pick, double aperture)
{
  if (!Usable(pick, aperture))
    return OdDbObjectId();
  const QRectF box = Box(pick, aperture);
  std::vector<OdDbObjectId> ids;
  source.QueryIds(box, ids);
  OdDbObjectId found;
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull())
      continue;
    // Separate geometry for each entity, so that what is near can be told to be this entity's.
    // Points and texts yield neither lines nor curves and do not count.
    Geometry g;
    Collect(entity.get(), id, g, &box);
    const bool near = std::any_of(g.lines.begin(), g.lines.end(), [&](const Line& l) { return Length(l.Nearest(pick) - pick) <= aperture; })
        || std::any_of(g.curves.begin(), g.curves.end(), [&](const Curve& k) { return Length(NearestOnCurve(k, pick) - pick) <= aperture; });
    // The same id met again is no second curve.
    if (!near || id == found)
      continue;
    if (!found.isNull())
      return OdDbObjectId();  // two curves: which one was meant is not known
    found = id;
  }
  return found;
}

namespace {

// The piece of an entity nearest a point: a line or a curve; false when it has none.
bool NearestPiece(const OdDbObjectId& id, const QPointF& pick, std::optional<Line>& line, std::optional<Curve>& curve)
{
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
  if (entity.isNull())
    return false;
  Geometry g;
  // No box here: the pick may lie off the entity, and the nearest piece is wanted at whatever
  // distance.
  Collect(entity.get(), id, g, nullptr);
  double best = -1;
  for (const Line& l : g.lines) {
    const double d = Length(l.Nearest(pick) - pick);
    // A negative best means nothing found yet. Setting one result clears the other, so exactly one
    // of line and curve is filled on success; at equal distance the piece met first stays.
    if (best < 0 || d < best) {
      best = d;
      line = l;
      curve.reset();
    }
  }
  for (const Curve& k : g.curves) {
    const double d = Length(NearestOnCurve(k, pick) - pick);
    if (best < 0 || d < best) {
      best = d;
      curve = k;
      line.reset();
    }
  }
  return best >= 0;
}

}  // namespace

std::vector<OdGePoint3d> CFxOsnapFinder::ExtendedIntersections(const OdDbObjectId& first, const QPointF& firstPick,
                                                               const OdDbObjectId& second, const QPointF& secondPick,
                                                               bool inSpace)
{
  std::optional<Line> l1, l2;
  std::optional<Curve> k1, k2;
  if (!Finite(firstPick) || !Finite(secondPick) || !NearestPiece(first, firstPick, l1, k1)
      || !NearestPiece(second, secondPick, l2, k2))
    return {};
  std::vector<QPointF> points;
  // Both pieces are taken without their limits, so the crossing may lie beyond either entity, and
  // two curves count as whole ellipses.
  if (l1 && l2)
    Intersect(l1->Extended(), l2->Extended(), points);
  else if (l1 && k2)
    Intersect(l1->Extended(), k2->Extended(), points);
  else if (k1 && l2)
    Intersect(l2->Extended(), k1->Extended(), points);
  else if (k1 && k2)
    Intersect(k1->Extended(), k2->Extended(), points);
  // The heights of both pieces over each crossing seen from above: in space they meet only where
  // the two are equal.
  const auto height = [](const std::optional<Line>& l, const std::optional<Curve>& k, const QPointF& p) {
    return l ? l->HeightAt(p) : k->HeightAt(p);
  };
  std::vector<OdGePoint3d> out;
  for (const QPointF& p : points) {
    if (!Finite(p))
      continue;
    const double z1 = height(l1, k1, p), z2 = height(l2, k2, p);
    if (!std::isfinite(z1) || !std::isfinite(z2))
      continue;
    // The tolerance grows with the size of the numbers: with both heights near 100 and a crossing
    // 1000 from the origin it is 1e-9 * 1201, about 1.2e-6.
    if (inSpace && std::fabs(z1 - z2) > 1e-9 * (1.0 + std::fabs(z1) + std::fabs(z2) + Length(p)))
      continue;
    // The height is that of the first entity; when inSpace is false the second may lie at another
    // height over the same point.
    out.emplace_back(p.x(), p.y(), z1);
  }
  return out;
}

std::vector<OdGePoint3d> CFxOsnapFinder::GripPoints(const OdDbEntity* entity)
{
  // A block reference is moved by its insertion point alone.
  if (const auto* ref = OdDbBlockReference::cast(entity).get())
    return { ref->position() };
  Geometry g;
  if (entity)
    Collect(entity, OdDbObjectId(), g, nullptr);
  // The order of the result follows the order of filling: ends, middles, centres, nodes,
  // quadrants, insertion points.
  std::vector<QPointF> points;
  for (const auto& [p, id] : g.ends)
    points.push_back(p);
  // Spline chords, rays and infinite lines offer no middle.
  for (const Line& l : g.lines)
    if (l.hasMid && l.kind == Line::kSegment)
      points.push_back(l.At(0.5));
  for (const Curve& k : g.curves)
    if (!k.Full())
      points.push_back(k.At(k.start + k.sweep / 2));
  for (const Curve& k : g.curves)
    points.push_back(k.c);
  for (const auto& [p, id] : g.nodes)
    points.push_back(p);
  // A full circle gets four quadrants besides its centre, five grips in all; an arc has its ends
  // and its middle instead.
  for (const Curve& k : g.curves)
    if (k.Full())
      for (int q = 0; q < 4; ++q)
        points.push_back(k.At(q * kPi / 2));
  for (const auto& [p, id] : g.inserts)
    points.push_back(p);
  // Of coinciding points the first is kept, so a polyline that returns to its first vertex has one
  // grip there.
  std::vector<OdGePoint3d> grips;
  for (const QPointF& p : points) {
    const OdGePoint3d grip(p.x(), p.y(), 0.0);
    if (std::none_of(grips.begin(), grips.end(), [&](const OdGePoint3d& q) { return q.isEqualTo(grip); }))
      grips.push_back(grip);
  }
  return grips;
}
