/*
 * Implements the engine's text type as a thin layer over one QString, with its own rules for bad
 * indexes, negative counts and null pointers. Text in 8-bit form enters through OdCharMapper;
 * after that, lengths and positions count UTF-16 units. The trimming and case methods change the
 * string in place and return it, so calls can be chained. Both format and formatted go through
 * formatV to formatWide, which reads the format one conversion at a time and takes each argument
 * from the list itself.
 */
#include "OdString.h"
#include "OdAnsiString.h"
#include "OdCharMapper.h"
#include "OdError.h"

const OdString OdString::kEmpty;

// A null pointer gives an empty string, as in the constructors for wide text.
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

// An index equal to the length is out of range too, although c_str() has its terminator there.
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

// Qt promises only the sign of the result, so it is reduced to exactly -1, 0 or 1.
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
  // Unlike the search for a character, a start equal to the length is allowed: an empty text is
  // found there, so find("", 3) in "abc" gives 3.
  if (start < 0 || start > m_str.size())
    return -1;
  return int(m_str.indexOf(sub.m_str, start));
}

int OdString::reverseFind(OdChar ch) const
{
  return int(m_str.lastIndexOf(QChar(ch)));
}

// The result is the earliest position in this string; the order of the characters in chars has no
// effect.
int OdString::findOneOf(const OdString& chars) const
{
  for (int i = 0; i < m_str.size(); ++i)
    if (chars.m_str.contains(m_str.at(i)))
      return i;
  return -1;
}

// QString::left returns the whole text for a negative count, so that case is caught here and gives
// an empty string. The same holds for right.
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
  // The part of the range before the text is cut off the count: mid(-2, 5) becomes start 0 and
  // count 3, the first three characters.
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

// The trimming methods first count the characters to drop and then cut once, so the rest of the
// text is moved a single time. Matching characters inside the text stay.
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
  // Qt would find an empty search text between all characters, so it is treated as no match.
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

// The index is clamped, not refused: 10 in a text of three characters appends, and -1 puts the
// character in front. The result is the new length, not a position.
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

// Returns the length after the call, also when a bad index or count leaves the text unchanged. A
// count that reaches past the end removes up to the end.
int OdString::deleteChars(int index, int count)
{
  if (index < 0 || index >= m_str.size() || count <= 0)
    return int(m_str.size());
  m_str.remove(index, count);
  return int(m_str.size());
}

