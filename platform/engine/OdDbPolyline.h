#pragma once
// A lightweight polyline: 2D vertices with widths and bulges in one plane.
#include "OdDbCurve.h"
#include "OdGePoint2d.h"

#include <vector>

class OdDb2dPolyline;
class OdGeMatrix3d;
class OdDbPolyline : public OdDbCurve
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPolyline);
  OdDbPolyline();

  unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.size()); }
  // Inserts before index (index numVerts appends); OdError_InvalidIndex beyond that.
  void addVertexAt(unsigned int index, const OdGePoint2d& pt, double bulge = 0.0, double startWidth = -1.0,
                   double endWidth = -1.0);
  void removeVertexAt(unsigned int index);
  void getPointAt(unsigned int index, OdGePoint2d& pt) const;
  OdGePoint2d getPoint2dAt(unsigned int index) const;
  OdGePoint3d getPointAt3d(unsigned int index) const;   // in world coordinates (normal along z)
  void setPointAt(unsigned int index, const OdGePoint2d& pt);
  double getBulgeAt(unsigned int index) const;
  void setBulgeAt(unsigned int index, double bulge);
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  void setWidthsAt(unsigned int index, double startWidth, double endWidth);
  bool isClosed() const override { return (m_flags & 1) != 0; }
  void setClosed(bool closed);
  bool hasPlinegen() const { return (m_flags & 128) != 0; }
  void setPlinegen(bool on);
  double getConstantWidth() const { return m_constWidth; }
  void setConstantWidth(double width);
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  double thickness() const { return m_thickness; }
  void setThickness(double thickness);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& normal);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult transformBy(const OdGeMatrix3d& xform) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  bool getSpans(std::vector<OdDbCurveSpan>& spans, OdGeVector3d& normal) const override;

  // Makes the 2D polyline of the same vertices (bulges and widths), closing, linetype
  // generation, elevation, thickness, normal and entity properties, and hands this polyline's
  // id over to it (handOverTo), so that the drawing holds it in this one's place: undo gives
  // this one back. The 2D polyline comes open for write. eOk; the failure of the hand-over;
  // eNotImplementedYet without transferId (a 2D polyline's vertices are objects of a drawing,
  // so the new one is made in this one's place only).
  OdResult convertTo(OdSmartPtr<OdDb2dPolyline>& polyline, bool transferId = true);

  struct Vertex
  {
    OdGePoint2d pt;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
  };

private:
  const Vertex& at(unsigned int index) const;

  std::vector<Vertex> m_verts;
  OdInt16 m_flags = 0;
  double m_constWidth = 0.0;
  bool m_hasConstWidth = false;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal{0, 0, 1};
};

typedef OdSmartPtr<OdDbPolyline> OdDbPolylinePtr;
