/*
 * Implements the text class as a thin layer over a QString: 8-bit, UTF-16 and wchar_t input is
 * converted to UTF-16 on the way in, and searching, cutting and replacing are then handed to Qt.
 * The file-local decode and encode helpers carry the code page conversions, with UTF-8 as the
 * default. The three printf families differ only in their format character and in what a string
 * argument points to, and share one engine that builds its result apart from the object. Around
 * the Qt calls sit guards for negative, out-of-range and empty arguments, for which Qt's own
 * meaning differs from the one callers get here.
 */
#include "CFxString.h"

#include "OdString.h"

#include <QHash>
#include <QTextCodec>

#include <cstdio>
#include <cstdint>
#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace {

// Windows code page numbers and the codec that reads and writes each.
struct CodePageName { unsigned id; const char* codec; };
// The table is searched in order by number. 65001 has to stay in it, because codecFor turns code
// page 0 into that number before searching.
constexpr CodePageName kCodePages[] = {
  {437, "IBM437"},        {850, "IBM850"},        {852, "IBM852"},        {855, "IBM855"},
  {857, "IBM857"},        {860, "IBM860"},        {861, "IBM861"},        {862, "IBM862"},
  {863, "IBM863"},        {864, "IBM864"},        {865, "IBM865"},        {866, "IBM866"},
  {869, "IBM869"},        {874, "windows-874"},   {932, "Shift_JIS"},     {936, "GBK"},
  {949, "windows-949"},   {950, "Big5"},          {1250, "windows-1250"}, {1251, "windows-1251"},
  {1252, "windows-1252"}, {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"},
  {1256, "windows-1256"}, {1257, "windows-1257"}, {1258, "windows-1258"}, {1361, "cp1361"},
  {10000, "macintosh"},   {20127, "US-ASCII"},    {20866, "KOI8-R"},      {21866, "KOI8-U"},
  {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},  {28595, "ISO-8859-5"},  {28597, "ISO-8859-7"},
  {28599, "ISO-8859-9"},  {28605, "ISO-8859-15"}, {51949, "EUC-KR"},      {54936, "GB18030"},
  {65001, "UTF-8"},
};

// Null has two causes: the number is not in the table, or the running Qt has no codec of that
// name. Callers must handle null, as decode8 and encode8 do with their ASCII fallback.
QTextCodec* codecFor(unsigned codePage)
{
  if (codePage == CFxString::kAnsiCodePage)
    codePage = CFxString::kUtf8CodePage;
  for (const auto& cp : kCodePages)
    if (cp.id == codePage)
      return QTextCodec::codecForName(cp.codec);
  return nullptr;
}

// A negative n means the text ends at its zero byte. Otherwise exactly n bytes are read and a zero
// byte among them does not end the text. Null input gives an empty string whatever n is.
QString decode8(const char* s, qsizetype n, unsigned codePage)
{
  if (!s)
    return QString();
  if (n < 0)
    n = qsizetype(std::strlen(s));
  // UTF-8 goes straight to Qt without a codec; malformed sequences come out as U+FFFD instead of
  // failing.
  if (codePage == CFxString::kAnsiCodePage || codePage == CFxString::kUtf8CodePage)
    return QString::fromUtf8(s, n);
  if (QTextCodec* c = codecFor(codePage))
    return c->toUnicode(s, int(n));
  // An unknown code page: keep ASCII, mark the rest as not representable.
  QString out;
  out.reserve(n);
  // Every byte from 0x80 up gives one U+FFFD, so the result has as many characters as there were
  // bytes: 41 E9 becomes "A" and one replacement mark.
  for (qsizetype i = 0; i < n; ++i)
    out += (static_cast<unsigned char>(s[i]) < 0x80) ? QChar(s[i]) : QChar(QChar::ReplacementCharacter);
  return out;
}

// The reverse of decode8. A conversion never fails: what the target cannot hold turns into "?", so
// a round trip through a narrow code page can lose text.
QByteArray encode8(const QString& s, unsigned codePage)
{
  if (codePage == CFxString::kAnsiCodePage || codePage == CFxString::kUtf8CodePage)
    return s.toUtf8();
  if (QTextCodec* c = codecFor(codePage)) {
    // With this flag the codec writes a zero byte for a character it cannot hold, which the loop
    // below can recognise. An embedded U+0000 gives the same byte and so also ends up as "?",
    // while the UTF-8 branch above keeps it.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    QByteArray b = c->fromUnicode(s.constData(), int(s.size()), &state);
    // Codecs write 0 for characters they cannot hold when asked to; show "?" instead.
    for (char& ch : b)
      if (ch == '\0')
        ch = '?';
    return b;
  }
  QByteArray out;
  out.reserve(s.size());
  for (QChar ch : s)
    out += ch.unicode() < 0x80 ? char(ch.unicode()) : '?';
  return out;
}

// The text is copied, so the source may go away afterwards. With n left at -1 the length is found
// by scanning for the terminator; a given n is taken as is, zeros included.
QString fromU16(const char16_t* s, qsizetype n = -1)
{
  if (!s)
    return QString();
  if (n < 0) {
    n = 0;
    while (s[n])
      ++n;
  }
  return QString(reinterpret_cast<const QChar*>(s), n);
}

// Where wchar_t has 32 bits, a code point above U+FFFF becomes a surrogate pair, so the result can
// be longer than n.
QString fromWide(const wchar_t* s, qsizetype n = -1)
{
  if (!s)
    return QString();
  if (n < 0)
    n = qsizetype(std::wcslen(s));
  return QString::fromWCharArray(s, n);
}

// What a string argument of a printf conversion points to.
enum class StrArg { Utf16, Wide, Ansi };

// Reads format characters of any width as code units.
template <class C> char32_t unit(C c) { return static_cast<std::make_unsigned_t<C>>(c); }

// The printf engine shared by the three formatting families. Numbers go through the C
// library's snprintf; strings and characters are handled here, so that the string argument
// type is decided by the family (plain %s) and the size prefix (%hs, %ls, %S).
template <class C>
QString formatImpl(const C* fmt, va_list ap, StrArg plainS, StrArg longS, StrArg shortS)
{
  // Each conversion is parsed into spec, a plain char copy that snprintf understands whatever the
  // width of C. Arguments are taken from ap strictly in order and by the type the conversion
  // names, so a branch that takes the wrong type, or none, shifts all later ones.
  QString out;
  if (!fmt)
    return out;
  // Bytes are gathered and decoded as a run because one UTF-8 character may span several of them:
  // C3 A9 is a single letter, but decoded byte by byte would give two replacement marks. The run
  // must be flushed before anything else is added to out, or the order of the text changes.
  std::string literal8; // pending 8-bit literal text (only for char formats)
  auto flushLiteral = [&]() {
    if (!literal8.empty()) {
      out += decode8(literal8.data(), qsizetype(literal8.size()), CFxString::kAnsiCodePage);
      literal8.clear();
    }
  };
  auto appendLiteral = [&](C c) {
    if constexpr (sizeof(C) == 1)
      literal8 += char(c);
    else if constexpr (sizeof(C) == 2)
      out += QChar(char16_t(c));
    else {
      char32_t u = unit(c);
      // U+1F600, for example, is written as the pair D83D DE00.
      if (u > 0xFFFF) {
        out += QChar(QChar::highSurrogate(u));
        out += QChar(QChar::lowSurrogate(u));
      } else {
        out += QChar(char16_t(u));
      }
    }
  };

  const C* p = fmt;
  while (*p) {
    if (unit(*p) != '%') {
      appendLiteral(*p++);
      continue;
    }
    // Remembers where the conversion began, so that an unfinished or unknown one can be copied to
    // the output unchanged.
    const C* specStart = p;
    ++p;
    if (unit(*p) == '%') {
      appendLiteral(*p++);
      continue;
    }
    flushLiteral();
    std::string spec = "%";
    std::string flagsText;
    bool leftAlign = false;
    // strchr also matches the terminator, hence the test of *p first. It compares only the low
    // byte, hence the 0x80 test: without it U+0130 would pass for the flag "0".
    while (*p && std::strchr("-+ #0", int(unit(*p))) && unit(*p) < 0x80) {
      if (unit(*p) == '-')
        leftAlign = true;
      flagsText += char(unit(*p));
      spec += char(unit(*p++));
    }
    int width = -1;
    if (unit(*p) == '*') {
      width = va_arg(ap, int);
      // As in C, a negative width from the arguments means left alignment: -8 gives the spec
      // "%-8". INT_MIN has no positive counterpart, so INT_MAX stands in and is cut down further
      // below.
      if (width < 0) {
        leftAlign = true;
        spec += '-';
        flagsText += '-';
        width = width == INT_MIN ? INT_MAX : -width;
      }
      spec += std::to_string(width);
      ++p;
    } else {
      while (unit(*p) >= '0' && unit(*p) <= '9') {
        // The cap keeps the multiplication from overflowing an int on a long run of digits. The
        // digits still pile up in spec, which is harmless because any width above kMaxField has
        // spec rebuilt.
        width = std::min((width < 0 ? 0 : width) * 10 + int(unit(*p) - '0'), 1000000);
        spec += char(unit(*p++));
      }
    }
    int precision = -1;
    if (unit(*p) == '.') {
      spec += '.';
      ++p;
      // A point without digits means precision 0, as in C, so "%.s" writes no text at all.
      precision = 0;
      if (unit(*p) == '*') {
        precision = va_arg(ap, int);
        ++p;
        if (precision < 0)
          precision = -1;
        else
          spec += std::to_string(precision);
      } else {
        while (unit(*p) >= '0' && unit(*p) <= '9') {
          precision = std::min(precision * 10 + int(unit(*p) - '0'), 1000000);
          spec += char(unit(*p++));
        }
      }
    }
    // Length prefixes.
    enum Len { None, HH, H, L, LL, BigL, Z, J, T } len = None;
    // The prefix is kept in len and left out of spec; the number branches add the one that fits
    // the type they pass. That is how I64, unknown to standard printf, works as "ll". Testing p[1]
    // before p[2] keeps the lookahead from running past the terminator.
    for (;;) {
      char32_t c = unit(*p);
      if (c == 'h') { len = (len == H) ? HH : H; ++p; }
      else if (c == 'l') { len = (len == L) ? LL : L; ++p; }
      else if (c == 'L') { len = BigL; ++p; }
      else if (c == 'z') { len = Z; ++p; }
      else if (c == 'j') { len = J; ++p; }
      else if (c == 't') { len = T; ++p; }
      else if (c == 'I') {
        if (unit(p[1]) == '6' && unit(p[2]) == '4') { len = LL; p += 3; }
        else if (unit(p[1]) == '3' && unit(p[2]) == '2') { len = None; p += 3; }
        else { len = Z; ++p; }
      }
      else break;
    }
    // Field widths and precisions beyond any sensible text are cut down, so that a format
    // from outside cannot make the program allocate without bound.
    constexpr int kMaxField = 4096;
    if (width > kMaxField || precision > kMaxField) {
      width = std::min(width, kMaxField);
      precision = std::min(precision, kMaxField);
      // spec already contains the oversized digits, so it is put together again from the saved
      // flags: "%-5000d" becomes "%-4096d". The cut precision also limits strings, so "%.5000s"
      // writes at most 4096 UTF-16 units.
      spec = "%";
      for (char f : flagsText)
        spec += f;
      if (width >= 0)
        spec += std::to_string(width);
      if (precision >= 0)
        spec += "." + std::to_string(precision);
    }
    const char32_t conv = unit(*p);
    // A format such as "50%" gets here and is written as "50%". p stands on the terminator and
    // must not be moved past it.
    if (!conv) { // an unfinished conversion at the end is written as it stands
      for (const C* q = specStart; q < p; ++q)
        appendLiteral(*q);
      flushLiteral();
      break;
    }
    ++p;

    // Width and precision for text count UTF-16 units, and precision applies to strings but not to
    // characters. Filling is with spaces even under the flag "0": "%5.2s" with "abc" gives three
    // spaces and "ab".
    auto pad = [&](QString text) {
      if (precision >= 0 && (conv == 's' || conv == 'S') && text.size() > precision)
        text.truncate(precision);
      if (width > text.size()) {
        QString fill(width - text.size(), QLatin1Char(' '));
        text = leftAlign ? text + fill : fill + text;
      }
      out += text;
    };
    char buf[512];
    // The type of value must agree with lenText and conv, since snprintf trusts the spec. It
    // returns the length it needs without the terminator: "%600d" returns 600, too much for buf,
    // so the call is repeated with 601 bytes. A negative return, an error, adds nothing.
    auto number = [&](auto value, const char* lenText) {
      std::string s = spec + lenText + char(conv);
      int n = std::snprintf(buf, sizeof buf, s.c_str(), value);
      if (n >= int(sizeof buf)) {
        std::string big(size_t(n) + 1, '\0');
        std::snprintf(big.data(), big.size(), s.c_str(), value);
        out += QString::fromLatin1(big.data(), n);
      } else if (n > 0) {
        out += QString::fromLatin1(buf, n);
      }
    };

    switch (conv) {
    case 'd': case 'i':
      // Small types arrive promoted to int and are narrowed again as C does, so "%hhd" with 300
      // prints 44 (300 - 256). Pointer-sized values are widened to long long, so that one prefix
      // serves them on every platform.
      switch (len) {
      case HH: number(int(static_cast<signed char>(va_arg(ap, int))), ""); break;
      case H: number(int(static_cast<short>(va_arg(ap, int))), ""); break;
      case L: number(va_arg(ap, long), "l"); break;
      case LL: case J: number(va_arg(ap, long long), "ll"); break;
      case Z: case T: number(static_cast<long long>(va_arg(ap, std::ptrdiff_t)), "ll"); break;
      default: number(va_arg(ap, int), ""); break;
      }
      break;
    case 'u': case 'o': case 'x': case 'X':
      switch (len) {
      case HH: number(unsigned(static_cast<unsigned char>(va_arg(ap, unsigned))), ""); break;
      case H: number(unsigned(static_cast<unsigned short>(va_arg(ap, unsigned))), ""); break;
      case L: number(va_arg(ap, unsigned long), "l"); break;
      case LL: case J: number(va_arg(ap, unsigned long long), "ll"); break;
      case Z: case T: number(static_cast<unsigned long long>(va_arg(ap, size_t)), "ll"); break;
      default: number(va_arg(ap, unsigned), ""); break;
      }
      break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
      // A float arrives promoted to double, so only the prefix L needs a type of its own.
      if (len == BigL)
        number(va_arg(ap, long double), "L");
      else
        number(va_arg(ap, double), "");
      break;
    case 'p':
      number(va_arg(ap, void*), "");
      break;
    case 'c': case 'C': {
      // Characters arrive promoted to int in every family.
      char32_t u = char32_t(va_arg(ap, int));
      QString text;
      // In a char format "%c" is one byte, and "%C" or "%lc" a wide character; in the wide formats
      // it is the other way round, with "%C" and "%hc" as the byte forms.
      bool narrow = (sizeof(C) == 1) ? !(conv == 'C' || len == L) : (conv == 'C' || len == H);
      if (narrow) {
        // The byte is decoded alone, so from 0x80 up it is never a complete UTF-8 character and
        // shows as U+FFFD.
        char ch = char(u);
        text = decode8(&ch, 1, CFxString::kAnsiCodePage);
        if (text.isEmpty() && ch)
          text = QString(QChar(QChar::ReplacementCharacter));
      } else if (u > 0xFFFF && u <= 0x10FFFF) {
        text += QChar(QChar::highSurrogate(u));
        text += QChar(QChar::lowSurrogate(u));
      } else {
        text = QString(QChar(char16_t(u)));
      }
      pad(text);
      break;
    }
    case 's': case 'S': {
      // %S is the string of the other width than the format's own.
      StrArg kind = plainS;
      // An explicit length prefix wins over the meaning of the capital letter, so "%hS" is an
      // 8-bit string in each family.
      if (len == H)
        kind = shortS;
      else if (len == L || len == LL)
        kind = longS;
      else if (conv == 'S')
        kind = (sizeof(C) == 1) ? longS : shortS;
      QString text;
      // The argument must be null-terminated even when a precision is given, because the whole
      // string is converted before pad cuts it. A null pointer is written as "(null)" and is cut
      // and filled like other text: "%.3s" gives "(nu".
      switch (kind) {
      case StrArg::Utf16: {
        const char16_t* s = va_arg(ap, const char16_t*);
        text = s ? fromU16(s) : QStringLiteral("(null)");
        break;
      }
      case StrArg::Wide: {
        const wchar_t* s = va_arg(ap, const wchar_t*);
        text = s ? fromWide(s) : QStringLiteral("(null)");
        break;
      }
      case StrArg::Ansi: {
        const char* s = va_arg(ap, const char*);
        text = s ? decode8(s, -1, CFxString::kAnsiCodePage) : QStringLiteral("(null)");
        break;
      }
      }
      pad(text);
      break;
    }
    case 'n':
      // Writing through a pointer taken from the arguments is refused: the pointer is
      // consumed and nothing is written.
      (void)va_arg(ap, void*);
      break;
    default:
      // An unknown conversion is written as it stands.
      for (const C* q = specStart; q < p; ++q)
        appendLiteral(*q);
      // No value was taken for the unknown letter, so the next conversion reads the argument the
      // caller meant for this one.
      flushLiteral();
      break;
    }
  }
  // Literal text after the last conversion, such as the " km" of "%d km", is still pending in an
  // 8-bit format.
  flushLiteral();
  return out;
}

Qt::CaseSensitivity cs(bool noCase) { return noCase ? Qt::CaseInsensitive : Qt::CaseSensitive; }

} // namespace

