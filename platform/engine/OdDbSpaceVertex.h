#pragma once
// A vertex anywhere in space, of a 3D polyline or of a mesh (or a mesh's face record): its
// position and flags, filed after the AcDbVertex marker and the marker of its kind.
#include "OdDbEntity.h"
#include "OdGePoint3d.h"

class OdGeMatrix3d;

class OdDbSpaceVertex : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSpaceVertex);
  explicit OdDbSpaceVertex(OdInt16 flags = 0) : m_flags(flags) {}

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& value);
  OdInt16 vertexFlags() const { return m_flags; }
  void setVertexFlags(OdInt16 value);
  OdString dxfRecordName() const override { return OdString(u"VERTEX"); }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

protected:
  // The subclass marker the kind of vertex writes after AcDbVertex.
  virtual const char16_t* subclassMarker() const = 0;

  OdGePoint3d m_position{0.0, 0.0, 0.0};
  OdInt16 m_flags;
};
