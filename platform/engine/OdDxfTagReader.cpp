/*
 * Turns a DXF buffer, ASCII or binary, into a stream of tags, each a group code with its value.
 * The constructor picks the format, then next() refills the one shared m_tag per call and returns
 * false when the input ends. Text values are views into the caller's buffer, which is not copied
 * and has to outlive the reader and its tags. A tag converts its own value on demand, and toText()
 * makes strings from raw bytes. Damage throws in strict mode; in tolerant mode next() catches it,
 * records where it was and looks for a place to go on.
 */
#include "OdDxfTagReader.h"

#include "OdError.h"
#include "OdString.h"
#include "OdCharMapper.h"

#include <QCoreApplication>
#include <QString>
#include <QTextCodec>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // followed by a zero byte
// The 21 characters of the sentinel plus its zero byte: comparisons cover the first 21, and the
// tags start after all 22.
const std::size_t kBinarySentinelSize = 22;

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s)
{
  while (!s.empty() && isSpace(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back()))
    s.remove_suffix(1);
  return s;
}

// The kind of value a group code carries in a binary file.
enum ValueKind { kString, kReal, kInt16, kInt32, kInt64, kBool8, kChunk };

// The kind decides how many bytes nextBinary() consumes, so a wrong row here puts the tags after
// it out of step. The tests lean on the returns above them: code 62 gets past the test for reals
// below 60 and comes out as kInt16. A code that no row names, such as 85, is read as a string.
ValueKind binaryKind(int code)
{
  // Only an ASCII file can give a negative code, since binary codes are read unsigned.
  if (code < 0)
    return kString;
  if (code < 10)
    return kString;
  if (code < 60)
    return kReal;
  if (code < 80)
    return kInt16;
  if (code >= 90 && code < 100)
    return kInt32;
  if (code == 100 || code == 101 || code == 102 || code == 105)
    return kString;
  if (code >= 110 && code < 150)
    return kReal;
  if (code >= 160 && code < 170)
    return kInt64;
  if (code >= 170 && code < 180)
    return kInt16;
  if (code >= 210 && code < 240)
    return kReal;
  if (code >= 270 && code < 290)
    return kInt16;
  if (code >= 290 && code < 300)
    return kBool8;
  if (code >= 300 && code < 310)
    return kString;
  if (code >= 310 && code < 320)
    return kChunk;
  if (code >= 320 && code < 370)
    return kString;
  if (code >= 370 && code < 390)
    return kInt16;
  if (code >= 390 && code < 400)
    return kString;
  if (code >= 400 && code < 410)
    return kInt16;
  if (code >= 410 && code < 420)
    return kString;
  if (code >= 420 && code < 430)
    return kInt32;
  if (code >= 430 && code < 440)
    return kString;
  if (code >= 440 && code < 460)
    return kInt32;
  if (code >= 460 && code < 470)
    return kReal;
  if (code >= 470 && code < 1000)
    return kString;
  if (code == 1004)
    return kChunk;
  if (code >= 1000 && code < 1010)
    return kString;
  if (code >= 1010 && code < 1060)
    return kReal;
  if (code >= 1060 && code < 1071)
    return kInt16;
  if (code == 1071)
    return kInt32;
  return kString;
}

// A real as an integer: the integer range bounds it (a plain cast of a larger value, or of
// nan, is undefined).
OdInt64 toInt64(double d)
{
  if (!(d == d))
    return 0;
  // The bound lies just under 2^63, which a double can hold but OdInt64 cannot, so whatever
  // reaches the cast fits.
  if (d >= 9.2233720368547748e18)
    return std::numeric_limits<OdInt64>::max();
  if (d <= -9.2233720368547758e18)
    return std::numeric_limits<OdInt64>::min();
  return static_cast<OdInt64>(d);
}

// Copies the bytes because p may not be aligned for T. The caller has to make sure that sizeof(T)
// bytes are left.
template <typename T> T readLE(const char* p)
{
  T v;
  std::memcpy(&v, p, sizeof(T));  // the build targets little-endian machines
  return v;
}

}  // namespace

double OdDxfTag::asDouble() const
{
  if (binaryNumber)
    return number;
  std::string_view s = trim(text);
  // std::from_chars accepts a minus sign but no plus sign.
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  double v = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Text that is no number, or one beyond the range of a double, gives 0. Characters after a
  // number are ignored: "1.5x" gives 1.5.
  if (r.ec != std::errc())
    return 0.0;
  return v;
}

