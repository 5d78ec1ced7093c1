#pragma once
// KVTText: texts crossing the add-on interface. Wide texts are UTF-16; 8-bit texts use one
// codec, the locale's (the engine's code page 45 names the same one). A null text reads as
// empty; texts are read up to kMaxLength characters, so that an unterminated text from an
// add-on cannot run through all memory. Output goes into the caller's buffer within its size
// (size - 1 characters and a terminator) or into a string from the interface's allocator.
#include <QString>

#include <cstdint>

class QTextCodec;

namespace KVTText {

constexpr int kMaxLength = 1 << 24;

QTextCodec* Codec();
// The codec of 8-bit texts: the locale's unless set (tests set UTF-8 or Latin-1); null
// returns to the locale's.
void SetCodec(QTextCodec* codec);

QString FromA(const char* text);
QString FromW(const char16_t* text);
// At most the first count characters of a text, which need not be terminated after them.
QString FromA(const char* text, int count);
QString FromW(const char16_t* text, int count);
QByteArray ToA(const QString& text);
// The length of a wide text, at most kMaxLength.
int LengthW(const char16_t* text);

// New strings of the interface's allocator (freed with FreeStringA/W or with their node);
// null when memory runs out.
char* NewStringA(const QString& text);
char16_t* NewStringW(const QString& text);
char16_t* NewStringW(const char16_t* text, int length);

// Copies into the caller's buffer: at most size - 1 characters and a terminator. False for a
// null buffer or a size below 1 (nothing written).
bool CopyOutA(const QString& text, char* buffer, int size);
bool CopyOutW(const QString& text, char16_t* buffer, int size);

// An 8-bit text of an add-on as a wide one, for an 8-bit operation that hands its work to its
// wide twin; lives as long as the object.
class Wide
{
public:
  explicit Wide(const char* text) : m_text(FromA(text)) {}
  const char16_t* get() const { return reinterpret_cast<const char16_t*>(m_text.utf16()); }

private:
  QString m_text;
};

} // namespace KVTText
