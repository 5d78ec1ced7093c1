#pragma once
// CFxHtmlText: plain text put into the command window's rich text. Escaped() gives "<", ">",
// "&" and '"' as entities, as QString::toHtmlEscaped does; text with none of them (nearly every
// prompt and answer) comes back as it is, shared, without a copy made character by character.
#include <QString>

namespace CFxHtmlText {
inline bool NeedsEscaping(QStringView text)
{
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'<' || u == u'>' || u == u'&' || u == u'"')
      return true;
  }
  return false;
}

inline QString Escaped(const QString& plain)
{
  return NeedsEscaping(plain) ? plain.toHtmlEscaped() : plain;
}
} // namespace CFxHtmlText
