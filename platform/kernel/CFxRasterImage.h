#pragma once
// CFxRasterImage: the kernel's raster over a Qt image, as the engine draws rasters. A 32-bit
// raster keeps its pixels as blue, green, red and alpha bytes.
#include "OdGiRasterImage.h"

#include <QImage>

class CFxRasterImage : public OdGiRasterImage
{
public:
  // A 32-bit raster of the pixels (rows of width x 4 bytes, first row first), copied; null
  // when the size does not fit the bytes given.
  static OdGiRasterImagePtr FromBgra(const OdUInt8* pixels, size_t size, OdUInt32 width, OdUInt32 height);

  const QImage& Image() const { return m_image; }

  OdUInt32 pixelWidth() const override { return OdUInt32(m_image.width()); }
  OdUInt32 pixelHeight() const override { return OdUInt32(m_image.height()); }
  OdUInt32 colorDepth() const override { return OdUInt32(m_image.depth()); }
  OdUInt32 scanLineSize() const override { return OdUInt32(m_image.bytesPerLine()); }
  const OdUInt8* scanLines() const override { return m_image.constBits(); }

private:
  QImage m_image;
};
