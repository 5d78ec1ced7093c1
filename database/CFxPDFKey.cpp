/*
 * Turns a page of 3-byte pixels, its rows padded to 4 bytes, into packed 4-byte pixels in the same
 * buffer and wraps them in a raster image. convertPageRaster has ConvertPixels rewrite the buffer,
 * then builds the raster from it; inversion takes each pixel through HSL and back. A buffer can be
 * converted only once, as a second pass would read 4-byte pixels as 3-byte ones.
 */
#include "CFxPDFKey.h"

#include "CFxRasterImage.h"
#include "OdColorAdjuster.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(OdVI_PdfKeyPEImpl, OdPdfKeyPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxPDFKey, OdVI_PdfKeyPEImpl)

namespace {

struct Hsl
{
  double h = 0.0;
  double s = 0.0;
  double l = 0.0;
};

// Hue, saturation and lightness all lie in 0..1. Channel order does not matter to the inversion,
// because fromHsl puts each channel back at its own index.
Hsl toHsl(const OdUInt8 bytes[3])
{
  const double c[3] = {bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0};
  const double mn = std::min({c[0], c[1], c[2]});
  const double mx = std::max({c[0], c[1], c[2]});
  Hsl hsl;
  hsl.l = (mx + mn) / 2.0;
  const double d = mx - mn;
  // Greys leave with hue and saturation 0; going on would divide by a zero spread.
  if (d == 0.0)
    return hsl;
  hsl.s = hsl.l < 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
  double e[3];
  for (int i = 0; i < 3; ++i)
    e[i] = ((mx - c[i]) / 6.0 + d / 2.0) / d;
  if (c[0] == mx)
    hsl.h = e[2] - e[1];
  else if (c[1] == mx)
    hsl.h = 1.0 / 3.0 + e[0] - e[2];
  else
    hsl.h = 2.0 / 3.0 + e[1] - e[0];
  // Hue is circular: (255, 0, 128) gives about -0.083 here, which becomes 0.917.
  if (hsl.h < 0.0)
    hsl.h += 1.0;
  if (hsl.h > 1.0)
    hsl.h -= 1.0;
  return hsl;
}

double hue(double p, double q, double t)
{
  // The offsets of a third put t between -1/3 and 4/3, so one turn brings it back into 0..1.
  if (t < 0.0)
    t += 1.0;
  if (t > 1.0)
    t -= 1.0;
  if (6.0 * t < 1.0)
    return p + (q - p) * 6.0 * t;
  if (2.0 * t < 1.0)
    return q;
  if (3.0 * t < 2.0)
    return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

OdUInt8 toByte(double value)
{
  return OdUInt8(std::clamp(value * 255.0, 0.0, 255.0));   // truncated toward zero
}

void fromHsl(const Hsl& hsl, OdUInt8 bytes[3])
{
  if (hsl.s == 0.0) {
    bytes[0] = bytes[1] = bytes[2] = toByte(hsl.l);
    return;
  }
  // q is the largest channel and p the smallest: s = 1 with l = 0.5 gives 1 and 0.
  const double q = hsl.l < 0.5 ? hsl.l * (1.0 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
  const double p = 2.0 * hsl.l - q;
  bytes[0] = toByte(hue(p, q, hsl.h + 1.0 / 3.0));
  bytes[1] = toByte(hue(p, q, hsl.h));
  bytes[2] = toByte(hue(p, q, hsl.h - 1.0 / 3.0));
}

} // namespace

OdResult OdVI_PdfKeyPEImpl::convertPageRaster(OdArray<OdUInt8>&, OdUInt32, OdUInt32, OdUInt32, OdGiRasterImagePtr&,
                                              const OdUInt8*)
{
  return eNotImplementedYet;
}

void CFxPDFKey::InvertLightness(OdUInt8 bytes[3])
{
  Hsl hsl = toHsl(bytes);
  // Hue and saturation stay, so black turns white while (255, 0, 0), with lightness 0.5, keeps its
  // colour.
  hsl.l = 1.0 - hsl.l;
  fromHsl(hsl, bytes);
}

bool CFxPDFKey::ConvertPixels(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32 backgroundColor,
                              const OdUInt8* adjustment)
{
  const OdUInt64 outputSize = OdUInt64(width) * height * 4;
  if (!adjustment || width == 0 || height == 0 || outputSize > pixels.size())
    return false;
  const OdColorAdjuster adjuster(adjustment[2], double(adjustment[0]), double(adjustment[1]));
  const bool shade = adjuster.isNeedToCompute();
  const bool dark = (backgroundColor & 0xff) < 128 && ((backgroundColor >> 8) & 0xff) < 128
                    && ((backgroundColor >> 16) & 0xff) < 128;
  const bool invert = dark && adjustment[3] != 0;

  // Width 5 takes 15 bytes plus 1 of padding. A padded row is never longer than width x 4, which
  // the backward pass relies on.
  const OdUInt64 pad = (4 - (3 * OdUInt64(width)) % 4) % 4;
  const OdUInt64 rowBytes = 3 * OdUInt64(width) + pad;
  OdUInt8* data = pixels.asArrayPtr();
  // From the last pixel backwards, so that each 4-byte pixel overwrites only 3-byte pixels
  // already read.
  for (OdUInt64 row = height; row-- > 0;) {
    for (OdUInt64 column = width; column-- > 0;) {
      const OdUInt8* source = data + row * rowBytes + column * 3;
      OdUInt8* target = data + (row * width + column) * 4;
      const OdUInt8 b0 = source[0];
      const OdUInt8 b1 = source[1];
      const OdUInt8 b2 = source[2];
      // Tested on the bytes as read, before inversion or shading can change them.
      const bool transparent = b0 == 254 && b1 == 254 && b2 == 254;
      OdUInt8 bytes[3] = {b0, b1, b2};
      if (invert)
        InvertLightness(bytes);
      if (shade)
        adjuster.computeShadedColorRGB(bytes[2], bytes[1], bytes[0]);
      target[0] = bytes[0];
      target[1] = bytes[1];
      target[2] = bytes[2];
      target[3] = transparent ? 0 : 255;
    }
  }
  return true;
}

OdResult CFxPDFKey::convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height,
                                      OdUInt32 backgroundColor, OdGiRasterImagePtr& image, const OdUInt8* adjustment)
{
  if (!ConvertPixels(pixels, width, height, backgroundColor, adjustment))
    return eInvalidInput;
  // Pages are rendered on the render thread, where no engine module may be loaded: the raster
  // is the kernel's own, made here rather than by the raster services (which load their module).
  OdGiRasterImagePtr raster = CFxRasterImage::FromBgra(pixels.asArrayPtr(), pixels.size(), width, height);
  // The pixels are already rewritten by now; only image is still as the caller passed it.
  if (raster.isNull())
    return eInvalidInput;
  image = raster;
  return eOk;
}
