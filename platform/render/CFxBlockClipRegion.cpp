#include "CFxBlockClipRegion.h"

#include <QPolygonF>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

struct CFxBlockClipRegion::Shape
{
  std::vector<QPointF> polygon;   // empty: no polygon
  QRectF box;
  // Side i runs from polygon[i] to polygon[i + 1] (the last back to the first); null for a
  // boundary of few sides, which are all tested.
  std::unique_ptr<const SideIndex> sides;
};

struct CFxBlockClipRegion::SideIndex
{
  using Point = bg::model::point<double, 2, bg::cs::cartesian>;
  using Box = bg::model::box<Point>;
  using Value = std::pair<Box, std::uint32_t>;
  bgi::rtree<Value, bgi::rstar<16>> tree;

  explicit SideIndex(const std::vector<QPointF>& poly) : tree(boxes(poly)) {}
  static std::vector<Value> boxes(const std::vector<QPointF>& poly)
  {
    std::vector<Value> out;
    out.reserve(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const QPointF& a = poly[i];
      const QPointF& b = poly[(i + 1) % poly.size()];
      // Widened a little, so that a segment or box that only touches the side by a rounding
      // still meets it.
      const double slack = 1e-9 * std::max({ 1.0, std::fabs(a.x()), std::fabs(a.y()), std::fabs(b.x()), std::fabs(b.y()) });
      out.emplace_back(Box(Point(std::min(a.x(), b.x()) - slack, std::min(a.y(), b.y()) - slack),
                           Point(std::max(a.x(), b.x()) + slack, std::max(a.y(), b.y()) + slack)),
                       std::uint32_t(i));
    }
    return out;   // packed by the tree's constructor
  }
};

template <typename Side> bool CFxBlockClipRegion::ForAllSides(const Clip& clip, Side& side) const
{
  if (clip.shape->sides)
    return false;
  const std::size_t n = clip.shape->polygon.size();
  m_sideTests += n;
  for (std::size_t i = 0; i < n; ++i)
    side(i);
  return true;
}

template <typename Side> void CFxBlockClipRegion::ForSidesNear(const Clip& clip, const QRectF& near, Side&& side) const
{
  if (ForAllSides(clip, side))
    return;
  const QRectF box = near.translated(-clip.shift);   // in the coordinates of the clip's shape
  const SideIndex::Box query(SideIndex::Point(box.left(), box.top()), SideIndex::Point(box.right(), box.bottom()));
  clip.shape->sides->tree.query(bgi::intersects(query), boost::make_function_output_iterator([&](const SideIndex::Value& v) {
                                  ++m_sideTests;
                                  side(std::size_t(v.second));
                                }));
}

template <typename Side>
void CFxBlockClipRegion::ForSidesAlong(const Clip& clip, const QPointF& from, const QPointF& to, Side&& side) const
{
  if (ForAllSides(clip, side))
    return;
  // The sides whose boxes the segment itself meets, not all those its box holds.
  const QPointF a = from - clip.shift, b = to - clip.shift;
  const bg::model::segment<SideIndex::Point> segment(SideIndex::Point(a.x(), a.y()), SideIndex::Point(b.x(), b.y()));
  clip.shape->sides->tree.query(bgi::intersects(segment), boost::make_function_output_iterator([&](const SideIndex::Value& v) {
                                  ++m_sideTests;
                                  side(std::size_t(v.second));
                                }));
}

void CFxBlockClipRegion::Push(std::vector<QPointF> boundary, bool inverted)
{
  auto shape = std::make_shared<Shape>();
  boundary.erase(std::remove_if(boundary.begin(), boundary.end(),
                                [](const QPointF& p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }),
                 boundary.end());
  if (boundary.size() >= 3) {
    shape->polygon = std::move(boundary);
    shape->box = QPolygonF(QList<QPointF>(shape->polygon.begin(), shape->polygon.end())).boundingRect();
    if (shape->polygon.size() > kIndexAbove)
      shape->sides = std::make_unique<const SideIndex>(shape->polygon);
  }
  m_clips.push_back(Clip{ std::move(shape), QPointF(), inverted });
}

void CFxBlockClipRegion::Push(const Boundary& boundary, const QPointF& shift, bool inverted)
{
  if (!boundary || !std::isfinite(shift.x()) || !std::isfinite(shift.y()))
    Push(std::vector<QPointF>(), inverted);
  else
    m_clips.push_back(Clip{ boundary, shift, inverted });
}