namespace {
// printf-style formatting with the engine's wide conventions. Each conversion takes its
// argument itself, so a null string prints as "(null)" instead of crashing, and numbers go
// through the C library's own formatting.
QString pad(const QString& text, bool leftAlign, int width)
{
  // A width of -1, meaning none was given, ends here too.
  if (width <= text.size())
    return text;
  const QString fill(width - text.size(), QLatin1Char(' '));
  return leftAlign ? text + fill : fill + text;
}

// Each pass of the loop copies one plain character or handles one whole conversion: flags, width,
// precision, length, letter. The arguments must match the format in type and order, because
// nothing in the list can be checked.
QString formatWide(const QString& fmt, va_list args)
{
  QString out;
  const int n = int(fmt.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = fmt.at(i);
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (i + 1 < n && fmt.at(i + 1) == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    int j = i + 1;
    QByteArray flags;
    while (j < n && QStringLiteral("-+ #0").contains(fmt.at(j)))
      flags += char(fmt.at(j++).unicode());
    int width = -1;
    if (j < n && fmt.at(j) == QLatin1Char('*')) {
      // A '*' takes its int before the value itself is read, so the caller passes the width first,
      // then the precision, then the value.
      width = va_arg(args, int);
      if (width < 0) { // a negative '*' width means left alignment
        width = -width;
        flags += '-';
      }
      ++j;
    } else {
      // The first digit replaces the -1 that stands for no width: "12" goes from -1 to 1 and then
      // to 12.
      while (j < n && fmt.at(j).isDigit())
        width = (width < 0 ? 0 : width * 10) + fmt.at(j++).digitValue();
    }
    int precision = -1;
    if (j < n && fmt.at(j) == QLatin1Char('.')) {
      ++j;
      // A dot without digits means precision 0, as in C. A negative value from '*' stays negative
      // and later counts as no precision.
      precision = 0;
      if (j < n && fmt.at(j) == QLatin1Char('*')) {
        precision = va_arg(args, int);
        ++j;
      } else {
        while (j < n && fmt.at(j).isDigit())
          precision = precision * 10 + fmt.at(j++).digitValue();
      }
    }
    // length: 'h' narrow, 'l'/'w' wide, 'L' long double, 'q'/'ll'/'I64' 64-bit, 'z'/'t'/'j'
    QByteArray len;
    // Tested before the single letters because 'I' is not among them and would be taken for the
    // conversion letter. I32 leaves the length empty, which means a plain int.
    if (fmt.mid(j, 3) == QLatin1String("I64")) {
      len = "ll";
      j += 3;
    } else if (fmt.mid(j, 3) == QLatin1String("I32")) {
      j += 3;
    } else {
      while (j < n && QStringLiteral("hlLqjztw").contains(fmt.at(j)))
        len += char(fmt.at(j++).unicode());
    }
    // The format ended inside a conversion, so its text is copied as written: "abc %5" ends in
    // "%5".
    if (j >= n) {
      out += fmt.mid(i);
      break;
    }
    const char conv = char(fmt.at(j).unicode());
    i = j;
    // The conversion is rebuilt for the C library without its length, which each case below adds
    // to suit the type it reads. "%08I64d" gives "%08" here and "%08lld" for the call.
    QByteArray spec = "%" + flags;
    if (width >= 0)
      spec += QByteArray::number(width);
    if (precision >= 0)
      spec += "." + QByteArray::number(precision);
    // The first snprintf only measures; the second writes into a buffer with one more byte for the
    // terminator, which is then cut off. The value's type must agree with s.
    const auto number = [&](const QByteArray& s, auto value) {
      const int size = std::snprintf(nullptr, 0, s.constData(), value);
      QByteArray buf(size + 1, '\0');
      std::snprintf(buf.data(), size_t(size) + 1, s.constData(), value);
      buf.truncate(size);
      out += QString::fromLatin1(buf);
    };
    const bool narrow = len == "h";
    const bool wide = len == "l" || len == "w";
    switch (conv) {
    case 's':
    case 'S': {
      // The two letters have opposite defaults: 's' is wide unless 'h' is given, 'S' is 8-bit
      // unless 'l' or 'w' is given.
      const bool isWide = conv == 's' ? !narrow : wide;
      QString text;
      if (isWide) {
        const OdChar* p = va_arg(args, const OdChar*);
        text = p ? QString::fromUtf16(p) : QStringLiteral("(null)");
      } else {
        const char* p = va_arg(args, const char*);
        text = p ? QString::fromUtf8(p) : QStringLiteral("(null)");
      }
      // The text was converted whole, up to its terminator, before this cut, so a precision does
      // not make an unterminated array acceptable. "%.2s" with "abc" gives "ab".
      if (precision >= 0)
        text.truncate(precision);
      out += pad(text, flags.contains('-'), width);
      break;
    }
    case 'c':
    case 'C': {
      // Characters are promoted to int when passed through "...", so both widths are read as int.
      const int ch = va_arg(args, int);
      const bool isWide = conv == 'c' ? !narrow : wide;
      out += pad(isWide ? QString(QChar(char16_t(ch))) : QString(QLatin1Char(char(ch))), flags.contains('-'), width);
      break;
    }
    case 'd':
    case 'i':
      if (len == "ll" || len == "q" || len == "j")
        number(spec + "lld", va_arg(args, long long));
      else if (len == "l" || len == "z" || len == "t")
        number(spec + "ld", va_arg(args, long));
      else
        number(spec + "d", va_arg(args, int));
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      const char t[2] = { conv, 0 };
      if (len == "ll" || len == "q" || len == "j")
        number(spec + "ll" + t, va_arg(args, unsigned long long));
      else if (len == "l" || len == "z" || len == "t")
        number(spec + "l" + t, va_arg(args, unsigned long));
      else
        number(spec + t, va_arg(args, unsigned int));
      break;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
      // A float arrives as a double through "...", so only 'L' needs a type of its own.
      const char t[2] = { conv, 0 };
      if (len == "L")
        number(spec + "L" + t, va_arg(args, long double));
      else
        number(spec + t, va_arg(args, double));
      break;
    }
    case 'p':
      number(spec + "p", va_arg(args, void*));
      break;
    // The pointer is still taken from the list, so that later conversions read their own
    // arguments.
    case 'n':
      (void)va_arg(args, void*); // writes nothing back
      break;
    default:
      out += QLatin1Char('%') + QString::fromLatin1(flags) + fmt.at(j);
      break;
    }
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
  va_list copy;
  // Working on a copy leaves the caller's list where it was; the caller still ends it with va_end.
  va_copy(copy, args);
  // The format is copied and the result built apart before m_str changes, so fmt and the arguments
  // may point into this string's own text.
  m_str = formatWide(QString::fromUtf16(fmt), copy);
  va_end(copy);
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
