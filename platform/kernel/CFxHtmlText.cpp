#include "CFxHtmlText.h"

#include <QTextDocumentFragment>
#include <utility>

namespace {

// Whether simplified() would change the text: white space at an end, other than one blank
// between words, or two in a row.
bool isSimplified(const QString& text)
{
  bool afterSpace = true;   // no white space at the start either
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u > u' ' && u < 0x7f) {   // printable ASCII, the most of every line
      afterSpace = false;
      continue;
    }
    const bool space = c.isSpace();
    if (space && (afterSpace || u != u' '))
      return false;
    afterSpace = space;
  }
  return !afterSpace || text.isEmpty();
}

} // namespace

bool CFxHtmlText::EntityAt(QStringView text, qsizetype& length, QChar& character)
{
  static const std::pair<QLatin1String, QChar> entities[] = {
    { QLatin1String("&lt;"), QLatin1Char('<') },     { QLatin1String("&gt;"), QLatin1Char('>') },
    { QLatin1String("&amp;"), QLatin1Char('&') },    { QLatin1String("&quot;"), QLatin1Char('"') },
    { QLatin1String("&#39;"), QLatin1Char('\'') },
  };
  for (const auto& [entity, c] : entities) {
    if (text.startsWith(entity)) {
      length = entity.size();
      character = c;
      return true;
    }
  }
  return false;
}

bool CFxHtmlText::Unescaped(const QString& line, QString& text)
{
  const QChar* const data = line.constData();
  const qsizetype size = line.size();
  // Most lines hold neither markup nor an entity: they are their own text, shared.
  qsizetype first = 0;
  while (first < size) {
    const char16_t u = data[first].unicode();
    if (u == u'<' || u == 0xa0 || u == u'&')
      break;
    ++first;
  }
  if (first == size) {
    text = line;
    return true;
  }
  text.clear();
  text.reserve(size);
  qsizetype run = 0;   // start of the characters not appended yet
  for (qsizetype i = first; i < size; ++i) {
    const char16_t u = data[i].unicode();
    if (u == u'<' || u == 0xa0)
      return false;
    if (u != u'&')
      continue;
    qsizetype length = 0;
    QChar character;
    if (!EntityAt(QStringView(line).mid(i), length, character))
      return false;
    text.append(data + run, i - run);
    text += character;
    i += length - 1;
    run = i + 1;
  }
  text.append(data + run, size - run);
  return true;
}

QString CFxHtmlText::ShownText(const QString& line)
{
  bool afterSpace = true;
  qsizetype i = 0;
  const qsizetype size = line.size();
  for (const QChar* data = line.constData(); i < size; ++i) {
    const char16_t u = data[i].unicode();
    if (u > u' ' && u < 0x7f && u != u'<' && u != u'&') {
      afterSpace = false;
    } else if (u == u' ' && !afterSpace) {
      afterSpace = true;
    } else {
      break;
    }
  }
  if (i == size && (!afterSpace || size == 0))
    return line;
  QString text;
  if (!Unescaped(line, text))
    return QTextDocumentFragment::fromHtml(line).toPlainText();
  // Nearly every line is simplified already: it stays shared.
  return isSimplified(text) ? text : std::move(text).simplified();
}
