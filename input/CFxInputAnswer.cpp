#include "CFxInputAnswer.h"

#include <charconv>
#include <cmath>

namespace {
// A number as QString::number(value, 'g', 15) writes it, added to text. Whole numbers below
// 10^15 (what scripts and typed points mostly give) are written with all their digits and no
// exponent there: they are written as integers, without the general conversion or a string
// of their own.
void appendNumber(QString& text, double value)
{
  if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<qint64>(value));
    text += QLatin1String(digits, written.ptr - digits);
    return;
  }
  text += QString::number(value, 'g', 15);
}

QString numberText(double value)
{
  QString text;
  appendNumber(text, value);
  return text;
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
    {
      QString text;
      text.reserve(24);
      appendNumber(text, point.x);
      text += QLatin1Char(',');
      appendNumber(text, point.y);
      text += QLatin1Char(',');
      appendNumber(text, point.z);
      return text;
    }
    case kText:
    case kKeyword:
      return text;
    default:
      return QString();
  }
}

OdResBufPtr CFxInputAnswer::ToResBuf() const
{
  switch (type) {
    case kReal: return OdResBuf::newRb(OdResBuf::kRtDouble, real);
    case kAngle: return OdResBuf::newRb(OdResBuf::kRtAngle, real);
    case kShort: return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(integer));
    case kLong: return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(integer));
    case kPoint: return OdResBuf::newRb(OdResBuf::kRtPoint3d, point);
    case kText:
    case kKeyword: return OdResBuf::newRb(OdResBuf::kRtString, OdString(text));
    default: return OdResBuf::newRb(type);
  }
}
