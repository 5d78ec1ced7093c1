#include "OdDb3dPolyline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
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
  return m_fields.dxfIn(f, code) || OdDbCurve::dxfInField(f, code);
}

OdResult OdDb3dPolyline::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : vertexPositions())
    ext.addPoint(p);
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}
