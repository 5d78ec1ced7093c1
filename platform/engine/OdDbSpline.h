#pragma once
// A NURBS curve: degree, knots, control points with weights, or fit points.
#include "OdDbCurve.h"
#include "OdGeNurbs.h"

#include <vector>

class OdDbSpline : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSpline);
  OdDbSpline();

  int degree() const { return m_degree; }
  bool isClosed() const override { return (m_flags & 1) != 0; }
  bool isPeriodic() const override { return (m_flags & 2) != 0; }
  bool isRational() const { return (m_flags & 4) != 0; }
  OdInt16 splineFlags() const { return m_flags; }
  // Control points with knots (and weights when rational: one per control point).
  // OdError(eInvalidInput) when the counts do not fit the degree.
  void setNurbsData(int degree, bool rational, bool closed, bool periodic,
                    const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
                    const std::vector<double>& weights);
  void setFitData(const std::vector<OdGePoint3d>& fitPoints, int degree, double fitTolerance);
  const std::vector<OdGePoint3d>& controlPoints() const { return m_ctrl; }
  const std::vector<OdGePoint3d>& fitPoints() const { return m_fit; }
  const std::vector<double>& knots() const { return m_knots; }
  const std::vector<double>& weights() const { return m_weights; }
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }
  int numFitPoints() const { return static_cast<int>(m_fit.size()); }
  OdGeVector3d normal() const { return m_normal; }
  // What shapes the curve through the fit points besides them: the tangents at its ends (of no
  // length where the drawing gives none) and whether it closes.
  OdGeNurbs::FitData fitData() const
  {
    OdGeNurbs::FitData data;
    if (m_hasStartTangent)
      data.startTangent = m_startTangent;
    if (m_hasEndTangent)
      data.endTangent = m_endTangent;
    data.closed = isClosed();
    return data;
  }
  // One control or fit point; eInvalidIndex outside the points. Setting a control point keeps
  // the knots and weights; setting a fit point keeps the fit data's degree and tolerance.
  OdResult getControlPointAt(int index, OdGePoint3d& point) const;
  OdResult setControlPointAt(int index, const OdGePoint3d& point);
  OdResult getFitPointAt(int index, OdGePoint3d& point) const;
  OdResult setFitPointAt(int index, const OdGePoint3d& point);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  OdResult getFunction(OdDbCurveFunction& function) const override;

private:
  OdGeVector3d m_normal{0, 0, 1};
  bool m_hasNormal = false;
  OdInt16 m_flags = 8;
  OdInt16 m_degree = 3;
  double m_knotTol = 1e-10;
  double m_ctrlTol = 1e-10;
  double m_fitTol = 1e-10;
  OdGeVector3d m_startTangent{0, 0, 0};
  OdGeVector3d m_endTangent{0, 0, 0};
  bool m_hasStartTangent = false;
  bool m_hasEndTangent = false;
  std::vector<double> m_knots;
  std::vector<double> m_weights;
  std::vector<OdGePoint3d> m_ctrl;
  std::vector<OdGePoint3d> m_fit;
};

typedef OdSmartPtr<OdDbSpline> OdDbSplinePtr;
