/*
 * Declares a line as a curve made of two points, a thickness and a normal. The getters return
 * copies, so a change has to go through the setters, which require the object to be open for
 * write.
 */
#pragma once
// A straight segment between two points.
#include "OdDbCurve.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;
class OdDbLine : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLine);
  OdDbLine();

  double thickness() const { return m_thickness; }
  void setThickness(double value);
  OdGePoint3d startPoint() const { return m_start; }
  void setStartPoint(const OdGePoint3d& value);
  OdGePoint3d endPoint() const { return m_end; }
  void setEndPoint(const OdGePoint3d& value);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const override;

private:
  // This default and that of the normal are the values the DXF writer omits; changing either here
  // would alter how files without those codes are read.
  double m_thickness{0.0};
  OdGePoint3d m_start{0.0, 0.0, 0.0};
  OdGePoint3d m_end{0.0, 0.0, 0.0};
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
};

typedef OdSmartPtr<OdDbLine> OdDbLinePtr;
