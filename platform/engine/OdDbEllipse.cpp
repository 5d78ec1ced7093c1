/*
 * Stores an ellipse or elliptical arc as a center, a major axis vector, a normal, a ratio and two
 * angle parameters, and turns them into file fields, extents and a curve function. The minor axis
 * is not stored: minorAxis derives it from the other fields, and getGeomExtents and getFunction
 * both build their points with it. Where the curve begins and ends comes from OdGeArcSpan, not
 * from the raw parameters, so closure, extents and evaluation agree on the sweep.
 */
#include "OdDbEllipse.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeArcSpan.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve, "ELLIPSE")

OdDbEllipse::OdDbEllipse() = default;

void OdDbEllipse::setCenter(const OdGePoint3d& value)
{
  // Comes before the assignment in each setter, so a failing check leaves the old value in place.
  assertWriteEnabled();
  m_center = value;
}

void OdDbEllipse::setMajorAxis(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_majorAxis = value;
}

void OdDbEllipse::setNormal(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_normal = value;
}

void OdDbEllipse::setRadiusRatio(double value)
{
  // Written as a negated test so that NaN is refused along with zero and negative values. There is
  // no upper limit: a ratio above 1 is accepted.
  if (!(value > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_ratio = value;
}

void OdDbEllipse::setStartParam(double value)
{
  assertWriteEnabled();
  m_startParam = value;
}

void OdDbEllipse::setEndParam(double value)
{
  assertWriteEnabled();
  m_endParam = value;
}

void OdDbEllipse::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbCurve::dwgOutFields(f);
  f->wrPoint3d(m_center);
  f->wrVector3d(m_majorAxis);
  f->wrVector3d(m_normal);
  f->wrDouble(m_ratio);
  f->wrDouble(m_startParam);
  f->wrDouble(m_endParam);
}

// Reads in exactly the order dwgOutFields writes; the fields carry no tags, so a change to one
// method must be matched in the other.
OdResult OdDbEllipse::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_center = f->rdPoint3d();
  m_majorAxis = f->rdVector3d();
  m_normal = f->rdVector3d();
  m_ratio = f->rdDouble();
  m_startParam = f->rdDouble();
  m_endParam = f->rdDouble();
  return eOk;
}

void OdDbEllipse::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbEllipse"));
  f->wrPoint3d(10, m_center);
  f->wrVector3d(11, m_majorAxis);
  // The normal is left out when it is the Z axis, which is also the member's initial value, so a
  // new ellipse read without group 210 still gets it.
  if (!(m_normal.isEqualTo(OdGeVector3d(0.0, 0.0, 1.0))))
    f->wrVector3d(210, m_normal);
  f->wrDouble(40, m_ratio);
  f->wrDouble(41, m_startParam);
  f->wrDouble(42, m_endParam);
}

bool OdDbEllipse::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_center = f->rdPoint3d();
    return true;
  case 11:
    m_majorAxis = f->rdVector3d();
    return true;
  case 210:
    m_normal = f->rdVector3d();
    return true;
  case 40:
    m_ratio = f->rdDouble();
    return true;
  case 41:
    m_startParam = f->rdDouble();
    return true;
  case 42:
    m_endParam = f->rdDouble();
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

OdResult OdDbEllipse::getGeomExtents(OdGeExtents3d& ext) const
{
  const OdGeVector3d b = minorAxis();
  const OdGeArcSpan span(m_startParam, m_endParam, true);
  const double p0 = span.start(), p1 = span.end();
  ext = OdGeExtents3d();
  const int n = 64;
  for (int i = 0; i <= n; ++i)
  {
    // Gives 65 evenly spaced points, both ends included. For a whole turn from 0 the step is 2 pi
    // / 64, about 5.6 degrees, and i = 16 falls on the quarter turn.
    const double t = p0 + (p1 - p0) * i / n;
    const double ct = std::cos(t), st = std::sin(t);
    ext.addPoint(OdGePoint3d(m_center.x + m_majorAxis.x * ct + b.x * st, m_center.y + m_majorAxis.y * ct + b.y * st,
                             m_center.z + m_majorAxis.z * ct + b.z * st));
  }
  return eOk;
}

OdGeVector3d OdDbEllipse::minorAxis() const
{
  // the unit normal x major, scaled by the ratio
  OdGeVector3d n = m_normal.normal(), a = m_majorAxis;
  // With normal (0,0,1), major axis (2,0,0) and ratio 0.5 the cross product is (0,2,0) and the
  // result (0,1,0).
  OdGeVector3d m(n.y * a.z - n.z * a.y, n.z * a.x - n.x * a.z, n.x * a.y - n.y * a.x);
  return OdGeVector3d(m.x * m_ratio, m.y * m_ratio, m.z * m_ratio);
}

bool OdDbEllipse::isClosed() const
{
  // As the ellipse is drawn: an end equal to the start is the whole turn.
  const OdGeArcSpan span(m_startParam, m_endParam, true);
  // The small allowance keeps a full turn closed when rounding leaves its sweep just under 2 pi.
  return span.sweep() >= 2.0 * OdaPI - 1e-10;
}

OdResult OdDbEllipse::getFunction(OdDbCurveFunction& function) const
{
  // The angle parameter t: center + cos t major + sin t minor, from the start round to the end.
  const OdGeVector3d major = m_majorAxis, minor = minorAxis();
  const auto finite = [](const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  // Finiteness is tested as well as length because comparisons with NaN are false. The caller's
  // function is still untouched here, so a failure leaves it as it was.
  if (!finite(m_center.asVector()) || !finite(major) || !finite(m_normal) || !std::isfinite(m_ratio) ||
      !std::isfinite(m_startParam) || !std::isfinite(m_endParam) || !finite(minor) || major.isZeroLength() || minor.isZeroLength())
    return eDegenerateGeometry;
  const OdGeArcSpan span(m_startParam, m_endParam, true);
  function = OdDbCurveFunction();
  function.startParam = span.start();
  function.endParam = span.end();
  function.period = 2.0 * OdaPI;
  function.normal = major.crossProduct(minor).normal();
  const OdGePoint3d center = m_center;
  // Captures copies, so the function stays usable after the ellipse changes or is gone. Each
  // output pointer may be null. For a default ellipse at t = 0 the results are (1,0,0), (0,1,0)
  // and (-1,0,0).
  function.evaluate = [center, major, minor](double t, OdGePoint3d* point, OdGeVector3d* first, OdGeVector3d* second) {
    const double c = std::cos(t), s = std::sin(t);
    if (point)
      *point = center + major * c + minor * s;
    if (first)
      *first = minor * c - major * s;
    if (second)
      *second = -(major * c + minor * s);
  };
  return eOk;
}
