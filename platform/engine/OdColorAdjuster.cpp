/*
 * Scales each channel's distance from mid-grey 128 by contrast / 50, then moves the result towards
 * white by the fade percentage. computeShadedColorRGB() does not look at the flag, so callers ask
 * isNeedToCompute() first.
 */
#include "OdColorAdjuster.h"

#include <algorithm>
#include <cmath>

OdColorAdjuster::OdColorAdjuster(OdUInt8 flag, double contrast, double fade)
  : m_flag(flag), m_contrast(std::clamp(contrast, 0.0, 100.0)), m_fade(std::clamp(fade, 0.0, 100.0))
{
}

bool OdColorAdjuster::isNeedToCompute() const
{
  return (m_flag & 1) != 0 && (m_contrast != 50.0 || m_fade != 0.0);
}

void OdColorAdjuster::computeShadedColorRGB(OdUInt8& red, OdUInt8& green, OdUInt8& blue) const
{
  auto shade = [this](OdUInt8& channel) {
    // With contrast 100 and fade 50, channel 160 becomes 192, then 223.5, and is rounded to 224.
    double value = 128.0 + (channel - 128.0) * m_contrast / 50.0;
    value = std::clamp(value, 0.0, 255.0);
    value += (255.0 - value) * m_fade / 100.0;
    channel = OdUInt8(std::lround(std::clamp(value, 0.0, 255.0)));
  };
  shade(red);
  shade(green);
  shade(blue);
}
