#pragma once
// The program's key extension of PDF underlay definitions. OdVI_PdfKeyPEImpl is the basic
// extension, which converts nothing; CFxPDFKey converts a rendered page in place to 32-bit
// pixels: the background marker colour (254, 254, 254) becomes transparent, lightness is
// inverted on a dark background when asked, the underlay's contrast and fade are applied, and
// the result becomes a kernel raster. It keeps the extension it replaced, to put it back.
#include "OdPdfKeyPE.h"

class OdVI_PdfKeyPEImpl : public OdPdfKeyPE
{
public:
  ODRX_DECLARE_MEMBERS(OdVI_PdfKeyPEImpl);

  // Answers eNotImplementedYet and touches nothing.
  OdResult convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32 backgroundColor,
                             OdGiRasterImagePtr& image, const OdUInt8* adjustment) override;
};

class CFxPDFKey : public OdVI_PdfKeyPEImpl
{
public:
  ODRX_DECLARE_MEMBERS(CFxPDFKey);

  // eInvalidInput, with pixels and image untouched, when the buffer is shorter than
  // width x height x 4 bytes, a size is 0 or adjustment is null.
  OdResult convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32 backgroundColor,
                             OdGiRasterImagePtr& image, const OdUInt8* adjustment) override;

  // The pixel conversion alone (no raster made); false when the buffer is too short.
  static bool ConvertPixels(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32 backgroundColor,
                            const OdUInt8* adjustment);
  // Lightness inverted in HSL, bytes truncated.
  static void InvertLightness(OdUInt8 bytes[3]);

  OdPdfKeyPEPtr m_previous;
};
