/*
 * Turns a LISP value into text through one recursive writer that adds to a shared output string.
 * The unbounded and bounded entry points hand that writer different limits, and the bounded one
 * then trims the result. The limit lets the writer stop early, so the start of a huge value costs
 * little. It is not an exact cut: a piece already begun is finished and may run past it.
 */
#include "LispPrinter.h"

#include <cmath>
#include <algorithm>
#include <limits>

QString LispPrinter::Print(const LispValue& value, bool quoted)
{
  QString out;
  Append(out, value, quoted, 0, std::numeric_limits<qsizetype>::max());
  return out;
}

QString LispPrinter::PrintBounded(const LispValue& value, bool quoted, qsizetype limit)
{
  // A negative limit counts as 0, which leaves just "..." of a text that is not empty.
  limit = std::max<qsizetype>(limit, 0);
  QString out;
  // One character past the limit tells that there was more.
  Append(out, value, quoted, 0, limit + 1);
  if (out.size() > limit) {
    // Never half a character made of two code units.
    out.truncate(limit > 0 && out.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
    out += QStringLiteral("...");
  }
  return out;
}

QString LispPrinter::Real(double value)
{
  if (!std::isfinite(value))
    return std::isnan(value) ? QStringLiteral("1.#IND") : (value > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF"));
  QString text = QString::number(value, 'g', 6);
  // The 'g' format drops trailing zeros: 2.0 comes as "2" and gets ".0", while 1000000.0 comes as
  // "1e+06" and stays.
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
    text += QStringLiteral(".0");
  return text;
}

QString LispPrinter::Quote(QStringView text)
{
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : text) {
    // LispReader::ReadString undoes each of these escapes; a new one must be added in both places.
    switch (c.unicode()) {
    case '"': out += QStringLiteral("\\\""); break;
    case '\\': out += QStringLiteral("\\\\"); break;
    case '\n': out += QStringLiteral("\\n"); break;
    case '\t': out += QStringLiteral("\\t"); break;
    case '\r': out += QStringLiteral("\\r"); break;
    case 0x1b: out += QStringLiteral("\\e"); break;
    default: out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

void LispPrinter::Append(QString& out, const LispValue& value, bool quoted, int depth, qsizetype limit)
{
  // Past the limit nothing more is wanted.
  if (out.size() >= limit)
    return;
  switch (value.type()) {
  case LispType::Nil:
    out += QStringLiteral("nil");
    return;
  case LispType::Int:
    out += QString::number(value.integer());
    return;
  case LispType::Real:
    out += Real(value.real());
    return;
  case LispType::String:
  {
    // Only as much of a long string as can still be shown.
    const QStringView text = QStringView(AsString(value)->text).left(limit - out.size());
    out += quoted ? Quote(text) : text.toString();
  }
    return;
  case LispType::Symbol:
    out += AsSymbol(value)->name;
    return;
  case LispType::Builtin:
    out += QStringLiteral("#<SUBR %1>").arg(static_cast<LispBuiltin*>(value.object())->name);
    return;
  case LispType::Function:
    out += QStringLiteral("#<USUBR %1>").arg(static_cast<LispFunction*>(value.object())->name);
    return;
  case LispType::Cons:
    break;
  }
  if (depth >= kMaxNesting) {
    out += QStringLiteral("(...)");
    return;
  }
  out += QLatin1Char('(');
  LispValue rest = value;
  bool first = true;
  // The cdr is followed in a loop and only the car recurses, so stack use grows with nesting and
  // not with length.
  while (rest.type() == LispType::Cons && out.size() < limit) {
    if (!first)
      out += QLatin1Char(' ');
    first = false;
    Append(out, AsCons(rest)->car, quoted, depth + 1, limit);
    rest = AsCons(rest)->cdr;
  }
  // A list cut short by the limit still has a cons here, so no dot is written for it.
  if (!rest.isNil() && rest.type() != LispType::Cons) {
    out += QStringLiteral(" . ");
    Append(out, rest, quoted, depth + 1, limit);
  }
  out += QLatin1Char(')');
}
