#include "OdDbRay.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbRay, OdDbCurve, "RAY")

OdDbRay::OdDbRay() = default;

void OdDbRay::setBasePoint(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_base = value;
}

void OdDbRay::setUnitDir(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_dir = value;
}

void OdDbRay::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  f->wrPoint3d(m_base);
  f->wrVector3d(m_dir);
}

OdResult OdDbRay::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_base = f->rdPoint3d();
  m_dir = f->rdVector3d();
  return eOk;
}

void OdDbRay::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbRay"));
  f->wrPoint3d(10, m_base);
  f->wrVector3d(11, m_dir);
}

bool OdDbRay::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_base = f->rdPoint3d();
    return true;
  case 11:
    m_dir = f->rdVector3d();
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

OdResult OdDbRay::getGeomExtents(OdGeExtents3d& ext) const
{
  Q_UNUSED(ext);
  return eInvalidExtents;
}
