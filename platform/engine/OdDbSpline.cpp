/*
 * Stores a spline as knots, weights, control points and fit points, carries it through the DWG and
 * DXF filers, and gives its box and its evaluator. The setters check their input before they ask
 * for write access, so refused data leaves the spline as it was. getGeomExtents() and
 * getFunction() both turn to OdGeNurbs::drawnCurve() to get a curve from the stored data; the
 * first does so when there are no control points.
 */
#include "OdDbSpline.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdGeNurbs.h"

#include <algorithm>
#include <memory>

ODDB_DXF_DEFINE_MEMBERS(OdDbSpline, OdDbCurve, "SPLINE")

OdDbSpline::OdDbSpline() = default;

void OdDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                              const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
                              const std::vector<double>& weights)
{
  // The knot count must be control points + degree + 1: a cubic with 4 control points needs 4 + 3
  // + 1 = 8 knots. Weights are counted for a rational curve; otherwise they are ignored here and
  // dropped below.
  if (degree < 1 || controlPoints.size() < static_cast<size_t>(degree) + 1 ||
      knots.size() != controlPoints.size() + static_cast<size_t>(degree) + 1 ||
      (rational && weights.size() != controlPoints.size()))
    throw OdError(eInvalidInput);
  // Knots may repeat but not fall: 0, 0, 0, 0, 1, 1, 1, 1 passes, and 0, 1, 0.5 is refused.
  for (size_t i = 1; i < knots.size(); ++i)
    if (knots[i] < knots[i - 1])
      throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_degree = static_cast<OdInt16>(degree);
  // The bits are those isClosed(), isPeriodic() and isRational() test; 8 is set whatever the
  // arguments. A closed rational curve gets 8 + 1 + 4 = 13.
  m_flags = static_cast<OdInt16>(8 | (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0));
  m_ctrl = controlPoints;
  m_knots = knots;
  m_weights = rational ? weights : std::vector<double>();
  // Fit points of the former shape would otherwise be filed beside the new control points.
  m_fit.clear();
}

// Replaces the fit points, degree and fit tolerance. The end tangents and the closed flag stay as
// they were, and fitData() still hands them on with the new points.
void OdDbSpline::setFitData(const std::vector<OdGePoint3d>& fitPoints, int degree, double fitTolerance)
{
  if (fitPoints.size() < 2 || degree < 1)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fit = fitPoints;
  m_degree = static_cast<OdInt16>(degree);
  m_fitTol = fitTolerance;
}

OdResult OdDbSpline::getControlPointAt(int index, OdGePoint3d& point) const
{
  if (index < 0 || index >= numControlPoints())
    return eInvalidIndex;
  point = m_ctrl[static_cast<size_t>(index)];
  return eOk;
}

OdResult OdDbSpline::setControlPointAt(int index, const OdGePoint3d& point)
{
  // A bad index is answered before write access is asked for, so that call changes nothing.
  if (index < 0 || index >= numControlPoints())
    return eInvalidIndex;
  assertWriteEnabled();
  m_ctrl[static_cast<size_t>(index)] = point;
  return eOk;
}

OdResult OdDbSpline::getFitPointAt(int index, OdGePoint3d& point) const
{
  if (index < 0 || index >= numFitPoints())
    return eInvalidIndex;
  point = m_fit[static_cast<size_t>(index)];
  return eOk;
}

OdResult OdDbSpline::setFitPointAt(int index, const OdGePoint3d& point)
{
  if (index < 0 || index >= numFitPoints())
    return eInvalidIndex;
  assertWriteEnabled();
  m_fit[static_cast<size_t>(index)] = point;
  return eOk;
}

