#pragma once
// A 2D polyline: VERTEX objects in its plane, at its elevation.
#include "OdDbCurve.h"
#include "OdDbDatabase.h"
#include "OdDb2dVertex.h"

#include <vector>

class OdDb2dPolyline : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDb2dPolyline);
  OdDb2dPolyline();

  // Appends a vertex (to the polyline's database; the polyline must be in one).
  OdDbObjectId appendVertex(OdDb2dVertex* vertex);
  const std::vector<OdDbObjectId>& vertexIds() const { return m_vertices; }
  // The vertices' positions in order (erased ones left out).
  std::vector<OdGePoint3d> vertexPositions() const;
  bool isClosed() const { return (m_flags & 1) != 0; }
  void makeClosed() { setPolyFlags(static_cast<OdInt16>(m_flags | 1)); }
  void makeOpen() { setPolyFlags(static_cast<OdInt16>(m_flags & ~1)); }
  OdInt16 polyFlags() const { return m_flags; }
  void setPolyFlags(OdInt16 flags);
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  double thickness() const { return m_thickness; }
  void setThickness(double thickness);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& normal);
  double defaultStartWidth() const { return m_startWidth; }
  double defaultEndWidth() const { return m_endWidth; }
  void setDefaultWidths(double startWidth, double endWidth);

  void subEntityIds(std::vector<OdDbObjectId>& ids) const override;
  bool appendSubEntityId(const OdDbObjectId& id) override;
  bool setSeqEndId(const OdDbObjectId& id) override;
  void subErase(bool erasing) override;

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

private:
  std::vector<OdDbObjectId> m_vertices;
  OdDbObjectId m_seqEnd;
  OdInt16 m_flags = 0;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal{0, 0, 1};
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  OdInt16 m_curveType = 0;
};

typedef OdSmartPtr<OdDb2dPolyline> OdDb2dPolylinePtr;