OdInt64 OdDxfTag::asInt() const
{
  if (binaryNumber)
    return toInt64(number);
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  OdInt64 v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // An integer has to use up the whole trimmed text. "2.7" stops at the point, is parsed again as
  // a real and is cut to 2; 99999999999999999999 overflows, and the second parse ends at the
  // largest OdInt64.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
  {
    // Some writers put reals where integers belong ("1.0").
    double d = 0.0;
    auto rd = std::from_chars(s.data(), s.data() + s.size(), d);
    return rd.ec == std::errc() ? toInt64(d) : 0;
  }
  return v;
}

// Handles are hexadecimal text without a prefix: "1F" gives 31. Empty, unreadable or overflowing
// text gives 0, and so does a binary number, whose text is empty.
OdUInt64 OdDxfTag::asHandle() const
{
  std::string_view s = trim(text);
  OdUInt64 v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return r.ec == std::errc() ? v : 0;
}

// A cheap test that moves no reader state. It reads at most the first 4096 bytes and decides on
// the first pair of lines that is not a comment.
bool OdDxfTagReader::looksLikeDxf(const char* data, std::size_t size)
{
  if (size >= kBinarySentinelSize && std::memcmp(data, kBinarySentinel, kBinarySentinelSize - 1) == 0)
    return true;
  // ASCII: optional comments (999) and blank space, then "0" and "SECTION".
  std::string_view all(data, size < 4096 ? size : 4096);
  // A UTF-8 byte order mark would otherwise become part of the first group code and spoil the
  // match.
  if (all.size() >= 3 && static_cast<unsigned char>(all[0]) == 0xEF &&
      static_cast<unsigned char>(all[1]) == 0xBB && static_cast<unsigned char>(all[2]) == 0xBF)
    all.remove_prefix(3);
  std::size_t p = 0;
  auto line = [&](std::string_view& out) {
    if (p >= all.size())
      return false;
    std::size_t e = all.find('\n', p);
    if (e == std::string_view::npos)
      e = all.size();
    out = trim(all.substr(p, e - p));
    // At the last line this may point one past the end, which the test at the top of the next call
    // catches.
    p = e + 1;
    return true;
  };
  std::string_view code, value;
  while (line(code) && line(value))
  {
    if (code == "999")
      continue;
    return code == "0" && value == "SECTION";
  }
  return false;
}

OdDxfTagReader::OdDxfTagReader(const char* data, std::size_t size)
  : m_data(data), m_end(data + size), m_pos(data)
{
  if (size >= kBinarySentinelSize && std::memcmp(data, kBinarySentinel, kBinarySentinelSize - 1) == 0)
  {
    m_format = kBinary;
    // A one-byte code leaves 00 'S' after the sentinel, a two-byte code 00 00 'S', so the second
    // byte tells the two layouts apart.
    m_pos = data + kBinarySentinelSize;
    // R12 binary files give group codes in one byte ("0" then "SECTION"), later ones in two.
    m_twoByteCodes = !(m_pos + 1 < m_end && m_pos[0] == 0 && m_pos[1] == 'S');
    return;
  }
  if (!looksLikeDxf(data, size))
    throw OdError(eUnknownDxfFileFormat);
  if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
      static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
    m_pos += 3;
}

OdString OdDxfTagReader::where(std::size_t position) const
{
  return OdString(m_format == kAscii ? QCoreApplication::translate("OdDxfTagReader", "line %1").arg(qulonglong(position))
                                     : QCoreApplication::translate("OdDxfTagReader", "byte %1").arg(qulonglong(position)));
}

// Does not return, and callers count on that: they use pointers and sizes right after a failed
// check. The message key is marked for translation where it is passed in and translated here, in
// the same context.
void OdDxfTagReader::fail(const char* what) const
{
  const std::size_t at = m_format == kAscii ? m_line : m_tagStart;
  throw OdError(eBadDxfFile, OdString(QCoreApplication::translate("OdDxfTagReader", "Bad DXF file: %1 at %2")
                                        .arg(QCoreApplication::translate("OdDxfTagReader", what), where(at).qstr())));
}

bool OdDxfTagReader::isRealCode(int code) { return binaryKind(code) == kReal; }

// Strict mode throws. Tolerant mode flags the damage and puts zero in both number and text, so the
// tag reads as 0 in either format and reading goes on with the next tag.
void OdDxfTagReader::nonFinite()
{
  if (!m_tolerant)
    fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "a real value that is not a finite number"));
  // The tags around it are sound: only the record that holds it is damaged.
  m_damaged = true;
  m_damageLine = m_format == kAscii ? m_line : m_tagStart;
  m_tag.number = 0.0;
  m_tag.text = std::string_view("0");
}

