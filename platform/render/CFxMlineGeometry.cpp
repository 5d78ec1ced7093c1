/*
 * Turns the tags of a multiline style into elements, angles and fill data, then lays one line per
 * element along a path. Read leaves at least one element and only finite offsets, so the shift and
 * the sort in Lay compare real numbers. Lay thins the points, takes a unit direction per segment,
 * derives a miter at each vertex and puts every element on it.
 */
#include "CFxMlineGeometry.h"

#include "OdDbKeptTags.h"
#include "OdDbObject.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

const double kPi = 3.14159265358979323846;

bool finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// A zero vector gives the x axis, so nothing is divided by zero.
QPointF unit(const QPointF& v)
{
  const double l = std::hypot(v.x(), v.y());
  return l > 0 ? v / l : QPointF(1, 0);
}

QPointF rotated(const QPointF& v, double a)
{
  const double c = std::cos(a), s = std::sin(a);
  return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

// For unit vectors this is the sine of the angle from a to b, positive when b lies to the left.
double cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }

// An end angle as drawn: a miter along the path (or not finite) is taken as square.
double angleOfEnd(double degrees)
{
  // 180 degrees has a computed sine of about 1e-16 and so becomes a right angle; Lay divides by
  // this sine.
  const double a = degrees * kPi / 180.0;
  return std::isfinite(a) && std::fabs(std::sin(a)) > 1e-6 ? a : kPi / 2;
}

} // namespace

CFxMlineStyle CFxMlineStyle::Read(const OdDbObjectId& id)
{
  CFxMlineStyle style;
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject();
  if (!object.isNull())
  {
    const OdDbKeptTags tags(object->dxfExtraTags());
    bool inElements = false;   // the style's own fields come before the count of elements (71)
    bool skipping = false;     // past the most elements drawn
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
      const int code = tags.code(i);
      if (!inElements)
      {
        // Code 62 is the fill colour here but an element's colour after code 71, so the order of
        // the tags decides.
        if (code == 70)
          style.flags = tags.integer(i);
        else if (code == 62)
          style.fillColor = tags.integer(i, 256);
        else if (code == 51)
          style.startAngle = angleOfEnd(tags.real(i, 90.0));
        else if (code == 52)
          style.endAngle = angleOfEnd(tags.real(i, 90.0));
        else if (code == 71)
          inElements = true;
        continue;
      }
      if (code == 49)
      {
        // A seventeenth offset sets this, so that its colour and linetype do not overwrite those
        // of the sixteenth element.
        skipping = int(style.elements.size()) >= kMaxElements;
        if (!skipping)
        {
          Element e;
          e.offset = tags.real(i);
          style.elements.push_back(e);
        }
      }
      else if (skipping || style.elements.empty())
        continue;
      else if (code == 62)
        style.elements.back().color = tags.integer(i, 256);
      else if (code == 6)
        style.elements.back().linetype = tags.text(i).qstr();
    }
  }
  // Dropped only after the loop: left out earlier, an element would hand its colour and linetype
  // to the one before it.
  style.elements.erase(std::remove_if(style.elements.begin(), style.elements.end(),
                                      [](const Element& e) { return !std::isfinite(e.offset); }),
                       style.elements.end());
  if (style.elements.empty())
  {
    style.elements.resize(2);
    style.elements[0].offset = 0.5;
    style.elements[1].offset = -0.5;
  }
  return style;
}

CFxMlineGeometry CFxMlineGeometry::Lay(const std::vector<QPointF>& path, bool closed, const CFxMlineStyle& style,
                                       double scale, int justification)
{
  CFxMlineGeometry g;
  std::vector<QPointF> pts;
  // Each point is compared with the last one kept, so tiny steps add up until they pass the
  // tolerance.
  for (const QPointF& p : path)
    if (finite(p) && (pts.empty() || std::hypot(p.x() - pts.back().x(), p.y() - pts.back().y()) > 1e-9))
      pts.push_back(p);
  // A last point repeating the first would give the closing segment no length.
  if (closed && pts.size() > 1 && std::hypot(pts.front().x() - pts.back().x(), pts.front().y() - pts.back().y()) <= 1e-9)
    pts.pop_back();
  const std::size_t n = pts.size();
  if (n < 2 || style.elements.empty())
    return g;
  g.closed = closed && n > 2;
  if (!std::isfinite(scale))
    scale = 1.0;

  // Offsets 0.5 and -0.5 with justification 0 give a shift of -0.5, which puts the elements at 0
  // and -1 before scaling.
  double least = style.elements.front().offset, greatest = least;
  for (const CFxMlineStyle::Element& e : style.elements)
  {
    least = std::min(least, e.offset);
    greatest = std::max(greatest, e.offset);
  }
  // Top: the leftmost element on the path; bottom: the rightmost; zero: offsets as they are.
  const double shift = justification == 0 ? -greatest : justification == 2 ? -least : 0.0;

  // Directions of the segments (the closing one last when closed).
  std::vector<QPointF> dirs;
  const std::size_t segments = g.closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i)
    dirs.push_back(unit(pts[(i + 1) % n] - pts[i]));

  g.startDir = dirs.front();
  // When closed, n - 2 is the segment into the last vertex, not the closing one.
  g.endDir = g.closed ? dirs[n - 2] : dirs.back();
  g.lines.assign(style.elements.size(), std::vector<QPointF>(n));
  for (std::size_t v = 0; v < n; ++v)
  {
    QPointF dir, miter;
    if (!g.closed && v == 0)
    {
      dir = dirs.front();
      miter = rotated(dir, style.startAngle);
    }
    else if (!g.closed && v == n - 1)
    {
      dir = dirs.back();
      miter = rotated(dir, style.endAngle);
    }
    else
    {
      // At vertex 0 of a closed path this wraps to the closing segment.
      const QPointF before = dirs[(v + segments - 1) % segments];
      dir = dirs[v];
      const QPointF sum = before + dir;
      // A path turning back on itself has no bisector: its elements cross over square.
      miter = std::hypot(sum.x(), sum.y()) > 1e-9 ? unit(QPointF(-sum.y(), sum.x())) : QPointF(-before.y(), before.x());
    }
    // At a right-angled left turn the sine is about 0.707, so an offset of 0.5 goes about 0.707
    // along the miter.
    double sine = cross(dir, miter);
    // Near a full turn back the miter runs almost along the segment; the stretch is given up
    // there.
    if (std::fabs(sine) < 1e-6)
      sine = 1.0;
    for (std::size_t e = 0; e < style.elements.size(); ++e)
      g.lines[e][v] = pts[v] + miter * ((style.elements[e].offset + shift) * scale / sine);
  }

  g.byOffset.resize(style.elements.size());
  std::iota(g.byOffset.begin(), g.byOffset.end(), 0);
  // Elements of equal offset keep the style's order.
  std::stable_sort(g.byOffset.begin(), g.byOffset.end(),
                   [&](int a, int b) { return style.elements[a].offset < style.elements[b].offset; });
  return g;
}
