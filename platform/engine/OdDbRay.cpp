#include "OdDbRay.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"

#include <limits>

ODDB_DXF_DEFINE_MEMBERS(OdDbRay, OdDbCurve, "RAY")

OdDbRay::OdDbRay() = default;

void OdDbRay::setBasePoint(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_fields.base = value;
}

void OdDbRay::setUnitDir(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_fields.dir = value;
}

void OdDbRay::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  m_fields.dwgOut(f);
}

OdResult OdDbRay::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_fields.dwgIn(f);
  return eOk;
}

void OdDbRay::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbRay"));
  m_fields.dxfOut(f);
}

bool OdDbRay::dxfInField(OdDbDxfFiler* f, int code)
{
  return m_fields.dxfIn(f, code) || OdDbCurve::dxfInField(f, code);
}

// Unbounded: no extents.
OdResult OdDbRay::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }

OdResult OdDbRay::getFunction(OdDbCurveFunction& function) const
{
  // base + t direction, parameter 0 at the base point, running along the direction without an end.
  function = OdDbCurveFunction();
  function.straight = true;
  function.origin = m_fields.base;
  function.direction = m_fields.dir;
  function.startParam = 0.0;
  function.endParam = std::numeric_limits<double>::infinity();
  function.normal = m_fields.dir.perpVector(); // a line lies in a plane of every normal across it
  return eOk;
}