bool OdDxfTagReader::next()
{
  // The tag given back is still in m_tag, so nothing is read again.
  if (m_pushedBack)
  {
    m_pushedBack = false;
    return true;
  }
  if (!m_tolerant)
    return m_format == kAscii ? nextAscii() : nextBinary();
  try
  {
    return m_format == kAscii ? nextAscii() : nextBinary();
  }
  catch (const OdError&)
  {
    m_damaged = true;
    // A group code 0 read whole starts the next record: the record before it ended sound.
    m_damageStartsRecord = m_codeRead && m_tag.code == 0;
    m_damageLine = position();
    if (m_format == kAscii)
    {
      m_damageLine = m_codeLineNumber;
      return resyncAscii();
    }
    // Binary tags have no line ends to find a new start by, so the rest of the file is given up
    // and later calls return false too.
    m_pos = m_end;
    return false;
  }
}

// Steps by single lines, not by pairs, because the damage may have shifted codes against values.
// On success m_tag holds the start of a record and m_pos lies beyond the damaged line, so repeated
// failures still move forward.
bool OdDxfTagReader::resyncAscii()
{
  // Lines from the damaged group code on: the first "0" followed by a record name starts the
  // next record.
  auto lineAt = [this](const char* from, const char*& next) {
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', m_end - from));
    next = nl ? nl + 1 : m_end;
    return trim(std::string_view(from, (nl ? nl : m_end) - from));
  };
  // Keeps a value "0", such as a layer name, from passing for a group code: the line after it is
  // then a code like "62", which does not start with a capital letter.
  auto isRecordName = [](std::string_view name) {
    if (name.empty() || !(name.front() >= 'A' && name.front() <= 'Z'))
      return false;
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        return false;
    return true;
  };
  const char* p = m_codeLine ? m_codeLine : m_pos;
  std::size_t line = m_codeLineNumber ? m_codeLineNumber - 1 : m_line;
  while (p < m_end)
  {
    const char* afterCode = nullptr;
    const std::string_view code = lineAt(p, afterCode);
    ++line;
    if (code == "0" && afterCode < m_end)
    {
      const char* afterName = nullptr;
      const std::string_view name = lineAt(afterCode, afterName);
      if (isRecordName(name))
      {
        m_tag.code = 0;
        m_tag.text = name;
        m_tag.binaryNumber = false;
        m_tag.binaryChunk = false;
        m_pos = afterName;
        m_line = line + 1;
        return true;
      }
    }
    p = afterCode;
  }
  m_pos = m_end;
  m_line = line;
  return false;
}

bool OdDxfTagReader::nextAscii()
{
  // Group code line.
  const char* p = m_pos;
  // Stays false until the code is parsed, so that next() can tell a failure in the code from one
  // in the value.
  m_codeRead = false;
  for (;;)
  {
    if (p >= m_end)
      return false;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', m_end - p));
    const char* lineEnd = nl ? nl : m_end;
    ++m_line;
    // Kept for resyncAscii(), which starts over from this line when the code or its value turns
    // out to be damaged.
    m_codeLine = p;
    m_codeLineNumber = m_line;
    const char* b = p;
    while (b < lineEnd && (*b == ' ' || *b == '\t'))
      ++b;
    const char* e = lineEnd;
    while (e > b && isSpace(e[-1]))
      --e;
    if (b == e)
    {
      // A blank line where a group code belongs: tolerated only at the very end.
      p = nl ? nl + 1 : m_end;
      if (p >= m_end)
        return false;
      fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "empty group code"));
    }
    int code = 0;
    auto r = std::from_chars(b, e, code);
    // The number has to fill the line: "10x" is an error, not code 10.
    if (r.ec != std::errc() || r.ptr != e)
      fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "bad group code"));
    m_tag.code = code;
    m_codeRead = true;
    p = nl ? nl + 1 : m_end;
    break;
  }
  // Value line: the whole line without its line end; leading blanks belong to strings.
  if (p >= m_end)
    fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "the file ends after a group code, without its value: it may be cut short"));
  const char* nl = static_cast<const char*>(std::memchr(p, '\n', m_end - p));
  // The last line may lack its line end only when it ends the file (0/EOF); any other value
  // there may be cut inside ("5" of "5.25").
  if (!nl && m_tag.code != 0)
  {
    ++m_line;
    fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "the file ends inside a value: it may be cut short"));
  }
  const char* lineEnd = nl ? nl : m_end;
  ++m_line;
  const char* e = lineEnd;
  // Only the carriage return goes; the number conversions trim blanks for themselves.
  if (e > p && e[-1] == '\r')
    --e;
  m_tag.text = std::string_view(p, e - p);
  m_tag.binaryNumber = false;
  m_tag.binaryChunk = false;
  m_pos = nl ? nl + 1 : m_end;
  // "nan" and "inf" parse as reals but are no coordinates: only values with such letters are
  // parsed here, the others cost one scan of a short line.
  if (isRealCode(m_tag.code))
  {
    for (char c : m_tag.text)
    {
      // Setting this bit folds capitals to small letters, so "NaN" and "INF" are caught too.
      const char l = static_cast<char>(c | 0x20);
      if (l == 'n' || l == 'i')
      {
        if (!std::isfinite(m_tag.asDouble()))
          nonFinite();
        break;
      }
    }
  }
  return true;
}

