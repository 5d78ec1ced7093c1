#include "OdString.h"
#include "OdAnsiString.h"
#include "OdCharMapper.h"
#include "OdError.h"

const OdString OdString::kEmpty;

OdString::OdString(const char* s, OdCodePageId cp)
{
  if (s)
    m_str = OdCharMapper::toUnicode(s, -1, cp).qstr();
}

OdString::OdString(const char* s, int length, OdCodePageId cp)
{
  if (s)
    m_str = OdCharMapper::toUnicode(s, length, cp).qstr();
}

OdString::OdString(const OdAnsiString& s)
{
  m_str = OdCharMapper::toUnicode(s.c_str(), s.getLength(), s.codepage()).qstr();
}

OdChar OdString::getAt(int index) const
{
  if (index < 0 || index >= m_str.size())
    throw OdError_InvalidIndex();
  return m_str.at(index).unicode();
}

void OdString::setAt(int index, OdChar ch)
{
  if (index < 0 || index >= m_str.size())
    throw OdError_InvalidIndex();
  m_str[index] = QChar(ch);
}

int OdString::compare(const OdString& other) const
{
  const int c = QString::compare(m_str, other.m_str, Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int OdString::iCompare(const OdString& other) const
{
  const int c = QString::compare(m_str, other.m_str, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int OdString::find(OdChar ch, int start) const
{
  if (start < 0 || start >= m_str.size())
    return -1;
  return int(m_str.indexOf(QChar(ch), start));
}

int OdString::find(const OdString& sub, int start) const
{
  if (start < 0 || start > m_str.size())
    return -1;
  return int(m_str.indexOf(sub.m_str, start));
}

int OdString::reverseFind(OdChar ch) const
{
  return int(m_str.lastIndexOf(QChar(ch)));
}

int OdString::findOneOf(const OdString& chars) const
{
  for (int i = 0; i < m_str.size(); ++i)
    if (chars.m_str.contains(m_str.at(i)))
      return i;
  return -1;
}

OdString OdString::left(int count) const
{
  return count <= 0 ? OdString() : OdString(m_str.left(count));
}

OdString OdString::right(int count) const
{
  return count <= 0 ? OdString() : OdString(m_str.right(count));
}

OdString OdString::mid(int start) const
{
  if (start < 0)
    start = 0;
  return start >= m_str.size() ? OdString() : OdString(m_str.mid(start));
}

OdString OdString::mid(int start, int count) const
{
  if (start < 0) {
    count += start;
    start = 0;
  }
  if (count <= 0 || start >= m_str.size())
    return OdString();
  return OdString(m_str.mid(start, count));
}

OdString OdString::spanIncluding(const OdString& chars) const
{
  int i = 0;
  while (i < m_str.size() && chars.m_str.contains(m_str.at(i)))
    ++i;
  return left(i);
}

OdString OdString::spanExcluding(const OdString& chars) const
{
  int i = 0;
  while (i < m_str.size() && !chars.m_str.contains(m_str.at(i)))
    ++i;
  return left(i);
}

OdString& OdString::trimLeft()
{
  int i = 0;
  while (i < m_str.size() && m_str.at(i).isSpace())
    ++i;
  m_str.remove(0, i);
  return *this;
}

OdString& OdString::trimLeft(OdChar ch)
{
  int i = 0;
  while (i < m_str.size() && m_str.at(i).unicode() == ch)
    ++i;
  m_str.remove(0, i);
  return *this;
}

OdString& OdString::trimLeft(const OdString& chars)
{
  int i = 0;
  while (i < m_str.size() && chars.m_str.contains(m_str.at(i)))
    ++i;
  m_str.remove(0, i);
  return *this;
}

OdString& OdString::trimRight()
{
  int n = int(m_str.size());
  while (n > 0 && m_str.at(n - 1).isSpace())
    --n;
  m_str.truncate(n);
  return *this;
}

OdString& OdString::trimRight(OdChar ch)
{
  int n = int(m_str.size());
  while (n > 0 && m_str.at(n - 1).unicode() == ch)
    --n;
  m_str.truncate(n);
  return *this;
}

OdString& OdString::trimRight(const OdString& chars)
{
  int n = int(m_str.size());
  while (n > 0 && chars.m_str.contains(m_str.at(n - 1)))
    --n;
  m_str.truncate(n);
  return *this;
}

OdString& OdString::makeUpper()
{
  m_str = m_str.toUpper();
  return *this;
}

OdString& OdString::makeLower()
{
  m_str = m_str.toLower();
  return *this;
}

OdString& OdString::makeReverse()
{
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

int OdString::replace(OdChar oldCh, OdChar newCh)
{
  const int n = int(m_str.count(QChar(oldCh)));
  if (n)
    m_str.replace(QChar(oldCh), QChar(newCh));
  return n;
}

int OdString::replace(const OdString& oldText, const OdString& newText)
{
  if (oldText.isEmpty())
    return 0;
  const int n = int(m_str.count(oldText.m_str));
  if (n)
    m_str.replace(oldText.m_str, newText.m_str);
  return n;
}

int OdString::remove(OdChar ch)
{
  const int n = int(m_str.count(QChar(ch)));
  if (n)
    m_str.remove(QChar(ch));
  return n;
}

int OdString::insert(int index, OdChar ch)
{
  index = std::clamp(index, 0, int(m_str.size()));
  m_str.insert(index, QChar(ch));
  return int(m_str.size());
}

int OdString::insert(int index, const OdString& text)
{
  index = std::clamp(index, 0, int(m_str.size()));
  m_str.insert(index, text.m_str);
  return int(m_str.size());
}

int OdString::deleteChars(int index, int count)
{
  if (index < 0 || index >= m_str.size() || count <= 0)
    return int(m_str.size());
  m_str.remove(index, count);
  return int(m_str.size());
}

namespace {
// Rewrites the engine's wide printf conventions into those of QString::vasprintf, which takes
// UTF-8 for %s and UTF-16 for %ls and %lc.
QByteArray toQtFormat(const OdChar* fmt)
{
  const QByteArray in = QString::fromUtf16(fmt).toUtf8();
  QByteArray out;
  out.reserve(in.size() + 8);
  for (int i = 0; i < in.size(); ++i) {
    const char c = in.at(i);
    out += c;
    if (c != '%')
      continue;
    if (i + 1 < in.size() && in.at(i + 1) == '%') {
      out += '%';
      ++i;
      continue;
    }
    // flags, width, precision
    int j = i + 1;
    while (j < in.size() && strchr("-+ #0", in.at(j)))
      out += in.at(j++);
    while (j < in.size() && (isdigit(uchar(in.at(j))) || in.at(j) == '*' || in.at(j) == '.'))
      out += in.at(j++);
    // length modifier
    enum { None, Narrow, Wide, Other } len = None;
    QByteArray lenText;
    if (j + 2 < in.size() && in.at(j) == 'I' && in.at(j + 1) == '6' && in.at(j + 2) == '4') {
      lenText = "ll";
      len = Other;
      j += 3;
    } else if (j + 2 < in.size() && in.at(j) == 'I' && in.at(j + 1) == '3' && in.at(j + 2) == '2') {
      len = Other;
      j += 3;
    } else if (j < in.size() && in.at(j) == 'h' && j + 1 < in.size() && strchr("sScC", in.at(j + 1))) {
      len = Narrow;
      ++j;
    } else if (j < in.size() && (in.at(j) == 'l' || in.at(j) == 'w') && j + 1 < in.size()
               && strchr("sScC", in.at(j + 1))) {
      len = Wide;
      ++j;
    } else {
      while (j < in.size() && strchr("hlLqjzt", in.at(j))) {
        lenText += in.at(j++);
        len = Other;
      }
    }
    if (j >= in.size()) {
      out += lenText;
      i = j - 1;
      continue;
    }
    const char conv = in.at(j);
    switch (conv) {
    case 's':
      out += (len == Narrow) ? "s" : "ls";
      break;
    case 'S':
      out += (len == Wide) ? "ls" : "s";
      break;
    case 'c':
      out += (len == Narrow) ? "c" : "lc";
      break;
    case 'C':
      out += (len == Wide) ? "lc" : "c";
      break;
    default:
      out += lenText;
      out += conv;
      break;
    }
    i = j;
  }
  return out;
}
} // namespace

OdString& OdString::formatV(const OdChar* fmt, va_list args)
{
  if (!fmt) {
    m_str.clear();
    return *this;
  }
  const QByteArray qtFmt = toQtFormat(fmt);
  m_str = QString::vasprintf(qtFmt.constData(), args);
  return *this;
}

OdString& OdString::format(const OdChar* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

OdString OdString::formatted(const OdChar* fmt, ...)
{
  OdString s;
  va_list args;
  va_start(args, fmt);
  s.formatV(fmt, args);
  va_end(args);
  return s;
}

OdAnsiString OdString::toAnsi(OdCodePageId cp) const
{
  return OdAnsiString(*this, cp);
}

OdString odDToStr(double value, char format, int precision)
{
  return OdString(QString::number(value, format, precision));
}
