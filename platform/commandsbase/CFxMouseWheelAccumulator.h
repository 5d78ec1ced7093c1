#pragma once
// CFxMouseWheelAccumulator: the wheel deltas that did not make a whole notch yet, kept per
// consumer, shared by every view that zooms with the wheel. A consumer adds the new delta,
// uses the whole notches and puts the rest back.
#include <array>

class CFxMouseWheelAccumulator
{
public:
  enum enumInterface { kPlotPreview = 0, kDrawingView = 1, kInterfaceCount = 2 };

  static CFxMouseWheelAccumulator& instance();
  // The rest kept for the consumer plus the new delta (the kept rest is taken).
  int getAccumulatedDelta(enumInterface consumer, int delta);
  void setAccumulatedDelta(enumInterface consumer, int rest);

private:
  CFxMouseWheelAccumulator() = default;
  std::array<int, kInterfaceCount> m_rest{};
};
