/*
 * Holds a circle as center, radius, normal and thickness, files these four through DWG and DXF,
 * and describes the curve to OdDbCurve. getSpans gives a single arc of a full turn, from which the
 * base class answers points, distances, closest points and area. The setters assert write access
 * before they change a field, while the file readers assign directly.
 */
#include "OdDbCircle.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, "CIRCLE")

OdDbCircle::OdDbCircle() = default;

void OdDbCircle::setThickness(double value)
{
  assertWriteEnabled();
  m_thickness = value;
}

void OdDbCircle::setCenter(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_center = value;
}

void OdDbCircle::setRadius(double value)
{
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(value > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_radius = value;
}

void OdDbCircle::setNormal(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_normal = value;
}

void OdDbCircle::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  f->wrDouble(m_thickness);
  f->wrPoint3d(m_center);
  f->wrDouble(m_radius);
  f->wrVector3d(m_normal);
}

// Reads the values in the order dwgOutFields writes them; the two must change together.
OdResult OdDbCircle::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_thickness = f->rdDouble();
  m_center = f->rdPoint3d();
  m_radius = f->rdDouble();
  m_normal = f->rdVector3d();
  return eOk;
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbCircle"));
  // Thickness and normal are left out at their defaults, so a new circle read back relies on the
  // member initializers for them.
  if (!(m_thickness == 0.0))
    f->wrDouble(39, m_thickness);
  f->wrPoint3d(10, m_center);
  f->wrDouble(40, m_radius);
  if (!(m_normal.isEqualTo(OdGeVector3d(0.0, 0.0, 1.0))))
    f->wrVector3d(210, m_normal);
}

bool OdDbCircle::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 39:
    m_thickness = f->rdDouble();
    return true;
  case 10:
    m_center = f->rdPoint3d();
    return true;
  case 40: {
    const double radius = f->rdDouble();
    // Data handed in by a program keeps the setter's rule; a file is read as it stands.
    if (f->filerType() == OdDbDxfFiler::kBagFiler && !(radius > 0.0))
      throw OdError(eInvalidInput);
    m_radius = radius;
    return true;
  }
  case 210:
    m_normal = f->rdVector3d();
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

OdResult OdDbCircle::getGeomExtents(OdGeExtents3d& ext) const
{
  const double r = m_radius;
  // Expects a unit normal. A circle facing up or down gets a flat box: center (0,0,0) and radius 2
  // give (-2,-2,0) to (2,2,0). A tilted one gets r along z too, which encloses it but may be
  // larger than needed.
  ext = OdGeExtents3d(OdGePoint3d(m_center.x - r, m_center.y - r, m_center.z - (std::fabs(m_normal.z) < 1.0 - 1e-12 ? r : 0.0)),
                      OdGePoint3d(m_center.x + r, m_center.y + r, m_center.z + (std::fabs(m_normal.z) < 1.0 - 1e-12 ? r : 0.0)));
  return eOk;
}

namespace {
// The axes of a circle's plane (the arbitrary-axis rule); false for a normal without length.
bool CircleAxes(const OdGeVector3d& normal, OdGeVector3d& x, OdGeVector3d& y)
{
  if (normal.isZeroLength())
    return false;
  OdGePoint3d origin;
  OdGeVector3d z;
  OdGeMatrix3d::planeToWorld(normal).getCoordSystem(origin, x, y, z);
  return true;
}
} // namespace

bool OdDbCircle::getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const
{
  // The parameter is the angle from the plane's x axis, 0 to 2 pi.
  OdDbCurveSpan s;
  s.arc = true;
  // On false the caller's spans and normal stay untouched, and OdDbCurve turns to getFunction
  // instead.
  if (!CircleAxes(m_normal, s.xAxis, s.yAxis) || !std::isfinite(m_radius))
    return false;
  s.center = m_center;
  s.radius = m_radius;
  // Parameter and angle run together: for radius 2, parameter pi/2 is a quarter of the span and
  // lies at distance pi from the start.
  s.startAngle = s.startParam = 0.0;
  s.endAngle = s.endParam = 2.0 * OdaPI;
  s.start = s.end = m_center + s.xAxis * m_radius;
  spans.assign(1, s);
  normal = m_normal;
  return true;
}