void CFxBlockClipRegion::Pop()
{
  if (!m_clips.empty())
    m_clips.pop_back();
}

bool CFxBlockClipRegion::Inside(const Clip& clip, const QPointF& at) const
{
  const std::vector<QPointF>& poly = clip.shape->polygon;
  const QRectF& box = clip.shape->box;
  const QPointF p = at - clip.shift;
  if (poly.empty() || p.x() < box.left() || p.x() > box.right() || p.y() < box.top() || p.y() > box.bottom())
    return false;
  // Even-odd count of the sides crossed by the ray from the point to the right (the sides near
  // that ray alone); a point on a side is inside.
  bool inside = false;
  bool onSide = false;
  const std::size_t n = poly.size();
  ForSidesAlong(clip, at, QPointF(box.right() + clip.shift.x(), at.y()), [&](std::size_t i) {
    if (onSide)
      return;
    const QPointF& a = poly[i];
    const QPointF& b = poly[(i + 1) % n];
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    if (std::fabs(cross) <= 1e-12 * std::max({ 1.0, std::fabs(a.x()), std::fabs(a.y()), std::fabs(b.x()), std::fabs(b.y()) })
        && p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) && p.y() >= std::min(a.y(), b.y())
        && p.y() <= std::max(a.y(), b.y())) {
      onSide = true;
      return;
    }
    if ((a.y() > p.y()) != (b.y() > p.y())) {
      const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
      if (p.x() < x)
        inside = !inside;
    }
  });
  return onSide || inside;
}

bool CFxBlockClipRegion::Shows(const QPointF& p) const
{
  for (const Clip& c : m_clips)
    if (Inside(c, p) == c.inverted)
      return false;
  return true;
}

void CFxBlockClipRegion::Crossings(const QPointF& from, const QPointF& to, const Clip& clip, std::vector<double>& ts) const
{
  // The parameters along from to to (0 < t < 1) where it crosses the sides of the boundary, in
  // the coordinates of its shape (a move changes no parameter).
  const QPointF a = from - clip.shift, d = to - from;
  const std::vector<QPointF>& poly = clip.shape->polygon;
  const std::size_t n = poly.size();
  ForSidesAlong(clip, from, to, [&](std::size_t i) {
    const QPointF& p = poly[i];
    const QPointF e = poly[(i + 1) % n] - p;
    const double den = d.x() * e.y() - d.y() * e.x();
    if (den == 0.0)
      return;   // parallel: the midpoints between the other crossings tell
    const QPointF w = p - a;
    const double t = (w.x() * e.y() - w.y() * e.x()) / den;
    const double u = (w.x() * d.y() - w.y() * d.x()) / den;
    if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
      ts.push_back(t);
  });
}

void CFxBlockClipRegion::ClipPolyline(const QPointF* pts, std::size_t count, bool closed,
                                      std::vector<std::vector<QPointF>>& pieces) const
{
  if (count == 0)
    return;
  std::vector<QPointF> piece;
  const auto end = [&] {
    if (piece.size() >= 2)
      pieces.push_back(std::move(piece));
    piece.clear();
  };
  std::vector<double> ts;
  const std::size_t segments = closed ? count : count - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    const QPointF a = pts[s], b = pts[(s + 1) % count];
    ts.assign({ 0.0, 1.0 });
    for (const Clip& c : m_clips)
      if (!c.shape->polygon.empty())
        Crossings(a, b, c, ts);
    std::sort(ts.begin(), ts.end());
    // The ends are the vertices themselves, so that pieces join where the curve does.
    const auto at = [&](double t) { return t <= 0.0 ? a : t >= 1.0 ? b : a + (b - a) * t; };
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
      const double t0 = ts[k], t1 = ts[k + 1];
      const QPointF p0 = at(t0), p1 = at(t1);
      if (t1 > t0 && !Shows(a + (b - a) * ((t0 + t1) / 2))) {
        end();
        continue;
      }
      if (t1 <= t0 && !piece.empty())
        continue;
      if (piece.empty())
        piece.push_back(p0);
      if (piece.back() != p1)
        piece.push_back(p1);
    }
  }
  end();
  // A closed curve that shows where it starts and ends is one piece.
  if (closed && pieces.size() >= 2 && pieces.front().front() == pts[0] && pieces.back().back() == pts[0]) {
    std::vector<QPointF>& last = pieces.back();
    last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
    pieces.front() = std::move(last);
    pieces.pop_back();
  }
}

