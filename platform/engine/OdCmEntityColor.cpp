/*
 * Packs a colour into one 32-bit value, with the method in the top byte and an RGB triple or
 * palette index below it, and converts between the two forms. The setters write the whole value,
 * and the getters branch on the method byte. Conversions go through a palette computed once on
 * first use and only read afterwards: lookUpRGB() indexes it and lookUpACI() searches it for the
 * nearest entry.
 */
#include "OdCmEntityColor.h"
#include <array>
#include <cmath>

namespace {
// The 256-colour palette: 1..9 fixed, 10..249 twenty-four hues of ten shades (five
// brightness levels, each full and pale), 250..255 greys.
std::array<OdUInt32, 256> makePalette()
{
  std::array<OdUInt32, 256> p {};
  const OdUInt32 fixed[10] = { 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                               0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0 };
  for (int i = 0; i < 10; ++i)
    p[size_t(i)] = fixed[i];
  const double levels[5] = { 255, 165, 127, 76, 38 };
  for (int i = 10; i < 250; ++i) {
    // The index splits into hue 0..23 and shade 0..9. For example 30 is hue 2, shade 0: h = 0.5,
    // sector 0, f = 0.5, giving (1, 0.5, 0) and, at level 255, 0xFF7F00.
    const int hue = (i - 10) / 10;
    const int shade = (i - 10) % 10;
    // full-saturation hue in 15 degree steps
    const double h = hue * 15.0 / 60.0;
    const int sector = int(h) % 6;
    const double f = h - std::floor(h);
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = 1; g = f; b = 0; break;
    case 1: r = 1 - f; g = 1; b = 0; break;
    case 2: r = 0; g = 1; b = f; break;
    case 3: r = 0; g = 1 - f; b = 1; break;
    case 4: r = f; g = 0; b = 1; break;
    default: r = 1; g = 0; b = 1 - f; break;
    }
    // Odd shades move each channel halfway to 1: index 11 turns (1, 0, 0) into (1, 0.5, 0.5),
    // stored as 0xFF7F7F.
    if (shade % 2) { // pale: half saturation
      r = 0.5 + r / 2;
      g = 0.5 + g / 2;
      b = 0.5 + b / 2;
    }
    const double v = levels[shade / 2];
    p[size_t(i)] = (OdUInt32(std::floor(r * v)) << 16) | (OdUInt32(std::floor(g * v)) << 8) | OdUInt32(std::floor(b * v));
  }
  const OdUInt32 greys[6] = { 51, 91, 132, 173, 214, 255 };
  for (int i = 0; i < 6; ++i)
    p[size_t(250 + i)] = (greys[i] << 16) | (greys[i] << 8) | greys[i];
  return p;
}

const std::array<OdUInt32, 256>& palette()
{
  static const std::array<OdUInt32, 256> p = makePalette();
  return p;
}
} // namespace

void OdCmEntityColor::setColorMethod(ColorMethod method)
{
  m_value = (OdUInt32(method) << 24) | (m_value & 0xFFFFFF);
  // These methods carry no data. Clearing the low bits keeps equal colours equal, because
  // operator== compares the raw value.
  if (method == kByLayer || method == kByBlock || method == kForeground || method == kNone)
    m_value = OdUInt32(method) << 24;
}

OdInt16 OdCmEntityColor::colorIndex() const
{
  switch (colorMethod()) {
  case kByLayer:
    return kACIbyLayer;
  case kByBlock:
    return kACIbyBlock;
  case kForeground:
    return kACIforeground;
  case kNone:
    return kACInone;
  case kByACI:
    return OdInt16(m_value & 0xFF);
  case kByColor:
    return lookUpACI(red(), green(), blue());
  }
  return kACInone;
}

void OdCmEntityColor::setColorIndex(OdInt16 index)
{
  // 0, 256 and 257 are taken out first, so the last branch sees only 1..255, which fits the low
  // byte: index 1 is stored as 0xC3000001.
  if (index == kACIbyBlock)
    m_value = OdUInt32(kByBlock) << 24;
  else if (index == kACIbyLayer)
    m_value = OdUInt32(kByLayer) << 24;
  else if (index == kACInone || index < 0 || index > 257)
    m_value = OdUInt32(kNone) << 24;
  else
    m_value = (OdUInt32(kByACI) << 24) | OdUInt32(index);
}

void OdCmEntityColor::setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue)
{
  m_value = (OdUInt32(kByColor) << 24) | (OdUInt32(red) << 16) | (OdUInt32(green) << 8) | blue;
}

OdUInt32 OdCmEntityColor::rgb() const
{
  if (colorMethod() == kByColor)
    return m_value & 0xFFFFFF;
  if (colorMethod() == kByACI)
    return lookUpRGB(OdUInt8(m_value & 0xFF));
  // The methods without a colour of their own report white.
  return 0xFFFFFF;
}

OdUInt8 OdCmEntityColor::red() const { return OdUInt8(rgb() >> 16); }
OdUInt8 OdCmEntityColor::green() const { return OdUInt8(rgb() >> 8); }
OdUInt8 OdCmEntityColor::blue() const { return OdUInt8(rgb()); }

OdUInt32 OdCmEntityColor::lookUpRGB(OdUInt8 colorIndex)
{
  // Index 0 means by block, so it yields white and not the black held in palette slot 0.
  return colorIndex == 0 ? 0xFFFFFF : palette()[colorIndex];
}

OdUInt8 OdCmEntityColor::lookUpACI(OdUInt8 red, OdUInt8 green, OdUInt8 blue)
{
  int best = 1;
  long bestDist = -1;
  for (int i = 1; i < 256; ++i) {
    const OdUInt32 c = palette()[size_t(i)];
    const long dr = long(c >> 16 & 0xFF) - red, dg = long(c >> 8 & 0xFF) - green, db = long(c & 0xFF) - blue;
    const long d = dr * dr + dg * dg + db * db;
    // A negative bestDist means nothing has been compared yet. The strict < lets the lowest index
    // win a tie: pure red matches both 1 and 10 exactly and gives 1.
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return OdUInt8(best);
}
