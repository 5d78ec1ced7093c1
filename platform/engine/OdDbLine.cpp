/*
 * Holds the line's data and moves it to and from drawing files. The DWG fields carry no codes, so
 * dwgInFields must read them in exactly the order dwgOutFields writes them; the DXF fields are
 * matched by group code and may come in any order. Setters check for write access before they
 * change a member.
 */
#include "OdDbLine.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbLine, OdDbCurve, "LINE")

OdDbLine::OdDbLine() = default;

void OdDbLine::setThickness(double value)
{
  assertWriteEnabled();
  m_thickness = value;
}

void OdDbLine::setStartPoint(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_start = value;
}

void OdDbLine::setEndPoint(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_end = value;
}

void OdDbLine::setNormal(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_normal = value;
}

void OdDbLine::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  f->wrDouble(m_thickness);
  f->wrPoint3d(m_start);
  f->wrPoint3d(m_end);
  f->wrVector3d(m_normal);
}

OdResult OdDbLine::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_thickness = f->rdDouble();
  m_start = f->rdPoint3d();
  m_end = f->rdPoint3d();
  m_normal = f->rdVector3d();
  return eOk;
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbLine"));
  // Left out at zero, the member's initial value, so a new line read without this code ends up the
  // same.
  if (!(m_thickness == 0.0))
    f->wrDouble(39, m_thickness);
  f->wrPoint3d(10, m_start);
  f->wrPoint3d(11, m_end);
  if (!(m_normal.isEqualTo(OdGeVector3d(0.0, 0.0, 1.0))))
    f->wrVector3d(210, m_normal);
}

bool OdDbLine::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 39:
    m_thickness = f->rdDouble();
    return true;
  case 10:
    m_start = f->rdPoint3d();
    return true;
  case 11:
    m_end = f->rdPoint3d();
    return true;
  case 210:
    m_normal = f->rdVector3d();
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

// Starts from a fresh box, so earlier contents are dropped. The thickness does not enlarge it.
OdResult OdDbLine::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  ext.addPoint(m_start);
  ext.addPoint(m_end);
  return eOk;
}

// Replaces the list with one span. From (0,0,0) to (3,4,0) the end parameter is 5.
bool OdDbLine::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  // The parameter is the distance from the start.
  OdDbCurveSpan s;
  s.start = m_start;
  s.end = m_end;
  s.endParam = m_start.distanceTo(m_end);
  spans.assign(1, s);
  // A zero normal gives no direction, so callers get the Z axis instead.
  normal = m_normal.isZeroLength() ? OdGeVector3d(0, 0, 1) : m_normal;
  return true;
}
