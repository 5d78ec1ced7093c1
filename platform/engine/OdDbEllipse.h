#pragma once
// An ellipse or elliptical arc: center, major axis, ratio of the minor to the major axis, start and end parameters.
#include "OdDbCurve.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;
class OdDbEllipse : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDbEllipse);
  bool isPlanar() const override { return true; }
  // A whole ellipse (its parameters a full turn apart) is closed and periodic.
  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }
  OdDbEllipse();

  OdGePoint3d center() const { return m_center; }
  void setCenter(const OdGePoint3d& value);
  OdGeVector3d majorAxis() const { return m_majorAxis; }
  void setMajorAxis(const OdGeVector3d& value);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& value);
  double radiusRatio() const { return m_ratio; }
  void setRadiusRatio(double value);
  double startParam() const { return m_startParam; }
  void setStartParam(double value);
  double endParam() const { return m_endParam; }
  void setEndParam(double value);
  OdGeVector3d minorAxis() const;

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  OdResult getFunction(OdDbCurveFunction& function) const override;

private:
  OdGePoint3d m_center{0.0, 0.0, 0.0};
  OdGeVector3d m_majorAxis{1.0, 0.0, 0.0};
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_ratio{1.0};
  double m_startParam{0.0};
  double m_endParam{2.0 * OdaPI};
};

typedef OdSmartPtr<OdDbEllipse> OdDbEllipsePtr;
