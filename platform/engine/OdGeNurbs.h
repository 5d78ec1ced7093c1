#pragma once
// A NURBS curve to evaluate: degree, knots, control points and weights. Its parameter runs over
// the knots from the degree's one to the control points' count (the knot range); points and the
// first two derivatives come from the derivatives of the B-spline basis, divided by the weight
// function as a rational curve asks.
//
// The same choice of curve serves drawing a spline and asking it questions (drawnPoints and
// drawnCurve): its NURBS when the data make one, else the cubic through its fit points (for a
// degree from 2 to kMaxDegree), else the polyline through its fit points (two at least), else
// the polyline through its control points.
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <vector>

// What shapes a curve through fit points besides them (see OdGeNurbs::setThrough).
struct OdGeNurbsFitData
{
  OdGeVector3d startTangent{0, 0, 0};
  OdGeVector3d endTangent{0, 0, 0};
  bool closed = false;
};

class OdGeNurbs
{
public:
  // The highest degree evaluated; a spline of a higher one is drawn through its points.
  static constexpr int kMaxDegree = 11;

  // The curve of the data; false, the curve left empty, when they make none: a degree outside
  // 1..kMaxDegree, fewer control points than the degree and one, a knot count other than the
  // control points' and the degree's and one, knots that go down or are not finite, a control
  // point that is not finite, or an empty knot range. Weights that are not as many as the
  // control points or not all positive and finite are dropped (the curve is then not rational).
  bool set(int degree, const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
           const std::vector<double>& weights);
  // The polyline through the points as a curve of degree 1 whose parameter is the length along
  // it; false, the curve left empty, for points that are not finite or lie all in one.
  bool setPolyline(const std::vector<OdGePoint3d>& points);
  // The cubic through the points, each at the parameter of its length along the chords, that
  // leaves the first point along startTangent and reaches the last along endTangent. A
  // tangent of no length is estimated: for a closed curve (closed, or its last point its first)
  // both from the points on either side of the seam, else from the parabola through the three
  // points at that end. Closed, the curve returns to its first point. Points that repeat the one
  // before are passed over. False, the curve left empty, for points that are not finite, fewer
  // than two distinct ones, or chords too long to add up.
  bool setThrough(const std::vector<OdGePoint3d>& points, const OdGeVector3d& startTangent,
                  const OdGeVector3d& endTangent, bool closed = false);

  bool isEmpty() const { return m_ctrl.empty(); }
  int degree() const { return m_degree; }
  double startParam() const { return m_knots[std::size_t(m_degree)]; }
  double endParam() const { return m_knots[m_ctrl.size()]; }
  const std::vector<OdGePoint3d>& controlPoints() const { return m_ctrl; }
  // The distinct knots strictly inside the range, where the curve may bend sharply.
  std::vector<double> innerKnots() const;

  // The point and, when asked, the first and second derivative at a parameter, which is brought
  // into the range first. Not for an empty curve.
  void evaluate(double u, OdGePoint3d* point, OdGeVector3d* first = nullptr, OdGeVector3d* second = nullptr) const;
  OdGePoint3d pointAt(double u) const;

  // The curve a spline's data is drawn as (see above); false when they make none.
  // The fit data's tangents and closing are those of setThrough.
  using FitData = OdGeNurbsFitData;
  static bool drawnCurve(int degree, const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
                         const std::vector<double>& weights, const std::vector<OdGePoint3d>& fitPoints,
                         OdGeNurbs& curve, const FitData& fit = FitData());
  // The points a spline's data is drawn through: its curve (see above) sampled evenly over its
  // parameter range (eight samples a control point, 16 to 2048), else the finite fit points (two
  // at least), else the finite control points.
  static std::vector<OdGePoint3d> drawnPoints(int degree, const std::vector<OdGePoint3d>& controlPoints,
                                              const std::vector<double>& knots, const std::vector<double>& weights,
                                              const std::vector<OdGePoint3d>& fitPoints, const FitData& fit = FitData());

private:
  int span(double u) const;

  int m_degree = 0;
  std::vector<double> m_knots;
  std::vector<OdGePoint3d> m_ctrl;
  std::vector<double> m_weights; // empty: all 1
};
