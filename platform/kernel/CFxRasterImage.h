#pragma once
// CFxRasterImage: the kernel's raster over a Qt image, as the engine draws rasters. A 32-bit
// raster keeps its pixels as blue, green, red and alpha bytes. The raster-services module
// (OdRxRasterServices) makes them empty, for their callers to fill with SetImage; its class is
// registered while that module is loaded.
#include "OdGiRasterImage.h"

#include <QImage>

class CFxRasterImage : public OdGiRasterImage
{
public:
  ODRX_DECLARE_MEMBERS(CFxRasterImage);

  // A 32-bit raster of the pixels (rows of width x 4 bytes, first row first), copied; null
  // when the size does not fit the bytes given.
  static OdGiRasterImagePtr FromBgra(const OdUInt8* pixels, size_t size, OdUInt32 width, OdUInt32 height);
  // A raster of the service object's raster services (CFxSystemServices::GetRasterServices)
  // holding the image; null for an image it cannot take. What the services raise goes on;
  // they load their module, so only the GUI thread may ask.
  // OdError eNotInitializedYet without a service object, eNotThatKindOfClass when they make
  // something else than this kind of raster.
  static OdGiRasterImagePtr FromServices(const QImage& image);

  const QImage& Image() const { return m_image; }
  // The raster takes the image's pixels, as 32-bit pixels whatever the image's format; false,
  // leaving the raster as it was, for a null image or one that cannot be converted.
  bool SetImage(const QImage& image);

  OdUInt32 pixelWidth() const override { return OdUInt32(m_image.width()); }
  OdUInt32 pixelHeight() const override { return OdUInt32(m_image.height()); }
  OdUInt32 colorDepth() const override { return OdUInt32(m_image.depth()); }
  OdUInt32 scanLineSize() const override { return OdUInt32(m_image.bytesPerLine()); }
  const OdUInt8* scanLines() const override { return m_image.constBits(); }

private:
  QImage m_image;
};
