/*
 * Declares a circle entity as a closed, periodic curve. Its own overrides file, transform and
 * bound the four stored values, while the curve queries are answered by OdDbCurve from the spans
 * it gets through getSpans.
 */
#pragma once
// A circle in the plane of its normal.
#include "OdDbCurve.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;
class OdDbCircle : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDbCircle);
  OdDbCircle();

  double thickness() const { return m_thickness; }
  void setThickness(double value);
  OdGePoint3d center() const { return m_center; }
  void setCenter(const OdGePoint3d& value);
  double radius() const { return m_radius; }
  // OdError(eInvalidInput) unless the value is above zero.
  void setRadius(double value);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  // False for a normal without length or a radius that is not finite.
  bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const override;

private:
  double m_thickness{0.0};
  OdGePoint3d m_center{0.0, 0.0, 0.0};
  double m_radius{1.0};
  // Stays in force when DXF data has no code 210.
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
};

typedef OdSmartPtr<OdDbCircle> OdDbCirclePtr;
