#pragma once
// OdPdfKeyPE: the protocol extension of OdDbPdfDefinition that turns a rendered page into a
// raster. The page arrives as rows of 3-byte pixels (blue, green, red), each row padded to a
// multiple of 4 bytes, in a buffer of width x height x 4 bytes that the extension may convert
// in place. backgroundColor: three 8-bit channels in its low bytes. adjustment: 4 bytes (two
// colour-adjuster values, its flag, the dark-background inversion switch). The class is
// registered by whoever installs an extension (rxInit/rxUninit), not by the engine's start.
#include "OdArray.h"
#include "OdGiRasterImage.h"
#include "OdResult.h"

class OdPdfKeyPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdPdfKeyPE);

  virtual OdResult convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height,
                                     OdUInt32 backgroundColor, OdGiRasterImagePtr& image,
                                     const OdUInt8* adjustment) = 0;
};

typedef OdSmartPtr<OdPdfKeyPE> OdPdfKeyPEPtr;
