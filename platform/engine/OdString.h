#pragma once
// The engine's text type: UTF-16, implicitly shared, the same storage as QString.
#include <QString>
#include <cstdarg>
#include "OdTypes.h"
#include "OdCodePage.h"

class OdAnsiString;

class OdString
{
public:
  OdString() = default;
  OdString(const OdString&) = default;
  OdString(OdString&&) noexcept = default;
  OdString& operator=(const OdString&) = default;
  OdString& operator=(OdString&&) noexcept = default;

  OdString(const QString& s) : m_str(s) {}
  OdString(QString&& s) noexcept : m_str(std::move(s)) {}
  OdString(const OdChar* s) : m_str(s ? QString::fromUtf16(s) : QString()) {}
  OdString(const OdChar* s, int length) : m_str(s ? QString::fromUtf16(s, length) : QString()) {}
  OdString(OdChar ch, int repeat) : m_str(repeat > 0 ? QString(repeat, QChar(ch)) : QString()) {}
  // Wide C string (32-bit wchar_t here).
  OdString(const wchar_t* s) : m_str(s ? QString::fromWCharArray(s) : QString()) {}
  OdString(const wchar_t* s, int length) : m_str(s ? QString::fromWCharArray(s, length) : QString()) {}
  // 8-bit C string in the given code page; CP_UNDEFINED means UTF-8.
  OdString(const char* s, OdCodePageId cp = CP_UNDEFINED);
  OdString(const char* s, int length, OdCodePageId cp);
  OdString(const OdAnsiString& s);

  // Conversions to Qt.
  const QString& qstr() const { return m_str; }
  QString toQString() const { return m_str; }
  explicit operator QString() const { return m_str; }
  std::wstring toStdWString() const { return m_str.toStdWString(); }
  QByteArray toUtf8() const { return m_str.toUtf8(); }

  // Null-terminated UTF-16 text; valid until the string changes.
  const OdChar* c_str() const { return reinterpret_cast<const OdChar*>(m_str.utf16()); }
  operator const OdChar*() const { return c_str(); }

  int getLength() const { return int(m_str.size()); }
  int length() const { return int(m_str.size()); }
  bool isEmpty() const { return m_str.isEmpty(); }
  OdString& empty() { m_str.clear(); return *this; }
  OdChar getAt(int index) const;                  // OdError_InvalidIndex when out of range
  void setAt(int index, OdChar ch);               // OdError_InvalidIndex when out of range
  OdChar operator[](int index) const { return getAt(index); }

  // Comparison: < 0, 0, > 0 by UTF-16 code units; iCompare without regard to case.
  int compare(const OdString& other) const;
  int compare(const OdChar* other) const { return compare(OdString(other)); }
  int iCompare(const OdString& other) const;
  int iCompare(const OdChar* other) const { return iCompare(OdString(other)); }
  int collate(const OdString& other) const { return QString::localeAwareCompare(m_str, other.m_str); }

  // Searching: index of the first match at or after start, -1 when none.
  int find(OdChar ch, int start = 0) const;
  int find(const OdString& sub, int start = 0) const;
  int find(const OdChar* sub, int start = 0) const { return find(OdString(sub), start); }
  int reverseFind(OdChar ch) const;
  int findOneOf(const OdString& chars) const;

  // Extraction (counts are clamped to the text).
  OdString left(int count) const;
  OdString right(int count) const;
  OdString mid(int start) const;
  OdString mid(int start, int count) const;
  OdString spanIncluding(const OdString& chars) const;
  OdString spanExcluding(const OdString& chars) const;

  // Trimming of white space or of the given characters.
  OdString& trimLeft();
  OdString& trimLeft(OdChar ch);
  OdString& trimLeft(const OdString& chars);
  OdString& trimRight();
  OdString& trimRight(OdChar ch);
  OdString& trimRight(const OdString& chars);
  OdString& trim() { trimLeft(); return trimRight(); }

  OdString& makeUpper();
  OdString& makeLower();
  OdString& makeReverse();

  // Editing; the counts returned are the number of replacements or removals.
  int replace(OdChar oldCh, OdChar newCh);
  int replace(const OdString& oldText, const OdString& newText);
  int remove(OdChar ch);
  int insert(int index, OdChar ch);
  int insert(int index, const OdString& text);
  int deleteChars(int index, int count = 1);

  // printf-style formatting with the engine's wide conventions: %s, %ls and %ws take a
  // UTF-16 string (const OdChar*, e.g. OdString::c_str()), %hs and %S an 8-bit UTF-8 string,
  // %c a UTF-16 character; %I64d is %lld; a null string prints as "(null)". The other
  // conversions are those of printf.
  OdString& format(const OdChar* fmt, ...);
  OdString& formatV(const OdChar* fmt, va_list args);
  static OdString formatted(const OdChar* fmt, ...);

  // 8-bit text in a code page (CP_UNDEFINED = UTF-8).
  OdAnsiString toAnsi(OdCodePageId cp = CP_UNDEFINED) const;

  // Kept for callers that ask the engine to refresh its wide copy: the text is always wide here.
  void syncUnicode() const {}

  OdString& operator+=(const OdString& s) { m_str += s.m_str; return *this; }
  OdString& operator+=(OdChar ch) { m_str += QChar(ch); return *this; }
  OdString& operator+=(const OdChar* s) { m_str += QString::fromUtf16(s); return *this; }
  friend OdString operator+(const OdString& a, const OdString& b) { return OdString(a.m_str + b.m_str); }
  friend OdString operator+(const OdString& a, const OdChar* b) { return OdString(a.m_str + QString::fromUtf16(b)); }
  friend OdString operator+(const OdChar* a, const OdString& b) { return OdString(QString::fromUtf16(a) + b.m_str); }
  friend OdString operator+(const OdString& a, OdChar b) { return OdString(a.m_str + QChar(b)); }

  friend bool operator==(const OdString& a, const OdString& b) { return a.m_str == b.m_str; }
  friend bool operator!=(const OdString& a, const OdString& b) { return a.m_str != b.m_str; }
  friend bool operator<(const OdString& a, const OdString& b) { return a.m_str < b.m_str; }
  friend bool operator>(const OdString& a, const OdString& b) { return a.m_str > b.m_str; }
  friend bool operator<=(const OdString& a, const OdString& b) { return a.m_str <= b.m_str; }
  friend bool operator>=(const OdString& a, const OdString& b) { return a.m_str >= b.m_str; }
  friend bool operator==(const OdString& a, const OdChar* b) { return a.compare(b) == 0; }
  friend bool operator!=(const OdString& a, const OdChar* b) { return a.compare(b) != 0; }

  static const OdString kEmpty;

private:
  QString m_str;
};

// A real as text: format 'f', 'e' or 'g' with the given precision (the C conventions).
OdString odDToStr(double value, char format = 'g', int precision = 6);

inline size_t qHash(const OdString& s, size_t seed = 0) noexcept { return qHash(s.qstr(), seed); }
