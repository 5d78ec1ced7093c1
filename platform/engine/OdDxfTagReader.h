#pragma once
// Splits the bytes of a DXF file, ASCII or binary, into group-code/value pairs.
//
// The reader works on a buffer that stays alive while it runs (the whole file) and hands
// out tags that point into it: no string is allocated per line. Values are converted only
// when asked (asDouble, asInt, asText).
#include "OdTypes.h"
#include "OdCodePage.h"

#include <cstddef>
#include <string_view>

class OdString;
class QString;

class OdDxfTag
{
public:
  int code = -1;
  std::string_view text;       // the value's bytes (ASCII lines; binary strings and chunks)
  double number = 0.0;         // binary files: the value of a real or integer tag
  bool binaryNumber = false;   // the value came from a binary file as a number
  bool binaryChunk = false;    // the value is raw bytes of a binary chunk (codes 310-319, 1004)

  double asDouble() const;     // a number that does not parse reads as 0
  OdInt64 asInt() const;       // likewise; reals beyond the integer range are clamped to it
  bool asBool() const { return asInt() != 0; }
  OdUInt64 asHandle() const;   // hexadecimal text
  bool is(int c, std::string_view t) const { return code == c && text == t; }
};

class OdDxfTagReader
{
public:
  enum Format { kAscii, kBinary };

  // data/size: the whole file. Raises OdError(eUnknownDxfFileFormat) when it is neither.
  OdDxfTagReader(const char* data, std::size_t size);

  Format format() const { return m_format; }

  // Reads the next tag into m_tag; false at the end of the data. A malformed group code, a
  // value cut short or a real that is not a finite number ("nan", "inf") raises
  // OdError(eBadDxfFile) whose description names the fault and its line (ASCII) or byte
  // offset (binary).
  bool next();
  // The next call of next() gives the current tag again.
  void pushBack() { m_pushedBack = true; }
  const OdDxfTag& tag() const { return m_tag; }
  // Line number (ASCII) or byte offset (binary) of the current tag, for messages.
  std::size_t position() const { return m_format == kAscii ? m_line : m_tagStart; }
  // Line of the current tag's group code (ASCII) or its byte offset (binary).
  std::size_t tagStart() const { return m_format == kAscii ? m_codeLineNumber : m_tagStart; }

  // Recovery: a malformed tag no longer raises. The reader goes on at the next line that starts
  // a record (a group code 0 followed by a record name) and remembers the damage and its line;
  // takeDamage reports it once. A damaged binary file ends at the damage.
  void setTolerant(bool tolerant) { m_tolerant = tolerant; }
  // startsRecord: the damage began at a group code 0, so the record read before it is whole.
  bool takeDamage(std::size_t& line, bool& startsRecord)
  {
    const bool damaged = m_damaged;
    m_damaged = false;
    line = m_damageLine;
    startsRecord = m_damageStartsRecord;
    m_damageStartsRecord = false;
    return damaged;
  }

  // The description of a read error: what is wrong and where ("line 12", "byte 345").
  OdString where(std::size_t position) const;

  // Whether the bytes start like a DXF file of either format.
  static bool looksLikeDxf(const char* data, std::size_t size);

  // Text of a value: UTF-8 (R2007 and later), or the 8-bit code page of older files,
  // with the \U+XXXX escapes of older files decoded.
  void setUtf8(bool utf8) { m_utf8 = utf8; }
  void setCodePage(OdCodePageId cp) { m_codePage = cp; }
  OdString toText(std::string_view bytes) const;
  // The escapes of files older than R2007 decoded: \U+XXXX (one UTF-16 unit; \U+XXXXXXXX a
  // character beyond 16 bits), and \M+nXXXX (a character of the double-byte code page n: 1
  // Japanese, 2 traditional Chinese, 3 Korean, 4 Johab, 5 simplified Chinese); hexadecimal
  // in either case. Anything else, an escape cut short or one that names no character
  // included, stays as written.
  static QString decodeEscapes(const QString& text);

private:
  bool nextAscii();
  bool nextBinary();
  [[noreturn]] void fail(const char* what) const;
  // A real that is not a finite number: an error, or in recovery damage of the record only.
  void nonFinite();
  static bool isRealCode(int code);
  bool resyncAscii();

  const char* m_data;
  const char* m_end;
  const char* m_pos;
  Format m_format = kAscii;
  bool m_twoByteCodes = true;
  bool m_pushedBack = false;
  bool m_utf8 = false;
  OdCodePageId m_codePage = CP_ANSI_1252;
  std::size_t m_line = 0;
  std::size_t m_tagStart = 0;
  bool m_tolerant = false;
  bool m_damaged = false;
  bool m_damageStartsRecord = false;
  bool m_codeRead = false;  // the current tag's group code has been read whole
  std::size_t m_damageLine = 0;
  const char* m_codeLine = nullptr;  // start of the group-code line being read
  std::size_t m_codeLineNumber = 0;
  OdDxfTag m_tag;
};
