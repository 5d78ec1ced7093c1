/*
 * Makes rasters that hold their pixels as a 32-bit ARGB QImage. FromBgra copies raw bytes into a
 * new raster, while FromServices fills one that the system services supply. Unusable pixels give a
 * null pointer; missing services or a raster of another class raise OdError.
 */
#include "CFxRasterImage.h"

#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <QtEndian>

ODRX_CONS_DEFINE_MEMBERS(CFxRasterImage, OdGiRasterImage)

bool CFxRasterImage::SetImage(const QImage& image)
{
  if (image.isNull())
    return false;
  QImage converted = image.convertToFormat(QImage::Format_ARGB32);
  if (converted.isNull())
    return false;
  // Stored only after the conversion succeeded, so a failed call keeps the previous image.
  m_image = converted;
  return true;
}

OdGiRasterImagePtr CFxRasterImage::FromBgra(const OdUInt8* pixels, size_t size, OdUInt32 width, OdUInt32 height)
{
  // Widened first, as 32 bits would wrap: 40000 * 40000 * 4 is 6.4 billion.
  const quint64 needed = quint64(width) * height * 4;
  if (!pixels || width == 0 || height == 0 || width > 0x7fff || height > 0x7fff || needed > size)
    return OdGiRasterImagePtr();
  // Qt's 32-bit ARGB pixel is one native word: on a little-endian machine its bytes are blue,
  // green, red, alpha, as the raster keeps them.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit rasters are kept as little-endian ARGB words");
  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull())
    return OdGiRasterImagePtr();
  // Source rows are packed without padding: at width 3, row 2 starts at byte 24.
  for (OdUInt32 y = 0; y < height; ++y)
    std::memcpy(image.scanLine(int(y)), pixels + quint64(y) * width * 4, size_t(width) * 4);
  OdSmartPtr<CFxRasterImage> raster = OdRxObjectImpl<CFxRasterImage>::createObject();
  raster->m_image = image;
  return OdGiRasterImagePtr(raster.get());
}

OdGiRasterImagePtr CFxRasterImage::FromServices(const QImage& image)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotInitializedYet);
  const OdRxObjectPtr made = services->GetRasterServices();
  // The cast also gives null when the services return no object, so both cases raise the same
  // error.
  auto* raster = dynamic_cast<CFxRasterImage*>(made.get());
  if (!raster)
    throw OdError(eNotThatKindOfClass);
  if (!raster->SetImage(image))
    return OdGiRasterImagePtr();
  return OdGiRasterImagePtr(raster);
}
