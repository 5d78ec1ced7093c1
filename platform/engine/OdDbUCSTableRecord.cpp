/*
 * Edits a named coordinate system and carries its origin and two axes to and from DWG and DXF
 * filers. Setters require write access, while the readers assign directly.
 */
#include "OdDbUCSTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbUCSTableRecord, OdDbSymbolTableRecord, "UCS")

OdDbUCSTableRecord::OdDbUCSTableRecord() = default;

void OdDbUCSTableRecord::setOrigin(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_origin = p;
}
void OdDbUCSTableRecord::setXAxis(const OdGeVector3d& v)
{
  assertWriteEnabled();
  // Kept as given, neither normalised nor squared against the Y axis.
  m_xAxis = v;
}
void OdDbUCSTableRecord::setYAxis(const OdGeVector3d& v)
{
  assertWriteEnabled();
  m_yAxis = v;
}

void OdDbUCSTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
  // Untagged values: dwgInFields relies on this order of origin, X axis, Y axis.
  f->wrPoint3d(m_origin);
  f->wrVector3d(m_xAxis);
  f->wrVector3d(m_yAxis);
}

OdResult OdDbUCSTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSymbolTableRecord::dwgInFields(f);
  m_origin = f->rdPoint3d();
  m_xAxis = f->rdVector3d();
  m_yAxis = f->rdVector3d();
  return eOk;
}

void OdDbUCSTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
  f->wrPoint3d(10, m_origin);
  f->wrVector3d(11, m_xAxis);
  f->wrVector3d(12, m_yAxis);
}

// Each group code fills one whole point or vector; codes not handled here go to the base record,
// whose answer is returned.
bool OdDbUCSTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_origin = f->rdPoint3d();
    return true;
  case 11:
    m_xAxis = f->rdVector3d();
    return true;
  case 12:
    m_yAxis = f->rdVector3d();
    return true;
  default:
    return OdDbSymbolTableRecord::dxfInField(f, code);
  }
}