CFxString::CFxString(const char16_t* s) : m_s(fromU16(s)) {}
// A negative length reads up to the terminator; any other length is trusted, so the buffer must
// hold that many units.
CFxString::CFxString(const char16_t* s, int length) : m_s(fromU16(s, length)) {}
CFxString::CFxString(const wchar_t* s) : m_s(fromWide(s)) {}
CFxString::CFxString(const wchar_t* s, int length) : m_s(fromWide(s, length)) {}
CFxString::CFxString(const std::wstring& s) : m_s(QString::fromStdWString(s)) {}
CFxString::CFxString(const std::u16string& s) : m_s(QString::fromStdU16String(s)) {}
CFxString::CFxString(const char* s) : m_s(s ? QString::fromUtf8(s) : QString()) {}
CFxString::CFxString(QChar c, int count) : m_s(count, c) {}

CFxString::CFxString(const OdString& s) : m_s(s.qstr()) {}
CFxString& CFxString::operator=(const OdString& s)
{
  m_s = s.qstr();
  return *this;
}
CFxString::operator OdString() const { return OdString(m_s); }
OdString CFxString::toOdString() const { return OdString(m_s); }

CFxString CFxString::from_ansi_str(const char* s, unsigned codePage)
{
  return CFxString(decode8(s, -1, codePage));
}

