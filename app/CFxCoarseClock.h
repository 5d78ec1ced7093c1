#pragma once
// CFxCoarseClock: milliseconds on the system's coarse monotonic clock. It ticks every few
// milliseconds and is read for a fraction of the precise clock's cost: for the throttles a
// script's every line of output passes (when to write the log, when to show the window).
#include <QtGlobal>
#include <time.h>

namespace CFxCoarseClock {
inline qint64 Milliseconds()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace CFxCoarseClock
