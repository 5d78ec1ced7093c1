/*
 * Implements a polyline whose vertices are separate database objects, listed by id in m_fields
 * together with the flags, widths, elevation and normal. The property setters assert write access
 * before they change m_fields, and filing runs the base class first and then m_fields. splineFit()
 * keeps the original vertices as a frame of control points and appends generated vertices along a
 * B-spline. getSpans() later leaves the frame out and builds the drawn curve from the rest.
 */
#include "OdDb2dPolyline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeNurbs.h"

#include <algorithm>

ODDB_DXF_DEFINE_MEMBERS(OdDb2dPolyline, OdDbCurve, "POLYLINE")

OdDb2dPolyline::OdDb2dPolyline() = default;

OdDbObjectId OdDb2dPolyline::appendVertex(OdDb2dVertex* vertex)
{
  if (!vertex)
    throw OdError(eNullEntityPointer);
  // The vertex becomes an object of the polyline's own database, so the polyline must already
  // belong to one.
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  return m_fields.appendVertex(db, objectId(), vertex);
}

std::vector<OdGePoint3d> OdDb2dPolyline::vertexPositions() const
{
  return m_fields.positions<OdDb2dVertex>();
}

void OdDb2dPolyline::setPolyFlags(OdInt16 flags)
{
  assertWriteEnabled();
  m_fields.flags = flags;
}

OdDb2dPolyline::Poly2dType OdDb2dPolyline::polyType() const
{
  // Bit 4 marks a spline and is tested before bit 2, so it wins when both are set. A curve type
  // other than 5 counts as cubic.
  if (m_fields.flags & 4)
    return m_fields.curveType == 5 ? k2dQuadSplinePoly : k2dCubicSplinePoly;
  if (m_fields.flags & 2)
    return k2dFitCurvePoly;
  return k2dSimplePoly;
}

void OdDb2dPolyline::setPolyType(Poly2dType type)
{
  assertWriteEnabled();
  // Only the two type bits are replaced and the others survive: flags 3 set to quadratic become 1,
  // then 5, with curve type 5.
  OdInt16 flags = static_cast<OdInt16>(m_fields.flags & ~(2 | 4));
  OdInt16 curve = 0;
  switch (type) {
  case k2dFitCurvePoly: flags |= 2; break;
  case k2dQuadSplinePoly: flags |= 4; curve = 5; break;
  case k2dCubicSplinePoly: flags |= 4; curve = 6; break;
  default: break;
  }
  m_fields.flags = flags;
  m_fields.curveType = curve;
}

OdResult OdDb2dPolyline::splineFit(Poly2dType type, OdInt16 segments)
{
  if (type != k2dQuadSplinePoly && type != k2dCubicSplinePoly)
    return eInvalidInput;
  OdDbDatabase* db = database();
  if (!db)
    return eNoDatabase;
  assertWriteEnabled();
  const int degree = type == k2dQuadSplinePoly ? 2 : 3;
  // Zero or negative segments count as 1, and the upper limit bounds how many vertices one call
  // can create.
  const int perSpan = std::clamp<int>(segments, 1, 1024);
  // The frame: every vertex but the generated ones, which go. Nothing changes for a frame too
  // short to fit.
  std::vector<OdGePoint3d> control;
  std::vector<OdDb2dVertexPtr> frame, generated;
  for (const OdDbObjectId& id : m_fields.vertices) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::cast(id.openObject().get());
    if (vertex.isNull())
      continue;
    const OdDb2dVertex::Vertex2dType kind = vertex->vertexType();
    if (kind == OdDb2dVertex::k2dSplineFitVertex || kind == OdDb2dVertex::k2dCurveFitVertex) {
      // Vertices of an earlier fit are only collected here. They are erased once the new curve is
      // known to be valid, so a failure leaves the old fit in place.
      generated.push_back(vertex);
      continue;
    }
    control.push_back(vertex->position());
    frame.push_back(vertex);
  }
  if (control.size() < 2)
    return eInvalidInput;
  std::vector<OdGePoint3d> points = control;
  const bool closed = isClosed();
  // A closed frame wraps round: its first points again after its last.
  if (closed)
    for (int i = 0; i < degree; ++i)
      points.push_back(control[size_t(i) % control.size()]);
  const int n = int(points.size());
  // A short open frame lowers the degree: three points asked for a cubic give k = 2. A closed one
  // has at least degree + 2 points after wrapping and keeps its degree.
  const int k = std::min(degree, n - 1);
  std::vector<double> knots(size_t(n + k + 1));
  for (int i = 0; i < n + k + 1; ++i) {
    if (closed)
      knots[size_t(i)] = double(i);  // uniform: the curve runs from knot k to knot n
    else
      knots[size_t(i)] = double(std::clamp(i - k, 0, n - k));  // clamped to the end points
  }
  OdGeNurbs curve;
  if (!curve.set(k, points, knots, {}))
    return eInvalidInput;  // a frame point that is not finite
  for (OdDb2dVertexPtr& vertex : generated) {
    // From here on the drawing changes, so every check that can refuse the fit has to stay above
    // this loop.
    vertex->upgradeOpen();
    vertex->erase();
  }
  for (OdDb2dVertexPtr& vertex : frame) {
    vertex->upgradeOpen();
    vertex->setVertexType(OdDb2dVertex::k2dSplineCtlVertex);
  }
  const double start = curve.startParam(), end = curve.endParam();
  // Inner knots are 1 apart, so the parameter length is the number of spans. Three spans at 8
  // segments give 24 steps: 25 vertices when open, 24 when closed.
  const int spans = int(end - start);
  const int count = spans * perSpan;
  for (int i = 0; i <= count; ++i) {
    if (closed && i == count)
      break;  // the start point again: a closed polyline closes itself
    // The last step takes the end parameter itself, so rounding cannot move it off the end of the
    // curve.
    const double t = i == count ? end : start + (end - start) * double(i) / double(count);
    OdDb2dVertexPtr fit = OdDb2dVertex::createObject();
    fit->setPosition(curve.pointAt(t));
    fit->setVertexType(OdDb2dVertex::k2dSplineFitVertex);
    appendVertex(fit.get());
  }
  // Last step, setting the spline bit and curve type to match the vertices now present.
  setPolyType(type);
  return eOk;
}

