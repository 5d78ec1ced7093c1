/*
 * Keeps a planar polyline as a list of 2D vertices, each with a bulge and two widths, beside one
 * shared elevation, thickness and normal. The editing methods check the index and write access
 * before they touch the list. The DWG pair relies on a fixed field order, while the DXF reader
 * builds the list group by group and attaches widths and bulges to the newest vertex. Extents,
 * spans and the conversion to the older 2D polyline are all worked out from that same list.
 */
#include "OdDbPolyline.h"

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve, "LWPOLYLINE")

OdDbPolyline::OdDbPolyline() = default;

// The shared bounds check: getters return through it, and several editing methods call it just for
// the exception it throws on a bad index.
const OdDbPolyline::Vertex& OdDbPolyline::at(unsigned int index) const
{
  if (index >= m_verts.size())
    throw OdError_InvalidIndex();
  return m_verts[index];
}

void OdDbPolyline::addVertexAt(unsigned int index, const OdGePoint2d& pt, double bulge, double startWidth, double endWidth)
{
  // An index equal to the count is allowed and appends; with 3 vertices, 3 is accepted and 4
  // throws.
  if (index > m_verts.size())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  Vertex v;
  v.pt = pt;
  v.bulge = bulge;
  // Negative widths are stored as zero.
  v.startWidth = startWidth < 0.0 ? 0.0 : startWidth;
  v.endWidth = endWidth < 0.0 ? 0.0 : endWidth;
  m_verts.insert(m_verts.begin() + index, v);
}

void OdDbPolyline::removeVertexAt(unsigned int index)
{
  // Called for its bounds check alone; erasing at or past the end would be undefined behaviour.
  at(index);
  assertWriteEnabled();
  m_verts.erase(m_verts.begin() + index);
}

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint2d& pt) const { pt = at(index).pt; }

OdGePoint2d OdDbPolyline::getPoint2dAt(unsigned int index) const { return at(index).pt; }

OdGePoint3d OdDbPolyline::getPointAt3d(unsigned int index) const
{
  const OdGePoint2d& p = at(index).pt;
  // Lifts the 2D point to the shared elevation; the normal is not applied here.
  return OdGePoint3d(p.x, p.y, m_elevation);
}

void OdDbPolyline::setPointAt(unsigned int index, const OdGePoint2d& pt)
{
  at(index);
  assertWriteEnabled();
  m_verts[index].pt = pt;
}

double OdDbPolyline::getBulgeAt(unsigned int index) const { return at(index).bulge; }

void OdDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
  at(index);
  assertWriteEnabled();
  m_verts[index].bulge = bulge;
}

void OdDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
  const Vertex& v = at(index);
  startWidth = v.startWidth;
  endWidth = v.endWidth;
}

void OdDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
  at(index);
  assertWriteEnabled();
  m_verts[index].startWidth = startWidth;
  m_verts[index].endWidth = endWidth;
  // Once one vertex has its own widths the single width no longer describes them all, and
  // dxfOutFields would skip the vertex widths while this flag stayed set.
  m_hasConstWidth = false;
}

void OdDbPolyline::setClosed(bool closed)
{
  assertWriteEnabled();
  // Bit 1 alone changes: closing a polyline whose flags are 128 gives 129, and opening it again
  // gives 128. The cast is needed because the bit operators widen to int.
  m_flags = static_cast<OdInt16>(closed ? (m_flags | 1) : (m_flags & ~1));
}

void OdDbPolyline::setPlinegen(bool on)
{
  assertWriteEnabled();
  m_flags = static_cast<OdInt16>(on ? (m_flags | 128) : (m_flags & ~128));
}

void OdDbPolyline::setConstantWidth(double width)
{
  assertWriteEnabled();
  m_constWidth = width;
  m_hasConstWidth = true;
  // The width is copied into each vertex as well, so getWidthsAt gives the right answer without
  // looking at the flag.
  for (Vertex& v : m_verts)
    v.startWidth = v.endWidth = width;
}

void OdDbPolyline::setElevation(double elevation)
{
  assertWriteEnabled();
  m_elevation = elevation;
}

void OdDbPolyline::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}

void OdDbPolyline::setNormal(const OdGeVector3d& normal)
{
  assertWriteEnabled();
  m_normal = normal;
}

