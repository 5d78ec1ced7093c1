#include "OdDb3dPolyline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbSequenceEnd.h"
#include "OdDbStub.h"
#include "OdError.h"
#include "OdGeExtents3d.h"

ODDB_DXF_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve, "")

OdDb3dPolyline::OdDb3dPolyline() = default;

OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex)
{
  if (!vertex)
    throw OdError(eNullEntityPointer);
  OdDbDatabase* db = database();
  if (!db)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbObjectId id = vertex->objectId().isNull() ? db->addOdDbObject(vertex, objectId()) : vertex->objectId();
  vertex->bindOwner(objectId());
  if (m_seqEnd.isNull())
  {
    OdDbSequenceEndPtr end(new OdDbSequenceEnd(), kOdRxObjAttach);
    m_seqEnd = db->addOdDbObject(end, objectId());
  }
  m_vertices.push_back(id);
  return id;
}

std::vector<OdGePoint3d> OdDb3dPolyline::vertexPositions() const
{
  std::vector<OdGePoint3d> out;
  for (const OdDbObjectId& id : m_vertices)
  {
    OdDbStub* s = id.stub();
    if (!s || !s->object || s->erased)
      continue;
    if (const OdDb3dPolylineVertex* v = dynamic_cast<const OdDb3dPolylineVertex*>(s->object))
      out.push_back(v->position());
  }
  return out;
}

void OdDb3dPolyline::setPolyFlags(OdInt16 flags)
{
  assertWriteEnabled();
  m_flags = flags;
}

void OdDb3dPolyline::subEntityIds(std::vector<OdDbObjectId>& ids) const
{
  ids.insert(ids.end(), m_vertices.begin(), m_vertices.end());
  if (!m_seqEnd.isNull())
    ids.push_back(m_seqEnd);
}

bool OdDb3dPolyline::appendSubEntityId(const OdDbObjectId& id)
{
  m_vertices.push_back(id);
  return true;
}

bool OdDb3dPolyline::setSeqEndId(const OdDbObjectId& id)
{
  m_seqEnd = id;
  return true;
}

void OdDb3dPolyline::subErase(bool erasing)
{
  // The vertices go and come back with their polyline.
  for (const OdDbObjectId& id : m_vertices)
    if (OdDbStub* s = id.stub())
      s->erased = erasing;
  if (OdDbStub* s = m_seqEnd.stub())
    s->erased = erasing;
}

void OdDb3dPolyline::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  f->wrInt16(m_flags);
  f->wrDouble(m_elevation);
  f->wrDouble(m_thickness);
  f->wrVector3d(m_normal);
  f->wrDouble(m_startWidth);
  f->wrDouble(m_endWidth);
  f->wrInt16(m_curveType);
  f->wrHardOwnershipId(m_seqEnd);
  f->wrInt32(static_cast<OdInt32>(m_vertices.size()));
  for (const OdDbObjectId& id : m_vertices)
    f->wrHardOwnershipId(id);
}

OdResult OdDb3dPolyline::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_flags = f->rdInt16();
  m_elevation = f->rdDouble();
  m_thickness = f->rdDouble();
  m_normal = f->rdVector3d();
  m_startWidth = f->rdDouble();
  m_endWidth = f->rdDouble();
  m_curveType = f->rdInt16();
  m_seqEnd = f->rdHardOwnershipId();
  OdInt32 n = f->rdInt32();
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_vertices.clear();
  for (OdInt32 i = 0; i < n; ++i)
    m_vertices.push_back(f->rdHardOwnershipId());
  return eOk;
}

void OdDb3dPolyline::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb3dPolyline"));
  f->wrInt16(66, 1);
  f->wrPoint3d(10, OdGePoint3d(0.0, 0.0, m_elevation));
  if (m_thickness != 0.0)
    f->wrDouble(39, m_thickness);
  f->wrInt16(70, m_flags);
  if (m_startWidth != 0.0)
    f->wrDouble(40, m_startWidth);
  if (m_endWidth != 0.0)
    f->wrDouble(41, m_endWidth);
  if (m_curveType != 0)
    f->wrInt16(75, m_curveType);
  if (!m_normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, m_normal);
}

bool OdDb3dPolyline::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 66:
    return true;
  case 10:
    m_elevation = f->rdPoint3d().z;
    return true;
  case 39:
    m_thickness = f->rdDouble();
    return true;
  case 70:
    m_flags = f->rdInt16();
    return true;
  case 40:
    m_startWidth = f->rdDouble();
    return true;
  case 41:
    m_endWidth = f->rdDouble();
    return true;
  case 75:
    m_curveType = f->rdInt16();
    return true;
  case 210:
    m_normal = f->rdVector3d();
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

OdResult OdDb3dPolyline::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : vertexPositions())
    ext.addPoint(p);
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}
