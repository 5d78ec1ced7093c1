#include "OdDbRasterImage.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbRasterImage, OdDbEntity, "IMAGE")

OdDbRasterImage::OdDbRasterImage() = default;

void OdDbRasterImage::setClassVersion(OdInt32 value)
{
  assertWriteEnabled();
  m_version = value;
}

void OdDbRasterImage::setOrigin(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_origin = value;
}

void OdDbRasterImage::setUVector(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_uVector = value;
}

void OdDbRasterImage::setVVector(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_vVector = value;
}

void OdDbRasterImage::setImageSize(const OdGePoint2d& value)
{
  assertWriteEnabled();
  m_imageSize = value;
}

void OdDbRasterImage::setImageDefId(const OdDbObjectId& value)
{
  assertWriteEnabled();
  m_imageDef = value;
}

void OdDbRasterImage::setDisplayOptions(OdInt16 value)
{
  assertWriteEnabled();
  m_display = value;
}

void OdDbRasterImage::setClippingState(OdInt16 value)
{
  assertWriteEnabled();
  m_clipping = value;
}

void OdDbRasterImage::setBrightness(OdInt16 value)
{
  assertWriteEnabled();
  m_brightness = value;
}

void OdDbRasterImage::setContrast(OdInt16 value)
{
  assertWriteEnabled();
  m_contrast = value;
}

void OdDbRasterImage::setFade(OdInt16 value)
{
  assertWriteEnabled();
  m_fade = value;
}

void OdDbRasterImage::setReactorId(const OdDbObjectId& value)
{
  assertWriteEnabled();
  m_reactor = value;
}

void OdDbRasterImage::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrInt32(m_version);
  f->wrPoint3d(m_origin);
  f->wrVector3d(m_uVector);
  f->wrVector3d(m_vVector);
  f->wrPoint2d(m_imageSize);
  f->wrHardPointerId(m_imageDef);
  f->wrInt16(m_display);
  f->wrInt16(m_clipping);
  f->wrInt16(m_brightness);
  f->wrInt16(m_contrast);
  f->wrInt16(m_fade);
  f->wrHardPointerId(m_reactor);
}

OdResult OdDbRasterImage::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_version = f->rdInt32();
  m_origin = f->rdPoint3d();
  m_uVector = f->rdVector3d();
  m_vVector = f->rdVector3d();
  m_imageSize = f->rdPoint2d();
  m_imageDef = f->rdHardPointerId();
  m_display = f->rdInt16();
  m_clipping = f->rdInt16();
  m_brightness = f->rdInt16();
  m_contrast = f->rdInt16();
  m_fade = f->rdInt16();
  m_reactor = f->rdHardPointerId();
  return eOk;
}

void OdDbRasterImage::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbRasterImage"));
  f->wrInt32(90, m_version);
  f->wrPoint3d(10, m_origin);
  f->wrVector3d(11, m_uVector);
  f->wrVector3d(12, m_vVector);
  f->wrPoint2d(13, m_imageSize);
  f->wrObjectId(340, m_imageDef);
  f->wrInt16(70, m_display);
  f->wrInt16(280, m_clipping);
  f->wrInt16(281, m_brightness);
  f->wrInt16(282, m_contrast);
  f->wrInt16(283, m_fade);
  f->wrObjectId(360, m_reactor);
}

bool OdDbRasterImage::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 90:
    m_version = f->rdInt32();
    return true;
  case 10:
    m_origin = f->rdPoint3d();
    return true;
  case 11:
    m_uVector = f->rdVector3d();
    return true;
  case 12:
    m_vVector = f->rdVector3d();
    return true;
  case 13:
    m_imageSize = f->rdPoint2d();
    return true;
  case 340:
    m_imageDef = f->rdObjectId();
    return true;
  case 70:
    m_display = f->rdInt16();
    return true;
  case 280:
    m_clipping = f->rdInt16();
    return true;
  case 281:
    m_brightness = f->rdInt16();
    return true;
  case 282:
    m_contrast = f->rdInt16();
    return true;
  case 283:
    m_fade = f->rdInt16();
    return true;
  case 360:
    m_reactor = f->rdObjectId();
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}

OdResult OdDbRasterImage::getGeomExtents(OdGeExtents3d& ext) const
{
  ext = OdGeExtents3d();
  const double sx = m_imageSize.x, sy = m_imageSize.y;
  for (int i = 0; i < 4; ++i)
  {
    const double a = (i & 1) ? sx : 0.0, b = (i & 2) ? sy : 0.0;
    ext.addPoint(OdGePoint3d(m_origin.x + m_uVector.x * a + m_vVector.x * b, m_origin.y + m_uVector.y * a + m_vVector.y * b,
                             m_origin.z + m_uVector.z * a + m_vVector.z * b));
  }
  return eOk;
}