void OdDbPolyline::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  f->wrInt16(m_flags);
  f->wrDouble(m_constWidth);
  f->wrBool(m_hasConstWidth);
  f->wrDouble(m_elevation);
  f->wrDouble(m_thickness);
  f->wrVector3d(m_normal);
  // The count goes before the vertices because the reader needs it to know how many to take. Each
  // vertex is then point, start width, end width and bulge, the order dwgInFields repeats.
  f->wrInt32(static_cast<OdInt32>(m_verts.size()));
  for (const Vertex& v : m_verts)
  {
    f->wrPoint2d(v.pt);
    f->wrDouble(v.startWidth);
    f->wrDouble(v.endWidth);
    f->wrDouble(v.bulge);
  }
}

OdResult OdDbPolyline::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_flags = f->rdInt16();
  m_constWidth = f->rdDouble();
  m_hasConstWidth = f->rdBool();
  m_elevation = f->rdDouble();
  m_thickness = f->rdDouble();
  m_normal = f->rdVector3d();
  OdInt32 n = f->rdInt32();
  // A negative count must be stopped here, since the cast to size_t below would turn it into a
  // huge one.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  // Replaces whatever vertices the object held, so reading into a used object does not add to its
  // old list.
  m_verts.assign(static_cast<size_t>(n), Vertex());
  for (Vertex& v : m_verts)
  {
    v.pt = f->rdPoint2d();
    v.startWidth = f->rdDouble();
    v.endWidth = f->rdDouble();
    v.bulge = f->rdDouble();
  }
  return eOk;
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbPolyline"));
  f->wrInt32(90, static_cast<OdInt32>(m_verts.size()));
  f->wrInt16(70, m_flags);
  // Written ahead of the vertices because dxfInField copies the constant width into each vertex as
  // it is created.
  if (m_hasConstWidth)
    f->wrDouble(43, m_constWidth);
  if (m_elevation != 0.0)
    f->wrDouble(38, m_elevation);
  if (m_thickness != 0.0)
    f->wrDouble(39, m_thickness);
  for (const Vertex& v : m_verts)
  {
    f->wrPoint2d(10, v.pt);
    // Both widths are written when either is non-zero, so a taper from 0 to 2 keeps its zero
    // start. They must follow the vertex's group 10, as the reader gives them to the last vertex
    // added.
    if (!m_hasConstWidth && (v.startWidth != 0.0 || v.endWidth != 0.0))
    {
      f->wrDouble(40, v.startWidth);
      f->wrDouble(41, v.endWidth);
    }
    if (v.bulge != 0.0)
      f->wrDouble(42, v.bulge);
  }
  if (!m_normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, m_normal);
}

bool OdDbPolyline::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 90:
  {
    // The stated count is a hint: each vertex takes at least two more items of the record.
    const OdInt64 n = f->rdInt64();
    // Reserving only saves reallocations. If 100 vertices are stated but 40 items remain, 100
    // exceeds 20 and nothing is reserved; the vertices that do arrive are still added by group 10.
    if (n > 0 && static_cast<std::size_t>(n) <= f->itemsLeft() / 2)
      m_verts.reserve(static_cast<std::size_t>(n));
    return true;
  }
  case 70:
    m_flags = f->rdInt16();
    return true;
  case 43:
    m_constWidth = f->rdDouble();
    m_hasConstWidth = true;
    return true;
  case 38:
    m_elevation = f->rdDouble();
    return true;
  case 39:
    m_thickness = f->rdDouble();
    return true;
  case 10:
  {
    // Group 10 starts a new vertex, and the groups 40, 41 and 42 that follow fill it in until the
    // next 10.
    Vertex v;
    v.pt = f->rdPoint2d();
    if (m_hasConstWidth)
      v.startWidth = v.endWidth = m_constWidth;
    m_verts.push_back(v);
    return true;
  }
  case 40:
    // A width or bulge ahead of the first vertex has no owner, so it is refused without being
    // read; back() on an empty list would be undefined.
    if (m_verts.empty())
      return false;
    m_verts.back().startWidth = f->rdDouble();
    return true;
  case 41:
    if (m_verts.empty())
      return false;
    m_verts.back().endWidth = f->rdDouble();
    return true;
  case 42:
    if (m_verts.empty())
      return false;
    m_verts.back().bulge = f->rdDouble();
    return true;
  case 91:
    return true;  // vertex identifiers carry nothing here
  case 210:
    m_normal = f->rdVector3d();
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

