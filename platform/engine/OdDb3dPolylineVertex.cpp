/*
 * Implements the position and flags that OdDbSpaceVertex gives to vertices in space, with their
 * DWG and DXF filing; OdDb3dPolylineVertex adds only its class registration here. A derived class
 * marks its DXF record through the virtual subclassMarker.
 */
#include "OdDb3dPolylineVertex.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSpaceVertex, OdDbEntity)
ODDB_DXF_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbSpaceVertex, "")

void OdDbSpaceVertex::setPosition(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_position = value;
}

void OdDbSpaceVertex::setVertexFlags(OdInt16 value)
{
  assertWriteEnabled();
  m_flags = value;
}

void OdDbSpaceVertex::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  // dwgInFields reads these back by order alone, position first.
  f->wrPoint3d(m_position);
  f->wrInt16(m_flags);
}

OdResult OdDbSpaceVertex::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_position = f->rdPoint3d();
  m_flags = f->rdInt16();
  return eOk;
}

void OdDbSpaceVertex::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbVertex"));
  // The second marker comes from the derived class, so this one method can serve different kinds
  // of vertex.
  f->wrSubclassMarker(OdDbDxfFiler::marker(subclassMarker()));
  f->wrPoint3d(10, m_position);
  f->wrInt16(70, m_flags);
}

bool OdDbSpaceVertex::dxfInField(OdDbDxfFiler* f, int code)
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

OdResult OdDbSpaceVertex::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d(m_position, m_position);
  return eOk;
}
