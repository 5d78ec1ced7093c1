#include "OdDbXline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"

#include <limits>

ODDB_DXF_DEFINE_MEMBERS(OdDbXline, OdDbCurve, "XLINE")

OdDbXline::OdDbXline() = default;

void OdDbXline::setBasePoint(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_fields.base = value;
}

void OdDbXline::setUnitDir(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_fields.dir = value;
}

void OdDbXline::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  m_fields.dwgOut(f);
}

OdResult OdDbXline::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_fields.dwgIn(f);
  return eOk;
}

void OdDbXline::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbXline"));
  m_fields.dxfOut(f);
}

bool OdDbXline::dxfInField(OdDbDxfFiler* f, int code)
{
  return m_fields.dxfIn(f, code) || OdDbCurve::dxfInField(f, code);
}

// Unbounded: no extents.
OdResult OdDbXline::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }

OdResult OdDbXline::getFunction(OdDbCurveFunction& function) const
{
  // base + t direction, parameter 0 at the base point, running along the direction and back without an end.
  function = OdDbCurveFunction();
  function.straight = true;
  function.origin = m_fields.base;
  function.direction = m_fields.dir;
  function.startParam = -std::numeric_limits<double>::infinity();
  function.endParam = std::numeric_limits<double>::infinity();
  function.normal = m_fields.dir.perpVector(); // a line lies in a plane of every normal across it
  return eOk;
}