OdResult OdDbPolyline::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  const size_t n = m_verts.size();
  if (n == 0)
    return eInvalidExtents;
  for (size_t i = 0; i < n; ++i)
  {
    const Vertex& v = m_verts[i];
    ext.addPoint(OdGePoint3d(v.pt.x, v.pt.y, m_elevation));
    // The index of the segment's far end. The last vertex wraps to 0 when closed; when open it
    // gets n, which the test below rejects, so a bulge on it draws no arc.
    const size_t j = i + 1 < n ? i + 1 : (isClosed() ? 0 : n);
    if (v.bulge != 0.0 && j < n)
    {
      // The arc of the segment, sampled.
      const OdGePoint2d a = v.pt, b = m_verts[j].pt;
      // The bulge is the tangent of a quarter of the arc's angle, and its sign gives the
      // direction. A bulge of 1 makes theta pi, a half circle.
      const double theta = 4.0 * std::atan(v.bulge);
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      // Coinciding ends would divide by zero below, and their point is already in the box.
      if (chord == 0.0)
        continue;
      // The radius carries the bulge's sign, which puts the centre on the proper side of the
      // chord. From (0,0) to (2,0) with bulge 0.5, r is 1.25 and d is 0.75, so the centre is (1,
      // 0.75).
      const double r = chord / (2.0 * std::sin(theta / 2.0));
      const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
      const double d = r * std::cos(theta / 2.0);
      const double ux = -(b.y - a.y) / chord, uy = (b.x - a.x) / chord;
      const double cx = mx + ux * d, cy = my + uy * d;
      const double a0 = std::atan2(a.y - cy, a.x - cx);
      // Fifteen inner points are enough because the ends are added as vertices. Step 8 is the
      // arc's exact middle, (1, -0.5) in the example above; an extreme that falls between steps is
      // only approximated.
      for (int k = 1; k < 16; ++k)
      {
        const double t = a0 + theta * k / 16.0;
        ext.addPoint(OdGePoint3d(cx + std::fabs(r) * std::cos(t), cy + std::fabs(r) * std::sin(t), m_elevation));
      }
    }
  }
  return eOk;
}

bool OdDbPolyline::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  // The spans helper takes points and bulges as two parallel lists, so index i must mean the same
  // vertex in both.
  std::vector<OdGePoint2d> points;
  std::vector<double> bulges;
  for (const Vertex& v : m_verts) {
    points.push_back(v.pt);
    bulges.push_back(v.bulge);
  }
  // On failure the caller's normal is left untouched.
  if (!planarPolylineSpans(points, bulges, isClosed(), m_elevation, m_normal, spans))
    return false;
  normal = m_normal;
  return true;
}

OdResult OdDbPolyline::convertTo(OdSmartPtr<OdDb2dPolyline>& polyline, bool transferId)
{
  if (!transferId)
    return eNotImplementedYet;
  if (!isDBRO())
    return eNotInDatabase;
  if (!isWriteEnabled())
    return eNotOpenForWrite;
  // Held while its id passes on, which drops the drawing's reference to it.
  const OdDbPolylinePtr self(this);
  // Copied before the handover, so the loop below does not depend on what this object's list holds
  // afterwards.
  const std::vector<Vertex> vertices = m_verts;
  const bool constant = m_constWidth > 0.0;
  OdDb2dPolylinePtr made = OdDb2dPolyline::createObject();
  made->setPropertiesFrom(this);
  // Only the closed and linetype-generation bits pass over; other flag bits are dropped.
  made->setPolyFlags(static_cast<OdInt16>(m_flags & (1 | 128)));
  made->setElevation(m_elevation);
  made->setThickness(m_thickness);
  made->setNormal(m_normal);
  if (constant)
    made->setDefaultWidths(m_constWidth, m_constWidth);
  const OdResult handed = handOverTo(made.get());
  if (handed != eOk)
    return handed;
  const double elevation = made->elevation();
  for (const Vertex& v : vertices) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(OdGePoint3d(v.pt.x, v.pt.y, elevation));
    vertex->setBulge(v.bulge);
    vertex->setStartWidth(constant ? m_constWidth : v.startWidth);
    vertex->setEndWidth(constant ? m_constWidth : v.endWidth);
    made->appendVertex(vertex.get());
  }
  // Assigned only at the end, so each early error return leaves the caller's pointer as it was.
  polyline = made;
  return eOk;
}
