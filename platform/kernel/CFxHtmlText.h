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

// Text with the four characters (a prompt's "<default>") is written into a string of its
// final length in one pass, not character by character.
inline QString Escaped(const QString& plain)
{
  qsizetype extra = 0;
  for (const QChar c : plain) {
    switch (c.unicode()) {
    case u'<':
    case u'>':
      extra += 3;
      break;
    case u'&':
      extra += 4;
      break;
    case u'"':
      extra += 5;
      break;
    default:
      break;
    }
  }
  if (extra == 0)
    return plain;
  QString escaped(plain.size() + extra, Qt::Uninitialized);
  QChar* out = escaped.data();
  const auto put = [&out](const char* entity) {
    while (*entity)
      *out++ = QLatin1Char(*entity++);
  };
  for (const QChar c : plain) {
    switch (c.unicode()) {
    case u'<':
      put("&lt;");
      break;
    case u'>':
      put("&gt;");
      break;
    case u'&':
      put("&amp;");
      break;
    case u'"':
      put("&quot;");
      break;
    default:
      *out++ = c;
      break;
    }
  }
  return escaped;
}
} // namespace CFxHtmlText