// Takes the length from the array, so zero bytes inside it do not end the text as they do in the
// pointer overload.
CFxString CFxString::from_ansi_str(const QByteArray& s, unsigned codePage)
{
  return CFxString(decode8(s.constData(), s.size(), codePage));
}

QByteArray CFxString::ansi_str(unsigned codePage) const { return encode8(m_s, codePage); }

// Also false for a listed code page whose codec the running Qt lacks. Conversions with an
// unsupported number still run, but keep only ASCII.
bool CFxString::isCodePageSupported(unsigned codePage) { return codecFor(codePage) != nullptr; }

std::wstring CFxString::toWString() const { return m_s.toStdWString(); }
std::u16string CFxString::toU16String() const { return m_s.toStdU16String(); }

// utf16() is used because it guarantees the terminator, even when the QString wraps raw data that
// has none.
const char16_t* CFxString::c_str() const { return reinterpret_cast<const char16_t*>(m_s.utf16()); }

CFxString& CFxString::format(const char16_t* fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  vformat(fmt, ap);
  va_end(ap);
  return *this;
}

// Works on a copy of the list, so the caller's args is not advanced. The result is complete before
// m_s is replaced, so an argument may point into this very string, as in s.format(u"%s!",
// s.c_str()). A null format leaves the string empty.
CFxString& CFxString::vformat(const char16_t* fmt, va_list args)
{
  va_list ap;
  va_copy(ap, args);
  m_s = formatImpl(fmt, ap, StrArg::Utf16, StrArg::Utf16, StrArg::Ansi);
  va_end(ap);
  return *this;
}

