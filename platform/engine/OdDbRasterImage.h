#pragma once
// A raster image placed in the drawing: origin, the vectors of one pixel along u and v, size in pixels, and its definition.
// Its clip boundary is kept in pixel coordinates, as files give it: x to the right and y down
// from the centre of the top-left pixel, so that the image's own frame runs from (-0.5, -0.5)
// to (width - 0.5, height - 0.5).
#include "OdArray.h"
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbRasterImage : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImage);
  OdDbRasterImage();

  // How the clip boundary's vertices are read: none kept, two opposite corners of a rectangle,
  // or a polygon of three vertices or more.
  enum ClipBoundaryType { kInvalid = 0, kRect = 1, kPoly = 2 };

  OdInt32 classVersion() const { return m_version; }
  void setClassVersion(OdInt32 value);
  OdGePoint3d origin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& value);
  OdGeVector3d uVector() const { return m_uVector; }
  void setUVector(const OdGeVector3d& value);
  OdGeVector3d vVector() const { return m_vVector; }
  void setVVector(const OdGeVector3d& value);
  OdGePoint2d imageSize() const { return m_imageSize; }
  void setImageSize(const OdGePoint2d& value);
  OdDbObjectId imageDefId() const { return m_imageDef; }
  void setImageDefId(const OdDbObjectId& value);
  OdInt16 displayOptions() const { return m_display; }
  void setDisplayOptions(OdInt16 value);
  OdInt16 clippingState() const { return m_clipping; }
  void setClippingState(OdInt16 value);
  // The clip boundary in pixel coordinates. Setting it to kInvalid, or to fewer vertices than
  // its type needs (two for a rectangle, three for a polygon), keeps no boundary; a polygon's
  // closing vertex may be given or not.
  ClipBoundaryType clipBoundaryType() const;
  const OdArray<OdGePoint2d>& clipBoundary() const { return m_clipBoundary; }
  void setClipBoundary(ClipBoundaryType type, const OdArray<OdGePoint2d>& vertices);
  // The outline of what the image shows, in world coordinates and closed (the last vertex is
  // the first again): the clip boundary while clipping is on and a boundary is kept, else the
  // image's frame from its origin along u, then v.
  void getVertices(OdArray<OdGePoint3d>& vertices) const;
  OdInt16 brightness() const { return m_brightness; }
  void setBrightness(OdInt16 value);
  OdInt16 contrast() const { return m_contrast; }
  void setContrast(OdInt16 value);
  OdInt16 fade() const { return m_fade; }
  void setFade(OdInt16 value);
  OdDbObjectId reactorId() const { return m_reactor; }
  void setReactorId(const OdDbObjectId& value);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

private:
  OdInt32 m_version{0};
  OdGePoint3d m_origin{0.0, 0.0, 0.0};
  OdGeVector3d m_uVector{1.0, 0.0, 0.0};
  OdGeVector3d m_vVector{0.0, 1.0, 0.0};
  OdGePoint2d m_imageSize{1.0, 1.0};
  OdDbObjectId m_imageDef{};
  OdInt16 m_display{7};
  OdInt16 m_clipping{0};
  OdInt16 m_brightness{50};
  OdInt16 m_contrast{50};
  OdInt16 m_fade{0};
  OdDbObjectId m_reactor{};
  OdInt16 m_clipType{0};   // as read: a type other than 1 or 2 keeps no boundary, but is written back
  OdArray<OdGePoint2d> m_clipBoundary;
};

typedef OdSmartPtr<OdDbRasterImage> OdDbRasterImagePtr;
