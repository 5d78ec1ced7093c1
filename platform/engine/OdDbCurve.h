#pragma once
// The base of the curves (lines, arcs, circles, ellipses, polylines, splines, rays), with the
// curve queries: parameters, points, distances along the curve, derivatives, closest points
// and the enclosed area, all in world coordinates.
//
// Lines, arcs, circles, light polylines and 2D and 3D polylines answer from their spans
// (straight and circular pieces with their parameter ranges), in closed form. Ellipses, splines,
// rays and construction lines answer from their function (a point and its derivatives at a
// parameter): lengths by adaptive numerical integration, closest points by sampling, then
// Newton's method kept within a bracket, every loop of a bounded count. A kind that gives
// neither answers eNotImplementedYet, a curve of degenerate data (axes without length, a spline
// without control points, values that are not numbers) eDegenerateGeometry, an unbounded
// curve's missing end eNotApplicable: never a made-up value.
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <functional>
#include <vector>

// One piece of a curve: a straight segment from start to end, or a circular arc
// center + radius (cos a xAxis + sin a yAxis) for the angle a running from startAngle to
// endAngle (either way round). The curve's parameter runs linearly from startParam to endParam
// over the piece.
struct OdDbCurveSpan
{
  bool arc = false;
  OdGePoint3d start, end;
  OdGePoint3d center;
  OdGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0};
  double radius = 0.0;
  double startAngle = 0.0, endAngle = 0.0;
  double startParam = 0.0, endParam = 0.0;
};

// A curve as a function of its parameter, for the kinds not made of spans.
struct OdDbCurveFunction
{
  // The parameter range; an unbounded end is infinite (a ray's end, a construction line's two).
  double startParam = 0.0, endParam = 0.0;
  // A straight line, origin + direction * parameter, answered in closed form (evaluate unused).
  bool straight = false;
  OdGePoint3d origin;
  OdGeVector3d direction;
  // The period of a curve that goes round (an ellipse's whole turn), 0 for none: taken as going
  // on past its ends, the curve is the whole period from startParam.
  double period = 0.0;
  // The normal of the plane the curve lies in; zero length when it lies in none.
  OdGeVector3d normal;
  // Parameters inside the range where the curve may bend sharply (a spline's knots), ascending.
  std::vector<double> breaks;
  // The point and, where a pointer is given, the first and second derivative at a parameter of
  // the range (of the period, for a curve that goes round).
  std::function<void(double, OdGePoint3d*, OdGeVector3d*, OdGeVector3d*)> evaluate;
};

class OdDbCurve : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbCurve);

  virtual bool isClosed() const;
  virtual bool isPeriodic() const;
  virtual bool isPlanar() const;

  virtual OdResult getStartParam(double& param) const;
  virtual OdResult getEndParam(double& param) const;
  virtual OdResult getStartPoint(OdGePoint3d& point) const;
  virtual OdResult getEndPoint(OdGePoint3d& point) const;
  virtual OdResult getPointAtParam(double param, OdGePoint3d& point) const;
  // ePointNotOnEntity when the point is not on the curve.
  virtual OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const;
  virtual OdResult getDistAtParam(double param, double& dist) const;
  virtual OdResult getParamAtDist(double dist, double& param) const;
  virtual OdResult getDistAtPoint(const OdGePoint3d& point, double& dist) const;
  virtual OdResult getPointAtDist(double dist, OdGePoint3d& point) const;
  virtual OdResult getFirstDeriv(double param, OdGeVector3d& deriv) const;
  virtual OdResult getSecondDeriv(double param, OdGeVector3d& deriv) const;
  // The curve's point closest to the given one; extend: the curve's ends are taken as going on
  // (a line without ends, an arc's whole circle, an elliptical arc's whole ellipse; a spline
  // does not go on).
  virtual OdResult getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& closest, bool extend = false) const;
  // The curve's point that looks closest to the given one seen along the direction.
  virtual OdResult getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction,
                                     OdGePoint3d& closest, bool extend = false) const;
  // The area the curve encloses, an open curve closed by the chord from its end to its start.
  virtual OdResult getArea(double& area) const;

  // The curve's spans in parameter order, with the normal of the plane they lie in; false
  // for a kind that is not made of them.
  virtual bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const;
  // The curve's function, for a kind not made of spans: eOk; eDegenerateGeometry for data that
  // make no curve; eNotImplementedYet for a kind that has none.
  virtual OdResult getFunction(OdDbCurveFunction& function) const;

protected:
  OdDbCurve();

  // The spans of a polyline in a plane: the vertices (x, y at the elevation, in the plane of
  // the normal), each segment straight, or an arc by the bulge of its first vertex (the
  // tangent of a quarter of its included angle, negative clockwise); vertex i at parameter i.
  // False without vertices or with a normal without length.
  static bool planarPolylineSpans(const std::vector<OdGePoint2d>& points, const std::vector<double>& bulges,
                                  bool closed, double elevation, const OdGeVector3d& normal,
                                  std::vector<OdDbCurveSpan>& spans);
};

typedef OdSmartPtr<OdDbCurve> OdDbCurvePtr;