CFxString& CFxString::formatW(const wchar_t* fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  vformatW(fmt, ap);
  va_end(ap);
  return *this;
}

CFxString& CFxString::vformatW(const wchar_t* fmt, va_list args)
{
  va_list ap;
  va_copy(ap, args);
  m_s = formatImpl(fmt, ap, StrArg::Wide, StrArg::Wide, StrArg::Ansi);
  va_end(ap);
  return *this;
}

CFxString& CFxString::formatA(const char* fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  vformatA(fmt, ap);
  va_end(ap);
  return *this;
}

CFxString& CFxString::vformatA(const char* fmt, va_list args)
{
  va_list ap;
  va_copy(ap, args);
  // Here plain "%s" is 8-bit and only "%ls" and "%S" are wide, unlike in the other two families,
  // so a format string cannot be moved between them unchanged.
  m_s = formatImpl(fmt, ap, StrArg::Ansi, StrArg::Wide, StrArg::Ansi);
  va_end(ap);
  return *this;
}

CFxString CFxString::formatted(const char16_t* fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  CFxString s;
  s.vformat(fmt, ap);
  va_end(ap);
  return s;
}

int CFxString::compare(const CFxString& other) const
{
  return QString::compare(m_s, other.m_s, Qt::CaseSensitive);
}