void OdDbSpline::dwgOutFields(OdDbDwgFiler* f) const
{
  // The order and types here are the record's layout, with no tags to tell fields apart:
  // dwgInFields() must read the same sequence. Each array follows its own count.
  OdDbCurve::dwgOutFields(f);
  f->wrVector3d(m_normal);
  f->wrBool(m_hasNormal);
  f->wrInt16(m_flags);
  f->wrInt16(m_degree);
  f->wrDouble(m_knotTol);
  f->wrDouble(m_ctrlTol);
  f->wrDouble(m_fitTol);
  f->wrVector3d(m_startTangent);
  f->wrVector3d(m_endTangent);
  f->wrBool(m_hasStartTangent);
  f->wrBool(m_hasEndTangent);
  f->wrInt32(static_cast<OdInt32>(m_knots.size()));
  for (double k : m_knots)
    f->wrDouble(k);
  f->wrInt32(static_cast<OdInt32>(m_weights.size()));
  for (double w : m_weights)
    f->wrDouble(w);
  f->wrInt32(static_cast<OdInt32>(m_ctrl.size()));
  for (const OdGePoint3d& p : m_ctrl)
    f->wrPoint3d(p);
  f->wrInt32(static_cast<OdInt32>(m_fit.size()));
  for (const OdGePoint3d& p : m_fit)
    f->wrPoint3d(p);
}

OdResult OdDbSpline::dwgInFields(OdDbDwgFiler* f)
{
  OdDbCurve::dwgInFields(f);
  m_normal = f->rdVector3d();
  m_hasNormal = f->rdBool();
  m_flags = f->rdInt16();
  m_degree = f->rdInt16();
  m_knotTol = f->rdDouble();
  m_ctrlTol = f->rdDouble();
  m_fitTol = f->rdDouble();
  m_startTangent = f->rdVector3d();
  m_endTangent = f->rdVector3d();
  m_hasStartTangent = f->rdBool();
  m_hasEndTangent = f->rdBool();
  auto count = [&]() {
    OdInt32 n = f->rdInt32();
    // A negative count has to be stopped before the cast, which would turn -1 into the largest
    // size_t and pass it to resize().
    if (n < 0)
      throw OdError(eDwgObjectImproperlyRead);
    return static_cast<size_t>(n);
  };
  // Resizing and then assigning replaces what the object held before, whereas dxfInField()
  // appends.
  m_knots.resize(count());
  for (double& k : m_knots)
    k = f->rdDouble();
  m_weights.resize(count());
  for (double& w : m_weights)
    w = f->rdDouble();
  m_ctrl.resize(count());
  for (OdGePoint3d& p : m_ctrl)
    p = f->rdPoint3d();
  m_fit.resize(count());
  for (OdGePoint3d& p : m_fit)
    p = f->rdPoint3d();
  return eOk;
}

void OdDbSpline::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbCurve::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbSpline"));
  // The normal is left out when it is the default Z axis and was not given. One that was read as
  // (0, 0, 1) set m_hasNormal and is written again.
  if (m_hasNormal || !m_normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, m_normal);
  f->wrInt16(70, m_flags);
  f->wrInt16(71, m_degree);
  f->wrInt16(72, static_cast<OdInt16>(m_knots.size()));
  f->wrInt16(73, static_cast<OdInt16>(m_ctrl.size()));
  f->wrInt16(74, static_cast<OdInt16>(m_fit.size()));
  f->wrDouble(42, m_knotTol);
  f->wrDouble(43, m_ctrlTol);
  if (!m_fit.empty())
    f->wrDouble(44, m_fitTol);
  if (m_hasStartTangent)
    f->wrVector3d(12, m_startTangent);
  if (m_hasEndTangent)
    f->wrVector3d(13, m_endTangent);
  // The values of an array share one code, so their order in the file is what ties a weight to its
  // control point.
  for (double k : m_knots)
    f->wrDouble(40, k);
  for (double w : m_weights)
    f->wrDouble(41, w);
  for (const OdGePoint3d& p : m_ctrl)
    f->wrPoint3d(10, p);
  for (const OdGePoint3d& p : m_fit)
    f->wrPoint3d(11, p);
}

bool OdDbSpline::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 210:
    m_normal = f->rdVector3d();
    m_hasNormal = true;
    return true;
  case 70:
    m_flags = f->rdInt16();
    return true;
  case 71:
    m_degree = f->rdInt16();
    return true;
  case 72:
  case 73:
  case 74:
    return true;  // the counts follow from the values
  case 42:
    m_knotTol = f->rdDouble();
    return true;
  case 43:
    m_ctrlTol = f->rdDouble();
    return true;
  case 44:
    m_fitTol = f->rdDouble();
    return true;
  case 12:
    m_startTangent = f->rdVector3d();
    m_hasStartTangent = true;
    return true;
  case 13:
    m_endTangent = f->rdVector3d();
    m_hasEndTangent = true;
    return true;
  case 40:
    // Knots, weights and points come one per tag and are appended in file order, so the arrays
    // must be empty when reading starts.
    m_knots.push_back(f->rdDouble());
    return true;
  case 41:
    m_weights.push_back(f->rdDouble());
    return true;
  case 10:
    m_ctrl.push_back(f->rdPoint3d());
    return true;
  case 11:
    m_fit.push_back(f->rdPoint3d());
    return true;
  default:
    return OdDbCurve::dxfInField(f, code);
  }
}

