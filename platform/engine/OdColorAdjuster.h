#pragma once
// OdColorAdjuster: the contrast and fade of an underlay applied to one colour. contrast runs
// 0..100 (50 leaves colours alone), fade 0..100 (0 leaves them alone, 100 is white); the
// adjustment is on while bit 0 of the flag is set.
#include "OdTypes.h"

class OdColorAdjuster
{
public:
  OdColorAdjuster(OdUInt8 flag, double contrast, double fade);

  // Whether computeShadedColorRGB changes anything.
  bool isNeedToCompute() const;
  void computeShadedColorRGB(OdUInt8& red, OdUInt8& green, OdUInt8& blue) const;

private:
  OdUInt8 m_flag;
  double m_contrast;
  double m_fade;
};