// Ignores case without regard to the user's locale, so the resulting order is the same on every
// machine but is not a dictionary order.
int CFxString::compareNoCase(const CFxString& other) const
{
  return QString::compare(m_s, other.m_s, Qt::CaseInsensitive);
}

// A null pointer compares like an empty string.
int CFxString::compareA(const char* other) const
{
  return compare(from_ansi_str(other));
}

// Different lengths settle the matter without folding case, so "ß" and "ss" are never equal here.
bool CFxString::equalNoCase(const CFxString& other) const
{
  return m_s.size() == other.m_s.size() && compareNoCase(other) == 0;
}

int CFxString::find(const CFxString& what, int start) const
{
  // A start equal to the length is allowed, so an empty search text is found at the very end: in
  // "abc" from 3 the result is 3. Negative starts are refused because Qt would count them from the
  // end.
  if (start < 0 || start > m_s.size())
    return -1;
  return int(m_s.indexOf(what.m_s, start, Qt::CaseSensitive));
}

int CFxString::find(char16_t c, int start) const
{
  // Unlike the search for a string, a start equal to the length is refused, as no character can be
  // there.
  if (start < 0 || start >= m_s.size())
    return -1;
  return int(m_s.indexOf(QChar(c), start, Qt::CaseSensitive));
}