void OdDb2dPolyline::setElevation(double elevation)
{
  assertWriteEnabled();
  m_fields.elevation = elevation;
}

void OdDb2dPolyline::setThickness(double thickness)
{
  assertWriteEnabled();
  m_fields.thickness = thickness;
}

void OdDb2dPolyline::setNormal(const OdGeVector3d& normal)
{
  assertWriteEnabled();
  m_fields.normal = normal;
}

void OdDb2dPolyline::setDefaultWidths(double startWidth, double endWidth)
{
  assertWriteEnabled();
  m_fields.startWidth = startWidth;
  m_fields.endWidth = endWidth;
}

void OdDb2dPolyline::subEntityIds(std::vector<OdDbObjectId>& ids) const
{
  m_fields.subEntityIds(ids);
}

void OdDb2dPolyline::clearSubEntityIds()
{
  assertWriteEnabled();
  // Only the list of ids is emptied here; this method does not erase the vertex objects.
  m_fields.vertices.clear();
  m_fields.seqEnd = OdDbObjectId();
}

bool OdDb2dPolyline::appendSubEntityId(const OdDbObjectId& id)
{
  m_fields.vertices.push_back(id);
  return true;
}

bool OdDb2dPolyline::setSeqEndId(const OdDbObjectId& id)
{
  m_fields.seqEnd = id;
  return true;
}

void OdDb2dPolyline::subErase(bool erasing)
{
  m_fields.setErased(erasing);
}

void OdDb2dPolyline::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  m_fields.dwgOut(f);
}

OdResult OdDb2dPolyline::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_fields.dwgIn(f);
  return eOk;
}

void OdDb2dPolyline::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb2dPolyline"));
  m_fields.dxfOut(f);
}

bool OdDb2dPolyline::dxfInField(OdDbDxfFiler* f, int code)
{
  // m_fields is offered the group code first, and the base class sees only what it declines.
  return m_fields.dxfIn(f, code) || OdDbCurve::dxfInField(f, code);
}

OdResult OdDb2dPolyline::getGeomExtents(OdGeExtents3d& ext) const
{
  // The caller's box is discarded, not extended. Each vertex's own z is ignored in favour of the
  // polyline's elevation.
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : vertexPositions())
    ext.addPoint(OdGePoint3d(p.x, p.y, m_fields.elevation));
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

bool OdDb2dPolyline::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  // The curve drawn: through every vertex but a spline frame's control points, so that a
  // fitted polyline is the curve through its generated vertices (with their bulges).
  std::vector<OdGePoint2d> points;
  std::vector<double> bulges;
  for (const OdDbObjectId& id : m_fields.vertices) {
    OdDbStub* s = id.stub();
    // Ids without an object in memory and erased vertices are passed over, including those an
    // earlier splineFit() removed.
    if (!s || !s->object || s->erased)
      continue;
    const OdDb2dVertex* v = dynamic_cast<const OdDb2dVertex*>(s->object);
    if (!v || (v->vertexFlags() & 16))
      continue; // a spline frame's control point is no vertex of the curve
    points.emplace_back(v->position().x, v->position().y);
    // Points and bulges must grow together, since entry i of both describes the same vertex.
    bulges.push_back(v->bulge());
  }
  if (!planarPolylineSpans(points, bulges, isClosed(), m_fields.elevation, m_fields.normal, spans))
    return false;
  // The normal is written only on success.
  normal = m_fields.normal;
  return true;
}
