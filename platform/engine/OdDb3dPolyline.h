#pragma once
// A 3D polyline: VERTEX objects anywhere in space.
#include "OdDbCurve.h"
#include "OdDbDatabase.h"
#include "OdDbPolylineFields.h"
#include "OdDb3dPolylineVertex.h"

#include <vector>

class OdGeMatrix3d;
class OdDb3dPolyline : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolyline);
  OdDb3dPolyline();
  OdString dxfRecordName() const override { return OdString(u"POLYLINE"); }
  // Appends a vertex (to the polyline's database; the polyline must be in one).
  OdDbObjectId appendVertex(OdDb3dPolylineVertex* vertex);
  const std::vector<OdDbObjectId>& vertexIds() const { return m_fields.vertices; }
  // The vertices' positions in order (erased ones left out).
  std::vector<OdGePoint3d> vertexPositions() const;
  bool isClosed() const override { return (m_fields.flags & 1) != 0; }
  void makeClosed() { setPolyFlags(static_cast<OdInt16>(m_fields.flags | 1)); }
  void makeOpen() { setPolyFlags(static_cast<OdInt16>(m_fields.flags & ~1)); }
  OdInt16 polyFlags() const { return m_fields.flags; }
  void setPolyFlags(OdInt16 flags);


  void subEntityIds(std::vector<OdDbObjectId>& ids) const override;
  bool appendSubEntityId(const OdDbObjectId& id) override;
  bool setSeqEndId(const OdDbObjectId& id) override;
  // For a copy made outside any drawing (clone): forgets the vertices of the entity it was copied
  // from, and their SEQEND, so that the copy's own can be appended.
  void clearSubEntityIds();
  void subErase(bool erasing) override;

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const override;
  bool isPlanar() const override;

private:
  OdDbPolylineFields m_fields{8};
};

typedef OdSmartPtr<OdDb3dPolyline> OdDb3dPolylinePtr;
