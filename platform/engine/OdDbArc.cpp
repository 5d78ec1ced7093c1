/*
 * Adds a start and an end angle to the circle and limits its geometry to the arc between them.
 * Center, radius and their filing are left to OdDbCircle, whose part of the record is written
 * first. Angles are stored in radians as they were set; OdGeArcSpan turns them into the range that
 * extents and spans are computed from, and DXF gets degrees.
 */
#include "OdDbArc.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeArcSpan.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbArc, OdDbCircle, "ARC")

OdDbArc::OdDbArc() = default;

void OdDbArc::setStartAngle(double value)
{
  assertWriteEnabled();
  m_startAngle = value;
}

void OdDbArc::setEndAngle(double value)
{
  assertWriteEnabled();
  m_endAngle = value;
}

void OdDbArc::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCircle::dwgOutFields(f);
  f->wrDouble(m_startAngle);
  f->wrDouble(m_endAngle);
}

OdResult OdDbArc::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCircle::dwgInFields(f);
  m_startAngle = f->rdDouble();
  m_endAngle = f->rdDouble();
  return eOk;
}

void OdDbArc::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCircle::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbArc"));
  // An angle of pi / 2 goes out as 90, and dxfInField turns it back.
  f->wrDouble(50, m_startAngle * 180.0 / OdaPI);
  f->wrDouble(51, m_endAngle * 180.0 / OdaPI);
}

bool OdDbArc::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 50:
    m_startAngle = f->rdDouble() * OdaPI / 180.0;
    return true;
  case 51:
    m_endAngle = f->rdDouble() * OdaPI / 180.0;
    return true;
  default:
    return OdDbCircle::dxfInField(f, code);
  }
}

OdResult OdDbArc::getGeomExtents(OdGeExtents3d& ext) const
{
  // The end points and every axis crossing the arc passes (normal along z).
  const OdGePoint3d c = center();
  const double r = radius();
  const OdGeArcSpan span(m_startAngle, m_endAngle, false);
  const double a0 = span.start(), a1 = span.end();
  ext = OdGeExtents3d();
  ext.addPoint(OdGePoint3d(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z));
  ext.addPoint(OdGePoint3d(c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.z));
  // The quarter turns from 0 to 4 pi are tried, so a range that runs past 2 pi is covered too. For
  // 45 to 135 degrees with radius 2 about the origin, the ends reach y = 1.41, and k = 1 adds the
  // top at (0, 2).
  for (int k = 0; k <= 8; ++k)
  {
    const double a = k * OdaPI / 2.0;
    if (a > a0 && a < a1)
      ext.addPoint(OdGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z));
  }
  return eOk;
}

bool OdDbArc::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  // The parameter is the angle, from the start angle counter-clockwise to the end angle.
  if (!OdDbCircle::getSpans(spans, normal))
    return false;
  // The circle's span supplies center, axes and radius; its angles, parameters and end points are
  // then replaced by the arc's.
  OdDbCurveSpan s = spans.front();
  const OdGeArcSpan span(m_startAngle, m_endAngle, false);
  s.startAngle = s.startParam = span.start();
  s.endAngle = s.endParam = span.end();
  // The points are measured along the span's axes, so they lie in the plane those axes span, not
  // necessarily in xy.
  s.start = s.center + s.xAxis * (s.radius * std::cos(s.startAngle)) + s.yAxis * (s.radius * std::sin(s.startAngle));
  s.end = s.center + s.xAxis * (s.radius * std::cos(s.endAngle)) + s.yAxis * (s.radius * std::sin(s.endAngle));
  spans.assign(1, s);
  return true;
}
