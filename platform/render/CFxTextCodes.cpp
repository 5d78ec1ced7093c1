/*
 * Expands the %% codes of a string in one pass from left to right, copying a sequence it does not
 * know as typed.
 */
#include "CFxTextCodes.h"

QString CFxTextCodes::Shown(const QString& s)
{
  if (!s.contains(QLatin1String("%%")))
    return s;
  QString out;
  out.reserve(s.size());
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] == QLatin1Char('%') && i + 2 < n && s[i + 1] == QLatin1Char('%')) {
      const QChar c = s[i + 2].toLower();
      QChar shown;
      if (c == QLatin1Char('c'))
        shown = QChar(0x2300);
      else if (c == QLatin1Char('d'))
        shown = QChar(0x00B0);
      else if (c == QLatin1Char('p'))
        shown = QChar(0x00B1);
      else if (c == QLatin1Char('%'))
        shown = QLatin1Char('%');
      // A null shown means no sign to add: %%o and %%u are still consumed.
      if (!shown.isNull() || c == QLatin1Char('o') || c == QLatin1Char('u')) {
        if (!shown.isNull())
          out += shown;
        i += 2;
        continue;
      }
      if (i + 4 < n && s[i + 2].isDigit() && s[i + 3].isDigit() && s[i + 4].isDigit()) {
        const int code = s[i + 2].digitValue() * 100 + s[i + 3].digitValue() * 10 + s[i + 4].digitValue();
        // %%065 gives 0 + 60 + 5 = 65, an A; %%010 stays as typed, so it puts no line feed in.
        if (code >= 32) {
          out += QChar(code);
          i += 4;
          continue;
        }
      }
    }
    out += s[i];
  }
  return out;
}
