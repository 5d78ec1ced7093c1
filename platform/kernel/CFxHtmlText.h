#pragma once
// CFxHtmlText: plain text put into the command window's rich text. Escaped() gives "<", ">",
// "&" and '"' as entities, as QString::toHtmlEscaped does; text with none of them (nearly every
// prompt and answer) comes back as it is, shared, without a copy made character by character.
// AppendEscaped() adds the escaped text to a string in place, runs of plain characters at once.
// The way back: Unescaped() reads the command window's own escapes, ShownText() gives a line
// as the window shows it (the text LASTPROMPT holds).
#include <QString>

namespace CFxHtmlText {
// Whether a character is one of the four: one comparison for the letters of nearly every text.
constexpr quint64 kEscapedMask = (quint64(1) << '<') | (quint64(1) << '>') | (quint64(1) << '&') | (quint64(1) << '"');
inline bool IsEscaped(char16_t u)
{
  return u < 64 && ((kEscapedMask >> u) & 1);
}

inline bool NeedsEscaping(QStringView text)
{
  for (const QChar c : text) {
    if (IsEscaped(c.unicode()))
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

inline void AppendEscaped(QString& to, QStringView plain)
{
  const QChar* const data = plain.data();
  const qsizetype size = plain.size();
  qsizetype run = 0;   // start of the plain characters not appended yet
  for (qsizetype i = 0; i < size; ++i) {
    if (!IsEscaped(data[i].unicode()))
      continue;
    QLatin1String entity;
    switch (data[i].unicode()) {
    case u'<': entity = QLatin1String("&lt;"); break;
    case u'>': entity = QLatin1String("&gt;"); break;
    case u'&': entity = QLatin1String("&amp;"); break;
    case u'"': entity = QLatin1String("&quot;"); break;
    default: continue;
    }
    // Room for the rest at once, with a few entities more, rather than growth by each piece.
    if (run == 0)
      to.reserve(to.size() + size + 4 * 8);
    to.append(data + run, i - run);
    to.append(entity);
    run = i + 1;
  }
  if (run == 0)
    to += plain;
  else
    to.append(data + run, size - run);
}
// The text of a command-window line without markup: its escaped characters (the escapes above
// and &#39;) put back. False for a line with markup, another entity or a non-breaking space,
// which only the HTML reader reads as the window shows it. A line without entities comes back
// shared.
bool Unescaped(const QString& line, QString& text);

// Whether the text starts with one of the window's entities (the four Escaped() writes, and
// "&#39;"); if so its length and the character it stands for.
bool EntityAt(QStringView text, qsizetype& length, QChar& character);

// A line as the command window shows it: escapes read, markup taken as HTML takes it, white
// space simplified. Nearly every line (printable ASCII without markup, entities or doubled
// blanks) is its own text, found in one look at each character and handed back shared.
QString ShownText(const QString& line);
} // namespace CFxHtmlText
