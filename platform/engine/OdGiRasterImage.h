#pragma once
// OdGiRasterImage: a raster the engine can draw: its size, bits per pixel and rows of pixels,
// first row first. Rows of 32-bit pixels hold blue, green, red and alpha bytes.
#include "OdRxObject.h"
#include "OdTypes.h"

class OdGiRasterImage : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdGiRasterImage);

  virtual OdUInt32 pixelWidth() const = 0;
  virtual OdUInt32 pixelHeight() const = 0;
  virtual OdUInt32 colorDepth() const = 0;
  virtual OdUInt32 scanLineSize() const = 0;
  virtual const OdUInt8* scanLines() const = 0;
};

typedef OdSmartPtr<OdGiRasterImage> OdGiRasterImagePtr;
