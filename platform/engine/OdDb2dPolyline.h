#pragma once
// A 2D polyline: VERTEX objects in its plane, at its elevation.
#include "OdDbCurve.h"
#include "OdDbDatabase.h"
#include "OdDbPolylineFields.h"
#include "OdDb2dVertex.h"

#include <vector>

class OdGeMatrix3d;
class OdDb2dPolyline : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDb2dPolyline);
  bool isPlanar() const override { return true; }
  OdDb2dPolyline();

  // The polyline's kind: plain, fitted with arcs (flag 2), or a quadratic or cubic B-spline
  // (flag 4 with the curve type 5 or 6).
  enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
  Poly2dType polyType() const;
  void setPolyType(Poly2dType type);
  // Fits a B-spline of the type (quadratic or cubic) to the frame of its vertices: generated
  // vertices of an earlier fit are erased, the others become the frame's control points, and
  // segments fit points per control span (at least 1, at most 1024) are appended after them.
  // eInvalidInput for another type or fewer than two control points.
  OdResult splineFit(Poly2dType type, OdInt16 segments);

  // Appends a vertex (to the polyline's database; the polyline must be in one).
  OdDbObjectId appendVertex(OdDb2dVertex* vertex);
  const std::vector<OdDbObjectId>& vertexIds() const { return m_fields.vertices; }
  // The vertices' positions in order (erased ones left out).
  std::vector<OdGePoint3d> vertexPositions() const;
  bool isClosed() const override { return (m_fields.flags & 1) != 0; }
  void makeClosed() { setPolyFlags(static_cast<OdInt16>(m_fields.flags | 1)); }
  void makeOpen() { setPolyFlags(static_cast<OdInt16>(m_fields.flags & ~1)); }
  OdInt16 polyFlags() const { return m_fields.flags; }
  void setPolyFlags(OdInt16 flags);
  double elevation() const { return m_fields.elevation; }
  void setElevation(double elevation);
  double thickness() const { return m_fields.thickness; }
  void setThickness(double thickness);
  OdGeVector3d normal() const { return m_fields.normal; }
  void setNormal(const OdGeVector3d& normal);
  double defaultStartWidth() const { return m_fields.startWidth; }
  double defaultEndWidth() const { return m_fields.endWidth; }
  void setDefaultWidths(double startWidth, double endWidth);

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

private:
  OdDbPolylineFields m_fields{0};
};

typedef OdSmartPtr<OdDb2dPolyline> OdDb2dPolylinePtr;
