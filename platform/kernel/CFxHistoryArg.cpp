/*
 * Keeps a private copy of a prompt's answer and turns it into text for the history line. Cancel
 * and error codes come first, then angles and points through the formatter, then the general
 * conversion.
 */
#include "CFxHistoryArg.h"

#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"

CFxHistoryArg* CFxHistoryArg::Create(const OdResBuf* answer)
{
  CFxHistoryArg* arg = new CFxHistoryArg;
  // A null answer becomes a kRtNone buffer, which later prints as empty text.
  arg->m_value = OdResBuf::newRb(answer ? answer->restype() : int(OdResBuf::kRtNone));
  if (answer)
    arg->m_value->copyFrom(answer);
  return arg;
}

QString CFxHistoryArg::AnswerText(const OdResBuf* value, const CFxUnitsFormatter* formatter)
{
  if (!value)
    return QString();
  switch (value->restype()) {
    case -5002: return QStringLiteral("*Cancel*");
    case -5001: return QStringLiteral("*Error*");
    case OdResBuf::kRtNone: return QString();
    default: break;
  }
  QString angle;
  // The formatter's text is used only when it returns 5100; otherwise, or without a formatter, the
  // value goes on to the general conversion below.
  if (value->restype() == OdResBuf::kRtAngle && formatter && formatter->AngleToString(angle, value->getDouble()) == 5100)
    return angle;
  // A picked point is kept as the drawing's units show it, not in all its digits.
  QString point;
  if (formatter && value->restype() == OdResBuf::kRtPoint3d && formatter->PointToString(point, value->getPoint3d()) == 5100)
    return point;
  if (formatter && value->restype() == OdResBuf::kRtPoint2d && formatter->PointToString(point, value->getPoint2d()) == 5100)
    return point;
  CFxString text;
  CFxUtils::ConvertToString(value, text, formatter, 0);
  return text.toQString();
}

void CFxHistoryArg::AppendText(QString& text, const CFxUnitsFormatter* formatter) const
{
  text += AnswerText(m_value.get(), formatter);
}
