/*
 * Holds the data of one 2D polyline vertex, which the getters return by value and the setters
 * change after a write check. The filer overrides save and load the same six members.
 */
#pragma once
// A vertex of a 2D polyline (its position in the polyline's plane, widths and bulge).
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdGeMatrix3d;
class OdDb2dVertex : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDb2dVertex);
  OdDb2dVertex();

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& value);
  double startWidth() const { return m_startWidth; }
  void setStartWidth(double value);
  double endWidth() const { return m_endWidth; }
  void setEndWidth(double value);
  double bulge() const { return m_bulge; }
  void setBulge(double value);
  OdInt16 vertexFlags() const { return m_flags; }
  void setVertexFlags(OdInt16 value);
  double tangent() const { return m_tangent; }
  void setTangent(double value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

private:
  OdGePoint3d m_position{0.0, 0.0, 0.0};
  double m_startWidth{0.0};
  double m_endWidth{0.0};
  double m_bulge{0.0};
  // Bits 1, 8 and 16 give the vertex type; the other bits are kept when the type changes.
  OdInt16 m_flags{0};
  // In radians; DXF group 50 carries degrees, so a quarter turn is written as 90.
  double m_tangent{0.0};
};

typedef OdSmartPtr<OdDb2dVertex> OdDb2dVertexPtr;
