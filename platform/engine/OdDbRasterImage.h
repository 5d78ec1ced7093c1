#pragma once
// A raster image placed in the drawing: origin, the vectors of one pixel along u and v, size in pixels, and its definition.
#include "OdDbEntity.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbRasterImage : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImage);
  OdDbRasterImage();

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
};

typedef OdSmartPtr<OdDbRasterImage> OdDbRasterImagePtr;
