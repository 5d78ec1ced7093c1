#include "OdGeArcSpan.h"

#include "OdGeTol.h"

#include <cmath>

namespace {
double intoTurn(double a)
{
  const double turn = 2.0 * OdaPI;
  double r = std::fmod(a, turn);
  if (r < 0.0)
    r += turn;
  return r < turn ? r : 0.0;  // -1e-20 + 2 pi rounds to 2 pi
}
}  // namespace

OdGeArcSpan::OdGeArcSpan(double start, double end, bool equalIsFull)
{
  const double turn = 2.0 * OdaPI;
  if (!std::isfinite(start) || !std::isfinite(end))
  {
    m_sweep = turn;
    return;
  }
  m_start = intoTurn(start);
  // Angles within a turn of each other keep their difference exactly; far apart ones are
  // each brought into the turn first.
  const double diff = end - start;
  double sweep = std::fabs(diff) <= turn ? diff : intoTurn(end) - m_start;
  if (sweep < 0.0)
    sweep += turn;
  if (sweep == 0.0 && equalIsFull)
    sweep = turn;
  m_sweep = sweep > turn ? turn : sweep;
}