int CFxString::findNoCase(const CFxString& what, int start) const
{
  if (start < 0 || start > m_s.size())
    return -1;
  return int(m_s.indexOf(what.m_s, start, Qt::CaseInsensitive));
}

int CFxString::reverseFind(char16_t c) const { return int(m_s.lastIndexOf(QChar(c))); }

int CFxString::findOneOf(const CFxString& chars) const
{
  // The order of this string decides, not the order of chars: "a;b,c" searched for ",;" gives 1,
  // the semicolon.
  for (qsizetype i = 0; i < m_s.size(); ++i)
    if (chars.m_s.contains(m_s.at(i)))
      return int(i);
  return -1;
}

bool CFxString::startsWith(const CFxString& s, bool noCase) const { return m_s.startsWith(s.m_s, cs(noCase)); }
bool CFxString::endsWith(const CFxString& s, bool noCase) const { return m_s.endsWith(s.m_s, cs(noCase)); }

// The guard is needed because Qt's left returns the whole string for a negative count; right has
// the same guard.
CFxString CFxString::left(int count) const { return count <= 0 ? CFxString() : CFxString(m_s.left(count)); }

// With a start inside the text, the default count of -1 takes the rest, so mid(2) of "abcdef" is
// "cdef". A start at or past the end gives an empty string.
CFxString CFxString::mid(int start, int count) const
{
  if (start < 0) {
    if (count >= 0)
      count += start;
    start = 0;
  }
  if (start >= m_s.size() || count == 0 || (count < 0 && count != -1))
    return CFxString();
  return CFxString(m_s.mid(start, count));
}

CFxString CFxString::right(int count) const { return count <= 0 ? CFxString() : CFxString(m_s.right(count)); }

// Space is meant in the Unicode sense, so tabs, line breaks and the no-break space go too.
CFxString& CFxString::trimLeft()
{
  qsizetype i = 0;
  while (i < m_s.size() && m_s.at(i).isSpace())
    ++i;
  m_s.remove(0, i);
  return *this;
}

CFxString& CFxString::trimLeft(char16_t c) { return trimLeft(CFxString(QChar(c))); }

