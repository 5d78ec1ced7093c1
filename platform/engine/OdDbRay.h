/*
 * Declares a curve that starts at a base point and runs on without an end. Point and direction sit
 * together in m_fields, which also files them.
 */
#pragma once
// A half line from a point.
#include "OdDbCurve.h"
#include "OdDbUnboundedLineFields.h"
#include "OdGePoint2d.h"

class OdGeMatrix3d;
class OdDbRay : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDbRay);
  bool isPlanar() const override { return true; }
  OdDbRay();

  OdGePoint3d basePoint() const { return m_fields.base; }
  void setBasePoint(const OdGePoint3d& value);
  OdGeVector3d unitDir() const { return m_fields.dir; }
  // The vector is stored as given, so its length sets the parameter scale in getFunction.
  void setUnitDir(const OdGeVector3d& value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  // Returns eInvalidExtents and leaves the argument untouched.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  OdResult getFunction(OdDbCurveFunction& function) const override;

private:
  OdDbUnboundedLineFields m_fields;
};

typedef OdSmartPtr<OdDbRay> OdDbRayPtr;