// Works on a local p and stores it in m_pos once the value is complete. Each read is preceded by a
// check of the bytes left.
bool OdDxfTagReader::nextBinary()
{
  const char* p = m_pos;
  // Errors in a binary file are reported by this byte offset, as there are no lines to count.
  m_tagStart = static_cast<std::size_t>(p - m_data);
  m_codeRead = false;
  if (p >= m_end)
    return false;
  int code;
  if (m_twoByteCodes)
  {
    if (m_end - p < 2)
      fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "the file ends inside a group code: it may be cut short"));
    code = readLE<OdUInt16>(p);
    p += 2;
  }
  else
  {
    code = static_cast<unsigned char>(*p++);
    // In the one-byte layout 255 announces a code too large for a byte: FF E8 03 is code 1000.
    if (code == 255)
    {
      if (m_end - p < 2)
        fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "the file ends inside a group code: it may be cut short"));
      code = readLE<OdUInt16>(p);
      p += 2;
    }
  }
  m_tag.code = code;
  m_codeRead = true;
  m_tag.binaryNumber = false;
  m_tag.binaryChunk = false;
  // Captures p by reference, so it measures from wherever p stands at the time of the call.
  auto need = [&](std::ptrdiff_t n) {
    if (m_end - p < n)
      fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "the file ends inside a value: it may be cut short"));
  };
  switch (binaryKind(code))
  {
  case kString:
  {
    // The zero byte ends the text and is skipped, but is not part of the view.
    const char* z = static_cast<const char*>(std::memchr(p, 0, m_end - p));
    if (!z)
      fail(QT_TRANSLATE_NOOP("OdDxfTagReader", "the file ends inside a text value: it may be cut short"));
    m_tag.text = std::string_view(p, z - p);
    p = z + 1;
    break;
  }
  case kReal:
    need(8);
    m_tag.number = readLE<double>(p);
    m_tag.binaryNumber = true;
    p += 8;
    if (!std::isfinite(m_tag.number))
    {
      m_pos = p;
      nonFinite();
      m_tag.binaryNumber = true;
    }
    break;
  case kInt16:
    need(2);
    m_tag.number = readLE<OdInt16>(p);
    m_tag.binaryNumber = true;
    p += 2;
    break;
  case kInt32:
    need(4);
    m_tag.number = readLE<OdInt32>(p);
    m_tag.binaryNumber = true;
    p += 4;
    break;
  case kInt64:
    need(8);
    m_tag.number = static_cast<double>(readLE<OdInt64>(p));
    m_tag.binaryNumber = true;
    p += 8;
    break;
  case kBool8:
    need(1);
    m_tag.number = static_cast<unsigned char>(*p);
    m_tag.binaryNumber = true;
    p += 1;
    break;
  case kChunk:
  {
    // One length byte, then that many bytes, so a chunk holds 0 to 255. The length itself has to
    // be checked before it is read.
    need(1);
    std::size_t n = static_cast<unsigned char>(*p++);
    need(static_cast<std::ptrdiff_t>(n));
    m_tag.text = std::string_view(p, n);  // raw bytes: the record filer gives them in hex
    m_tag.binaryChunk = true;
    p += n;
    break;
  }
  }
  // Drops the text of an earlier tag, which asHandle() or another reader of text would otherwise
  // take for this one's.
  if (m_tag.binaryNumber)
    m_tag.text = std::string_view();
  m_pos = p;
  return true;
}

