#include "OdDb2dPolyline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdGeExtents3d.h"

ODDB_DXF_DEFINE_MEMBERS(OdDb2dPolyline, OdDbCurve, "POLYLINE")

OdDb2dPolyline::OdDb2dPolyline() = default;

OdDbObjectId OdDb2dPolyline::appendVertex(OdDb2dVertex* vertex)
{
  if (!vertex)
    throw OdError(eNullEntityPointer);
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
  return m_fields.dxfIn(f, code) || OdDbCurve::dxfInField(f, code);
}

OdResult OdDb2dPolyline::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : vertexPositions())
    ext.addPoint(OdGePoint3d(p.x, p.y, m_fields.elevation));
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

bool OdDb2dPolyline::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  // A fitted polyline is drawn through vertices of its own: not evaluated here.
  if (m_fields.flags & (2 | 4))
    return false;
  std::vector<OdGePoint2d> points;
  std::vector<double> bulges;
  for (const OdDbObjectId& id : m_fields.vertices) {
    OdDbStub* s = id.stub();
    if (!s || !s->object || s->erased)
      continue;
    const OdDb2dVertex* v = dynamic_cast<const OdDb2dVertex*>(s->object);
    if (!v || (v->vertexFlags() & 16))
      continue; // a spline frame's control point is no vertex of the curve
    points.emplace_back(v->position().x, v->position().y);
    bulges.push_back(v->bulge());
  }
  if (!planarPolylineSpans(points, bulges, isClosed(), m_fields.elevation, m_fields.normal, spans))
    return false;
  normal = m_fields.normal;
  return true;
}
