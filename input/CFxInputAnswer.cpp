#include "CFxInputAnswer.h"

QString CFxInputAnswer::ToText() const
{
  switch (type) {
    case kReal:
    case kAngle:
      return QString::number(real, 'g', 15);
    case kShort:
    case kLong:
      return QString::number(integer);
    case kPoint:
      return QStringLiteral("%1,%2,%3").arg(QString::number(point.x, 'g', 15), QString::number(point.y, 'g', 15),
                                            QString::number(point.z, 'g', 15));
    case kText:
    case kKeyword:
      return text;
    default:
      return QString();
  }
}