bool CFxBlockClipRegion::ShowsWhole(const std::vector<QPointF>& polygon) const
{
  for (const QPointF& p : polygon)
    if (!Shows(p))
      return false;
  // A boundary wholly within the polygon crosses none of its sides: its vertices within the
  // polygon's box (each the start of a side that meets that box) tell.
  const QPolygonF shape(QList<QPointF>(polygon.begin(), polygon.end()));
  const QRectF box = shape.boundingRect();
  for (const Clip& c : m_clips) {
    bool within = false;
    ForSidesNear(c, box, [&](std::size_t i) {
      within = within || shape.containsPoint(c.shape->polygon[i] + c.shift, Qt::OddEvenFill);
    });
    if (within)
      return false;
  }
  std::vector<double> ts;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i)
    for (const Clip& c : m_clips)
      if (!c.shape->polygon.empty()) {
        ts.clear();
        Crossings(polygon[i], polygon[(i + 1) % n], c, ts);
        if (!ts.empty())
          return false;
      }
  return true;
}

namespace {

// The polygon cut to the box: what it holds of every point within the box is the polygon's.
QPolygonF cutToBox(const std::vector<QPointF>& polygon, const QRectF& box)
{
  QPolygonF in(QList<QPointF>(polygon.begin(), polygon.end())), out;
  // Each side of the box as the half-plane (axis, bound, keep below) it keeps.
  const struct { bool x; double bound; bool below; } planes[4] = {
    { true, box.left(), false }, { true, box.right(), true }, { false, box.top(), false }, { false, box.bottom(), true }
  };
  for (const auto& plane : planes) {
    out.clear();
    const auto keeps = [&](const QPointF& p) {
      const double v = plane.x ? p.x() : p.y();
      return plane.below ? v <= plane.bound : v >= plane.bound;
    };
    const auto meet = [&](const QPointF& a, const QPointF& b) {
      const double va = plane.x ? a.x() : a.y(), vb = plane.x ? b.x() : b.y();
      const double t = (plane.bound - va) / (vb - va);
      QPointF p = a + (b - a) * t;
      (plane.x ? p.rx() : p.ry()) = plane.bound;
      return p;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
      const QPointF& a = in[(i + in.size() - 1) % in.size()];
      const QPointF& b = in[i];
      if (keeps(b)) {
        if (!keeps(a))
          out.append(meet(a, b));
        out.append(b);
      } else if (keeps(a))
        out.append(meet(a, b));
    }
    in.swap(out);
    if (in.size() < 3)
      return QPolygonF();
  }
  return in;
}

} // namespace

QPainterPath CFxBlockClipRegion::ClipArea(const QPainterPath& area) const
{
  QPainterPath out = area;
  out.setFillRule(Qt::OddEvenFill);
  for (const Clip& c : m_clips) {
    // An area that no side of the boundary comes near lies wholly on one side of it.
    bool near = false;
    if (!c.shape->polygon.empty())
      ForSidesNear(c, out.boundingRect(), [&](std::size_t) { near = true; });
    if (!near && !out.isEmpty()) {
      const QPointF inArea = out.elementCount() > 0 ? QPointF(out.elementAt(0)) : QPointF();
      if (Inside(c, inArea) == c.inverted)
        out = QPainterPath();
      continue;
    }
    // Only the boundary's part around the area takes part: it is cut to a box a little larger
    // than the area's first (in four half-planes, each keeping the winding of every point on its
    // side), so that a boundary of many points costs its part near the area.
    QPainterPath boundary;
    boundary.setFillRule(Qt::OddEvenFill);
    if (!c.shape->polygon.empty()) {
      const QRectF around = out.boundingRect().translated(-c.shift);
      const double margin = 1e-3 * std::max(1.0, std::max(around.width(), around.height()));
      const QPolygonF part = cutToBox(c.shape->polygon, around.adjusted(-margin, -margin, margin, margin));
      if (part.size() >= 3)
        boundary.addPolygon(part.translated(c.shift));
    }
    boundary.closeSubpath();
    out = c.inverted ? out.subtracted(boundary) : out.intersected(boundary);
  }
  return out;
}

bool CFxBlockClipRegion::IsBounded() const
{
  return std::any_of(m_clips.begin(), m_clips.end(), [](const Clip& c) { return !c.inverted; });
}

QRectF CFxBlockClipRegion::Bounds() const
{
  QRectF box;
  for (const Clip& c : m_clips)
    if (!c.shape->box.isNull())
      box = box.united(c.shape->box.translated(c.shift));
  return box;
}