// Pure ASCII skips the codecs. Other bytes are read as UTF-8 if m_utf8 is set, else by the
// drawing's code page, with ANSI 1252 and then Latin-1 as fallbacks.
OdString OdDxfTagReader::toText(std::string_view bytes) const
{
  bool ascii = true;
  bool escapes = false;
  for (char c : bytes)
  {
    if (static_cast<unsigned char>(c) >= 0x80)
      ascii = false;
    else if (c == '\\')
      escapes = true;
  }
  QString s;
  if (ascii)
    s = QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size()));
  else if (m_utf8)
    s = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
  else
  {
    QTextCodec* codec = OdCharMapper::codec(m_codePage);
    if (!codec)
      codec = OdCharMapper::codec(CP_ANSI_1252);
    s = codec ? codec->toUnicode(bytes.data(), static_cast<int>(bytes.size()))
              : QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size()));
  }
  // Runs on the converted text, not the bytes: in double-byte code pages the second byte of a
  // character can equal a backslash.
  if (escapes && !m_utf8)
    s = decodeEscapes(s);
  return OdString(s);
}

namespace
{
// Returns -1 if fewer than count characters are left or one is not a hexadecimal digit. With the
// four digits asked for here the value stays within 0xFFFF.
int hexDigits(const QString& s, qsizetype from, int count)
{
  if (from + count > s.size())
    return -1;
  int value = 0;
  for (int k = 0; k < count; ++k)
  {
    const char16_t c = s.at(from + k).unicode();
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return -1;
    value = value * 16 + d;
  }
  return value;
}

// The double-byte code pages of \M+n escapes, by n.
OdCodePageId escapeCodePage(char16_t n)
{
  switch (n)
  {
  case '1': return CP_ANSI_932;
  case '2': return CP_ANSI_950;
  case '3': return CP_ANSI_949;
  case '4': return CP_ANSI_1361;
  case '5': return CP_ANSI_936;
  default: return CP_UNDEFINED;
  }
}
} // namespace

// Copies the text between escapes in runs and puts the decoded character in place of each escape.
// An escape that is malformed or cannot be decoded stays in the text as written. In "A\U+00E9B"
// the escape starts at 1, "A" and the decoded character go to out, done becomes 8, and the "B" is
// added at the end.
QString OdDxfTagReader::decodeEscapes(const QString& text)
{
  QString out;
  qsizetype done = 0;  // text before this is in out
  for (qsizetype i = text.indexOf(QLatin1Char('\\')); i >= 0 && i + 2 < text.size();
       i = text.indexOf(QLatin1Char('\\'), i + 1))
  {
    const QChar kind = text.at(i + 1);
    if (text.at(i + 2) != QLatin1Char('+'))
      continue;
    if (kind == QLatin1Char('U') || kind == QLatin1Char('u'))
    {
      const int unit = hexDigits(text, i + 3, 4);
      if (unit < 0)
        continue;
      // A character beyond 16 bits written whole (\U+0001F600): its first four digits would
      // be a control character, which no name or text holds.
      const int high = hexDigits(text, i + 7, 4);
      const uint wide = high >= 0 ? (uint(unit) << 16) | uint(high) : 0;
      out += QStringView(text).mid(done, i - done);
      // The first four digits are the upper half of the code point: 0001 and F600 make 0x1F600,
      // and eleven characters are used up. In "\U+00411234" the first four give 0x41, so only "A"
      // is decoded and "1234" stays text.
      if (unit >= 0x1 && unit <= 0x10 && wide >= 0x10000 && wide <= 0x10FFFF)
      {
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&wide), 1);
        done = i + 11;
      }
      else
      {
        // Appended as one UTF-16 unit, so two escapes in a row that hold a surrogate pair join
        // into one character.
        out += QChar(char16_t(unit));
        done = i + 7;
      }
      // The loop searches from i + 1, which is then the first character after the escape.
      i = done - 1;
    }
    else if (kind == QLatin1Char('M') || kind == QLatin1Char('m'))
    {
      // \M+nXXXX: a character of a double-byte code page, its two bytes in hexadecimal.
      if (i + 3 >= text.size())
        continue;
      // In "\M+182A0" the 1 selects code page 932 and 82A0 are the two bytes.
      const OdCodePageId cp = escapeCodePage(text.at(i + 3).unicode());
      const int bytes = hexDigits(text, i + 4, 4);
      QTextCodec* codec = cp != CP_UNDEFINED ? OdCharMapper::codec(cp) : nullptr;
      if (bytes < 0 || !codec)
        continue;
      const char pair[2] = {char(bytes >> 8), char(bytes & 0xFF)};
      const QString decoded = codec->toUnicode(pair, bytes > 0xFF ? 2 : 1);
      if (decoded.isEmpty() || decoded.contains(QChar::ReplacementCharacter))
        continue;
      out += QStringView(text).mid(done, i - done);
      out += decoded;
      done = i + 8;
      i = done - 1;
    }
  }
  // Each decoded escape moves done past itself, so zero means that none was found and the text can
  // be returned unchanged.
  if (done == 0)
    return text;
  out += QStringView(text).mid(done);
  return out;
}
