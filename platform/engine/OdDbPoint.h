/*
 * Declares the point entity, whose setters and filing methods work on the four private fields at
 * the end of the class.
 */
#pragma once
// A point.
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

// A forward declaration is enough because transformBy takes the matrix by reference.
class OdGeMatrix3d;
class OdDbPoint : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPoint);
  OdDbPoint();

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& value);
  double thickness() const { return m_thickness; }
  void setThickness(double value);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& value);
  double ecsRotation() const { return m_ecsRotation; }
  void setEcsRotation(double value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

private:
  // These starting values also stand for DXF groups that are absent: zero thickness, a normal
  // along Z and zero rotation are the values dxfOutFields leaves out.
  OdGePoint3d m_position{0.0, 0.0, 0.0};
  double m_thickness{0.0};
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  // Radians; only the DXF group is in degrees.
  double m_ecsRotation{0.0};
};

typedef OdSmartPtr<OdDbPoint> OdDbPointPtr;
