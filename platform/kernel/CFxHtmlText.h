#pragma once
// CFxHtmlText: plain text put into the command window's rich text. Escaped() gives "<", ">",
// "&" and '"' as entities, as QString::toHtmlEscaped does; text with none of them (nearly every
// prompt and answer) comes back as it is, shared, without a copy made character by character.
// AppendEscaped() adds the escaped text to a string in place, runs of plain characters at once.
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

inline void AppendEscaped(QString& to, QStringView plain)
{
  const QChar* const data = plain.data();
  const qsizetype size = plain.size();
  qsizetype run = 0;   // start of the plain characters not appended yet
  for (qsizetype i = 0; i < size; ++i) {
    QLatin1String entity;
    switch (data[i].unicode()) {
    case u'<': entity = QLatin1String("&lt;"); break;
    case u'>': entity = QLatin1String("&gt;"); break;
    case u'&': entity = QLatin1String("&amp;"); break;
    case u'"': entity = QLatin1String("&quot;"); break;
    default: continue;
    }
    to.append(data + run, i - run);
    to.append(entity);
    run = i + 1;
  }
  if (run == 0)
    to += plain;
  else
    to.append(data + run, size - run);
}
} // namespace CFxHtmlText
