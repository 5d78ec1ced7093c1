#include "CFxBlockClipRegion.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

void CFxBlockClipRegion::Push(std::vector<QPointF> boundary, bool inverted)
{
  Clip clip;
  boundary.erase(std::remove_if(boundary.begin(), boundary.end(),
                                [](const QPointF& p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }),
                 boundary.end());
  if (boundary.size() >= 3) {
    clip.polygon = std::move(boundary);
    clip.box = QPolygonF(QList<QPointF>(clip.polygon.begin(), clip.polygon.end())).boundingRect();
  }
  clip.inverted = inverted;
  m_clips.push_back(std::move(clip));
}

void CFxBlockClipRegion::Pop()
{
  if (!m_clips.empty())
    m_clips.pop_back();
}

bool CFxBlockClipRegion::Inside(const Clip& clip, const QPointF& p)
{
  const std::vector<QPointF>& poly = clip.polygon;
  if (poly.empty() || p.x() < clip.box.left() || p.x() > clip.box.right() || p.y() < clip.box.top()
      || p.y() > clip.box.bottom())
    return false;
  // Even-odd crossing count; a point on a side is inside.
  bool inside = false;
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const QPointF& a = poly[i];
    const QPointF& b = poly[j];
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    if (std::fabs(cross) <= 1e-12 * std::max({ 1.0, std::fabs(a.x()), std::fabs(a.y()), std::fabs(b.x()), std::fabs(b.y()) })
        && p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) && p.y() >= std::min(a.y(), b.y())
        && p.y() <= std::max(a.y(), b.y()))
      return true;
    if ((a.y() > p.y()) != (b.y() > p.y())) {
      const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
      if (p.x() < x)
        inside = !inside;
    }
  }
  return inside;
}

bool CFxBlockClipRegion::Shows(const QPointF& p) const
{
  for (const Clip& c : m_clips)
    if (Inside(c, p) == c.inverted)
      return false;
  return true;
}

namespace {
// The parameters along a to b (0 < t < 1) where it crosses the sides of the polygon.
void crossings(const QPointF& a, const QPointF& b, const std::vector<QPointF>& poly, std::vector<double>& ts)
{
  const QPointF d = b - a;
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const QPointF& p = poly[j];
    const QPointF e = poly[i] - p;
    const double den = d.x() * e.y() - d.y() * e.x();
    if (den == 0.0)
      continue;   // parallel: the midpoints between the other crossings tell
    const QPointF w = p - a;
    const double t = (w.x() * e.y() - w.y() * e.x()) / den;
    const double u = (w.x() * d.y() - w.y() * d.x()) / den;
    if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
      ts.push_back(t);
  }
}
} // namespace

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
      if (!c.polygon.empty())
        crossings(a, b, c.polygon, ts);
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
  // A boundary wholly within the polygon crosses none of its sides.
  const QPolygonF shape(QList<QPointF>(polygon.begin(), polygon.end()));
  for (const Clip& c : m_clips)
    for (const QPointF& v : c.polygon)
      if (shape.containsPoint(v, Qt::OddEvenFill))
        return false;
  std::vector<double> ts;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i)
    for (const Clip& c : m_clips)
      if (!c.polygon.empty()) {
        ts.clear();
        crossings(polygon[i], polygon[(i + 1) % n], c.polygon, ts);
        if (!ts.empty())
          return false;
      }
  return true;
}

QPainterPath CFxBlockClipRegion::ClipArea(const QPainterPath& area) const
{
  QPainterPath out = area;
  out.setFillRule(Qt::OddEvenFill);
  for (const Clip& c : m_clips) {
    QPainterPath boundary;
    boundary.setFillRule(Qt::OddEvenFill);
    if (!c.polygon.empty())
      boundary.addPolygon(QPolygonF(QList<QPointF>(c.polygon.begin(), c.polygon.end())));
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
    box = box.united(c.box);
  return box;
}
