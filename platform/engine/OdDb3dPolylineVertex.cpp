#include "OdDb3dPolylineVertex.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbEntity, "")

OdDb3dPolylineVertex::OdDb3dPolylineVertex() = default;

void OdDb3dPolylineVertex::setPosition(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_position = value;
}

void OdDb3dPolylineVertex::setVertexFlags(OdInt16 value)
{
  assertWriteEnabled();
  m_flags = value;
}

void OdDb3dPolylineVertex::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrPoint3d(m_position);
  f->wrInt16(m_flags);
}

OdResult OdDb3dPolylineVertex::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_position = f->rdPoint3d();
  m_flags = f->rdInt16();
  return eOk;
}

void OdDb3dPolylineVertex::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbVertex"));
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb3dPolylineVertex"));
  f->wrPoint3d(10, m_position);
  f->wrInt16(70, m_flags);
}

bool OdDb3dPolylineVertex::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_position = f->rdPoint3d();
    return true;
  case 70:
    m_flags = f->rdInt16();
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}

OdResult OdDb3dPolylineVertex::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d(m_position, m_position);
  return eOk;
}
