#include "CFxInputAnswer.h"

#include <cmath>

namespace {
// A number as QString::number(value, 'g', 15) writes it. Whole numbers below 10^15 (what
// scripts and typed points mostly give) are written with all their digits and no exponent
// there: they are written as integers, without the general conversion.
QString numberText(double value)
{
  if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value)))
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', 15);
}
} // namespace

QString CFxInputAnswer::ToText() const
{
  switch (type) {
    case kReal:
    case kAngle:
      return numberText(real);
    case kShort:
    case kLong:
      return QString::number(integer);
    case kPoint:
      return numberText(point.x) + QLatin1Char(',') + numberText(point.y) + QLatin1Char(',') + numberText(point.z);
    case kText:
    case kKeyword:
      return text;
    default:
      return QString();
  }
}
