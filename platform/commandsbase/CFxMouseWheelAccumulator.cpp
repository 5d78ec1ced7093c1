/*
 * Hands each consumer its kept rest plus the new delta and empties the slot, so a consumer must
 * store what it leaves unused: with notches of 120, 80 plus 60 gives 140, and 20 goes back.
 */
#include "CFxMouseWheelAccumulator.h"

#include <climits>

CFxMouseWheelAccumulator& CFxMouseWheelAccumulator::instance()
{
  static CFxMouseWheelAccumulator shared;
  return shared;
}

int CFxMouseWheelAccumulator::getAccumulatedDelta(enumInterface consumer, int delta)
{
  if (consumer < 0 || consumer >= kInterfaceCount)
    return delta;
  // Added in a wider type and then clamped, as an int sum could overflow.
  const long long sum = static_cast<long long>(m_rest[consumer]) + delta;
  m_rest[consumer] = 0;
  return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

void CFxMouseWheelAccumulator::setAccumulatedDelta(enumInterface consumer, int rest)
{
  if (consumer >= 0 && consumer < kInterfaceCount)
    m_rest[consumer] = rest;
}
