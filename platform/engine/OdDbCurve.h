#pragma once
// The base of the curves (lines, arcs, circles, ellipses, polylines, splines, rays), with the
// curve queries: parameters, points, distances along the curve, derivatives, closest points
// and the enclosed area, all in world coordinates.
//
// The queries are answered from the curve's spans (straight and circular pieces with their
// parameter ranges): lines, arcs, circles, light polylines and 2D and 3D polylines (not fitted
// ones) give theirs. A kind that gives no spans (ellipses, splines, fitted polylines, rays,
// construction lines) answers eNotImplementedYet to every query that needs them, never a
// made-up value.
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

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
  // (a line without ends, an arc's whole circle).
  virtual OdResult getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& closest, bool extend = false) const;
  // The curve's point that looks closest to the given one seen along the direction.
  virtual OdResult getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction,
                                     OdGePoint3d& closest, bool extend = false) const;
  // The area the curve encloses, an open curve closed by the chord from its end to its start.
  virtual OdResult getArea(double& area) const;

  // The curve's spans in parameter order, with the normal of the plane they lie in; false
  // for a kind that is not made of them.
  virtual bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const;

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
