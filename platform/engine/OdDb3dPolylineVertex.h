#pragma once
// A vertex of a 3D polyline.
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;
class OdDb3dPolylineVertex : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);
  OdDb3dPolylineVertex();

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& value);
  OdInt16 vertexFlags() const { return m_flags; }
  void setVertexFlags(OdInt16 value);
  OdString dxfRecordName() const override { return OdString(u"VERTEX"); }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

private:
  OdGePoint3d m_position{0.0, 0.0, 0.0};
  OdInt16 m_flags{32};
};

typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
