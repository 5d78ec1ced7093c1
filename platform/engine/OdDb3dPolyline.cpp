/*
 * Implements a polyline of straight segments through vertices that are database objects of their
 * own. The polyline keeps their ids and its flags in m_fields, which does the storing, erasing and
 * filing, while the methods here add checks and geometry. For spans and planarity, CurvePoints
 * first collects the live vertices without the frame's control points, and PlaneNormal then sums
 * up their plane.
 */
#include "OdDb3dPolyline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdGeExtents3d.h"

#include <algorithm>
#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve, "")

OdDb3dPolyline::OdDb3dPolyline() = default;

OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex)
{
  // Both checks come before anything changes: a null vertex throws eNullEntityPointer, and a
  // polyline outside a database throws eNoDatabase, since the vertex is added to the polyline's
  // own database.
  if (!vertex)
    throw OdError(eNullEntityPointer);
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  return m_fields.appendVertex(db, objectId(), vertex);
}

std::vector<OdGePoint3d> OdDb3dPolyline::vertexPositions() const
{
  return m_fields.positions<OdDb3dPolylineVertex>();
}

void OdDb3dPolyline::setPolyFlags(OdInt16 flags)
{
  assertWriteEnabled();
  m_fields.flags = flags;
}

void OdDb3dPolyline::subEntityIds(std::vector<OdDbObjectId>& ids) const
{
  m_fields.subEntityIds(ids);
}

void OdDb3dPolyline::clearSubEntityIds()
{
  assertWriteEnabled();
  m_fields.vertices.clear();
  m_fields.seqEnd = OdDbObjectId();
}

bool OdDb3dPolyline::appendSubEntityId(const OdDbObjectId& id)
{
  // Just the id is recorded; unlike appendVertex, this needs neither the vertex object nor a
  // database.
  m_fields.vertices.push_back(id);
  return true;
}

bool OdDb3dPolyline::setSeqEndId(const OdDbObjectId& id)
{
  m_fields.seqEnd = id;
  return true;
}

void OdDb3dPolyline::subErase(bool erasing)
{
  m_fields.setErased(erasing);
}

void OdDb3dPolyline::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  m_fields.dwgOut(f);
}

OdResult OdDb3dPolyline::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_fields.dwgIn(f);
  return eOk;
}

void OdDb3dPolyline::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb3dPolyline"));
  m_fields.dxfOut(f);
}

bool OdDb3dPolyline::dxfInField(OdDbDxfFiler* f, int code)
{
  // The polyline's fields get the first try at a code; the base class sees only what they refuse.
  return m_fields.dxfIn(f, code) || OdDbCurve::dxfInField(f, code);
}

OdResult OdDb3dPolyline::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : vertexPositions())
    ext.addPoint(p);
  // Without a vertex position the box stays invalid, and the caller gets eInvalidExtents.
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

namespace {
// The live vertices' positions, spline frame control points left out.
std::vector<OdGePoint3d> CurvePoints(const OdDbPolylineFields& fields)
{
  std::vector<OdGePoint3d> points;
  for (const OdDbObjectId& id : fields.vertices) {
    OdDbStub* s = id.stub();
    if (!s || !s->object || s->erased)
      continue;
    const OdDb3dPolylineVertex* v = dynamic_cast<const OdDb3dPolylineVertex*>(s->object);
    if (v && !(v->vertexFlags() & 16))
      points.push_back(v->position());
  }
  return points;
}

// The normal of the points' best plane (Newell's); zero for points on one line.
OdGeVector3d PlaneNormal(const std::vector<OdGePoint3d>& points)
{
  OdGeVector3d n(0, 0, 0);
  for (size_t i = 0; i < points.size(); ++i) {
    // Each edge adds its share, the last one running back to the first point. For the square
    // (0,0), (1,0), (1,1), (0,1) n.z ends as 2, twice the area, and is positive because the run is
    // counter-clockwise.
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[(i + 1) % points.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}
} // namespace

bool OdDb3dPolyline::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  spans.clear();
  // A fitted polyline is drawn through vertices of its own: not evaluated here.
  if (m_fields.flags & 4)
    return false;
  const std::vector<OdGePoint3d> points = CurvePoints(m_fields);
  if (points.empty())
    return false;
  const size_t n = points.size();
  // A closed run of 4 points has 4 segments, an open one 3. A single point has none and becomes
  // one span that starts and ends there.
  const size_t segments = n == 1 ? 0 : (isClosed() ? n : n - 1);
  if (segments == 0) {
    OdDbCurveSpan s;
    s.start = s.end = points.front();
    spans.push_back(s);
  }
  for (size_t i = 0; i < segments; ++i) {
    OdDbCurveSpan s;
    s.start = points[i];
    // The modulo leads a closed polyline's last segment back to the start: with 4 points it runs
    // from points[3] to points[0], parameters 3 to 4.
    s.end = points[(i + 1) % n];
    s.startParam = double(i);
    s.endParam = double(i + 1);
    spans.push_back(s);
  }
  const OdGeVector3d plane = PlaneNormal(points);
  // Points on one line fix no plane, so z stands in as the normal.
  normal = plane.isZeroLength() ? OdGeVector3d(0, 0, 1) : plane.normal();
  return true;
}

bool OdDb3dPolyline::isPlanar() const
{
  const std::vector<OdGePoint3d> points = CurvePoints(m_fields);
  if (points.empty())
    return false;
  const OdGeVector3d plane = PlaneNormal(points);
  if (plane.isZeroLength())
    return true; // on one line
  const OdGeVector3d n = plane.normal();
  double size = 0.0;
  for (const OdGePoint3d& p : points)
    size = std::max(size, (p - points.front()).length());
  // The allowed distance from the plane grows with the polyline's size: 1e-10 up to size 1, 5e-7
  // at size 5000.
  for (const OdGePoint3d& p : points)
    if (std::fabs((p - points.front()).dotProduct(n)) > 1e-10 * std::max(1.0, size))
      return false;
  return true;
}
