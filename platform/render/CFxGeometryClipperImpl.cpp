/*
 * Cuts polylines and areas in the plane against one kept polygon, with Boost.Geometry doing the
 * set operations. SetBoundary checks an outline and keeps it with its inverted flag. The two clip
 * methods turn their input into the library's shapes, intersect them with the boundary or, when it
 * is inverted, subtract it, and give the pieces back as plain lists of points.
 */
#include "CFxGeometryClipperImpl.h"

#include "OdRxObjectImpl.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>

namespace bg = boost::geometry;

namespace {

using Point = bg::model::d2::point_xy<double>;
using Line = bg::model::linestring<Point>;
using Lines = bg::model::multi_linestring<Line>;
using Polygon = bg::model::polygon<Point>;   // clockwise outer rings, closed
using Polygons = bg::model::multi_polygon<Polygon>;

bool finite(const CFxGeometryClipper::Points& points)
{
  for (const OdGePoint2d& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return false;
  return true;
}

// The outline as a valid polygon; false when it cannot be one.
bool toPolygon(const CFxGeometryClipper::Points& outline, Polygon& polygon)
{
  if (outline.size() < 3 || !finite(outline))
    return false;
  for (const OdGePoint2d& p : outline)
    bg::append(polygon.outer(), Point(p.x, p.y));
  bg::correct(polygon);   // closes the ring and turns it the library's way
  // Refuses outlines that cross themselves or enclose nothing; the set operations are defined for
  // valid polygons only.
  return bg::is_valid(polygon) && bg::area(polygon) > 0;
}

CFxGeometryClipper::Points toPoints(const bg::model::ring<Point>& ring, bool reverse)
{
  CFxGeometryClipper::Points points;
  // The library's rings repeat their first point at the end, and that repeat is kept: a square
  // comes back as five points.
  points.reserve(ring.size());
  for (const Point& p : ring)
    points.emplace_back(p.x(), p.y());
  if (reverse)
    std::reverse(points.begin(), points.end());
  return points;
}

} // namespace

struct CFxGeometryClipperImpl::Boundary
{
  Polygon polygon;
  bool inverted = false;
};

ODRX_CONS_DEFINE_MEMBERS(CFxGeometryClipperImpl, CFxGeometryClipper)

CFxGeometryClipperImpl::CFxGeometryClipperImpl() = default;
// Defined here, where Boundary is complete, since unique_ptr needs the whole type to delete it.
CFxGeometryClipperImpl::~CFxGeometryClipperImpl() = default;

bool CFxGeometryClipperImpl::SetBoundary(const Points& outline, bool inverted)
{
  // The old boundary goes before the new outline is judged, so after a false return there is none
  // and the clip methods stop cutting.
  m_boundary.reset();
  auto boundary = std::make_unique<Boundary>();
  if (!toPolygon(outline, boundary->polygon))
    return false;
  boundary->inverted = inverted;
  m_boundary = std::move(boundary);
  return true;
}

void CFxGeometryClipperImpl::ClearBoundary() { m_boundary.reset(); }
bool CFxGeometryClipperImpl::HasBoundary() const { return m_boundary != nullptr; }

std::vector<CFxGeometryClipper::Points> CFxGeometryClipperImpl::ClipPolyline(const Points& polyline) const
{
  if (polyline.size() < 2 || !finite(polyline))
    return {};
  if (!m_boundary)
    return { polyline };
  Line line;
  for (const OdGePoint2d& p : polyline)
    bg::append(line, Point(p.x, p.y));
  Lines kept;
  if (m_boundary->inverted)
    bg::difference(line, m_boundary->polygon, kept);
  else
    bg::intersection(line, m_boundary->polygon, kept);
  std::vector<Points> pieces;
  for (const Line& piece : kept) {
    Points points;
    for (const Point& p : piece)
      points.emplace_back(p.x(), p.y());
    // A piece needs at least one segment; a mere touch in one point yields nothing.
    if (points.size() >= 2)
      pieces.push_back(std::move(points));
  }
  return pieces;
}

std::vector<CFxGeometryClipper::Area> CFxGeometryClipperImpl::ClipArea(const Points& outline) const
{
  Polygon polygon;
  if (!toPolygon(outline, polygon))
    return {};
  Polygons kept;
  // Without a boundary the area passes uncut, yet only if it forms a valid polygon.
  if (!m_boundary)
    kept.push_back(polygon);
  else if (m_boundary->inverted)
    bg::difference(polygon, m_boundary->polygon, kept);
  else
    bg::intersection(polygon, m_boundary->polygon, kept);
  // The library's outer rings are clockwise, its holes counterclockwise: both are turned.
  std::vector<Area> areas;
  for (const Polygon& p : kept) {
    Area area;
    area.outer = toPoints(p.outer(), true);
    for (const auto& hole : p.inners())
      area.holes.push_back(toPoints(hole, true));
    areas.push_back(std::move(area));
  }
  return areas;
}