OdResult OdDbSpline::getGeomExtents(OdGeExtents3d& ext) const
{
  // The curve lies inside the hull of its control points (those of the curve drawn through the
  // fit points where it has none of its own).
  ext = OdGeExtents3d();
  OdGeNurbs drawn;
  // The result is not needed here: when no curve comes out, drawn stays empty and the fit points
  // themselves are boxed below. A box taken from control points can be larger than the curve.
  if (m_ctrl.empty())
    OdGeNurbs::drawnCurve(m_degree, m_ctrl, m_knots, m_weights, m_fit, drawn, fitData());
  for (const OdGePoint3d& p : m_ctrl.empty() ? (drawn.isEmpty() ? m_fit : drawn.controlPoints()) : m_ctrl)
    ext.addPoint(p);
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

namespace {

// The normal of the plane the points lie in (one across the line for points on a line); zero
// length when they lie in none, or all in one point.
OdGeVector3d PlaneOf(const std::vector<OdGePoint3d>& points)
{
  // The list must not be empty. The point farthest from the first gives the axis, the longest base
  // the points offer from there for the cross products below.
  const OdGePoint3d& first = points.front();
  OdGeVector3d axis(0, 0, 0);
  for (const OdGePoint3d& p : points)
    if ((p - first).lengthSqrd() > axis.lengthSqrd())
      axis = p - first;
  const double size = axis.length();
  if (!(size > 0.0))
    return OdGeVector3d(0, 0, 0);
  OdGeVector3d across(0, 0, 0);
  for (const OdGePoint3d& p : points) {
    const OdGeVector3d c = axis.crossProduct(p - first);
    if (c.lengthSqrd() > across.lengthSqrd())
      across = c;
  }
  // The tolerance grows with the size of the curve but not below equalPoint(): a size of 500 gives
  // 500 times that value, a size of 0.2 gives the value itself.
  const double tolerance = OdGeContext::gTol.equalPoint() * std::max(1.0, size);
  // The cross product's length is the axis length times the distance from the axis: with axis (10,
  // 0, 0) and an offset of (4, 3, 0) it is 30, or 10 times 3. Multiplying the tolerance by size
  // therefore compares plain distances.
  if (across.length() <= tolerance * size)
    return axis.perpVector();
  const OdGeVector3d normal = across.normal();
  // The widest cross product fixed the plane; one point farther from it than the tolerance makes
  // the curve non-planar.
  for (const OdGePoint3d& p : points)
    if (std::fabs((p - first).dotProduct(normal)) > tolerance)
      return OdGeVector3d(0, 0, 0);
  return normal;
}

} // namespace

OdResult OdDbSpline::getFunction(OdDbCurveFunction& function) const
{
  // The curve drawn: the NURBS over its knot range, else the polyline through the fit points
  // (or the control points), parameter the length along it.
  auto curve = std::make_shared<OdGeNurbs>();
  if (!OdGeNurbs::drawnCurve(m_degree, m_ctrl, m_knots, m_weights, m_fit, *curve, fitData()))
    return eDegenerateGeometry;
  // Starting from a fresh value keeps fields of an earlier use of the caller's object from
  // lingering.
  function = OdDbCurveFunction();
  function.startParam = curve->startParam();
  function.endParam = curve->endParam();
  function.breaks = curve->innerKnots();
  // The curve lies in the plane of its control points.
  function.normal = PlaneOf(curve->controlPoints());
  // The lambda shares ownership of the curve, so the function and its copies can still be
  // evaluated after this method has returned.
  function.evaluate = [curve](double t, OdGePoint3d* point, OdGeVector3d* first, OdGeVector3d* second) {
    curve->evaluate(t, point, first, second);
  };
  return eOk;
}