// chars is a set, not a prefix: trimming "ab" from the left of "baXab" leaves "Xab". An empty set
// removes nothing.
CFxString& CFxString::trimLeft(const CFxString& chars)
{
  qsizetype i = 0;
  while (i < m_s.size() && chars.m_s.contains(m_s.at(i)))
    ++i;
  m_s.remove(0, i);
  return *this;
}

// Finds the new length from the end and cuts once; text made up of spaces alone becomes empty.
CFxString& CFxString::trimRight()
{
  qsizetype n = m_s.size();
  while (n > 0 && m_s.at(n - 1).isSpace())
    --n;
  m_s.truncate(n);
  return *this;
}

CFxString& CFxString::trimRight(char16_t c) { return trimRight(CFxString(QChar(c))); }

CFxString& CFxString::trimRight(const CFxString& chars)
{
  qsizetype n = m_s.size();
  while (n > 0 && chars.m_s.contains(m_s.at(n - 1)))
    --n;
  m_s.truncate(n);
  return *this;
}

// Case mapping can change the length, as "ß" becomes "SS", so indexes found earlier may no longer
// fit.
CFxString& CFxString::makeUpper() { m_s = m_s.toUpper(); return *this; }
CFxString& CFxString::makeLower() { m_s = m_s.toLower(); return *this; }
CFxString CFxString::toUpper() const { return CFxString(m_s.toUpper()); }
CFxString CFxString::toLower() const { return CFxString(m_s.toLower()); }

int CFxString::replace(const CFxString& before, const CFxString& after)
{
  // To Qt an empty search text matches at every position, which would insert the replacement
  // throughout; here it changes nothing.
  if (before.isEmpty())
    return 0;
  int n = int(m_s.count(before.m_s, Qt::CaseSensitive));
  if (n)
    m_s.replace(before.m_s, after.m_s, Qt::CaseSensitive);
  return n;
}

// The result counts the matches, even when before and after are the same character and the text
// stays as it was.
int CFxString::replace(char16_t before, char16_t after)
{
  int n = int(m_s.count(QChar(before)));
  if (n)
    m_s.replace(QChar(before), QChar(after));
  return n;
}

int CFxString::remove(char16_t c)
{
  int n = int(m_s.count(QChar(c)));
  if (n)
    m_s.remove(QChar(c));
  return n;
}

CFxString& CFxString::insert(int index, const CFxString& s)
{
  // An index outside the text is moved to the nearer end: -3 inserts at the front, 99 appends.
  // Without this Qt would fill the gap past the end with spaces.
  index = qBound(0, index, int(m_s.size()));
  m_s.insert(index, s.m_s);
  return *this;
}

CFxString& CFxString::deleteChars(int index, int count)
{
  // A bad index or count is ignored, since Qt would take a negative index as counted from the end.
  // A count reaching past the end removes the rest.
  if (index >= 0 && index < m_s.size() && count > 0)
    m_s.remove(index, count);
  return *this;
}

std::vector<CFxString> CFxString::SplitW(char16_t separator) const
{
  std::vector<CFxString> parts;
  // With "/" the text "a//b/" gives "a" and "b", so the position of a piece does not tell which
  // field it was. Empty text gives no pieces.
  const QStringList list = m_s.split(QChar(separator), Qt::SkipEmptyParts);
  parts.reserve(size_t(list.size()));
  for (const QString& s : list)
    parts.emplace_back(s);
  return parts;
}

std::vector<CFxString> CFxString::SplitW(const CFxString& separator) const
{
  std::vector<CFxString> parts;
  // Qt would split at every character for an empty separator; here the whole text is the single
  // piece. A longer separator is matched as a whole, not as a set of characters.
  if (separator.isEmpty()) {
    if (!isEmpty())
      parts.push_back(*this);
    return parts;
  }
  const QStringList list = m_s.split(separator.m_s, Qt::SkipEmptyParts);
  parts.reserve(size_t(list.size()));
  for (const QString& s : list)
    parts.emplace_back(s);
  return parts;
}

CFxString CFxString::EncodeHTML() const { return CFxString(m_s.toHtmlEscaped()); }

bool operator==(const CFxString& a, const OdString& b) { return a.m_s == b.qstr(); }

// Hashes the exact text, in keeping with operator==. Containers keyed by this hash therefore tell
// keys apart by case, even where equalNoCase calls them equal.
size_t CFxString::hashValue(size_t seed) const noexcept { return qHash(m_s, seed); }
