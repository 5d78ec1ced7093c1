#pragma once
// CFxString: the text type of every kernel interface. UTF-16, held in a QString, so that
// conversions to and from QString share the data.
#include <QString>
#include <QByteArray>
#include <cstdarg>
#include <string>
#include <vector>

class OdString;

class CFxString
{
public:
  // Windows code page numbers understood by the 8-bit conversions. 0 means the program's
  // ANSI code page, which on this platform is UTF-8 (65001).
  enum : unsigned { kAnsiCodePage = 0, kUtf8CodePage = 65001 };

  CFxString() = default;
  CFxString(const QString& s) : m_s(s) {}
  CFxString(QString&& s) noexcept : m_s(std::move(s)) {}
  CFxString(const char16_t* s);
  CFxString(const char16_t* s, int length);
  CFxString(const wchar_t* s);
  CFxString(const wchar_t* s, int length);
  CFxString(const std::wstring& s);
  CFxString(const std::u16string& s);
  // UTF-8 text (source literals).
  CFxString(const char* s);
  CFxString(QChar c, int count = 1);
  CFxString(const OdString& s);

  // 8-bit text in the given Windows code page.
  static CFxString from_ansi_str(const char* s, unsigned codePage = kAnsiCodePage);
  static CFxString from_ansi_str(const QByteArray& s, unsigned codePage = kAnsiCodePage);
  // The 8-bit form in the given code page; characters the code page cannot hold become "?".
  QByteArray ansi_str(unsigned codePage = kAnsiCodePage) const;
  // True when a Windows code page number is known to the conversions.
  static bool isCodePageSupported(unsigned codePage);

  // Conversions.
  const QString& toQString() const { return m_s; }
  operator const QString&() const { return m_s; }
  operator OdString() const;
  OdString toOdString() const;
  std::wstring toWString() const;
  std::u16string toU16String() const;
  QByteArray toUtf8() const { return m_s.toUtf8(); }
  // Null-terminated UTF-16 contents; valid until the string is changed.
  const char16_t* c_str() const;

  int getLength() const { return int(m_s.size()); }
  bool isEmpty() const { return m_s.isEmpty(); }
  void empty() { m_s.clear(); }
  char16_t getAt(int i) const { return m_s.at(i).unicode(); }
  char16_t operator[](int i) const { return getAt(i); }
  void setAt(int i, char16_t c) { m_s[i] = QChar(c); }

  // printf-style formatting of wide text. %s and %ls take a null-terminated UTF-16 string
  // (const char16_t*, the engine's character type), %hs and %S an 8-bit (UTF-8) string,
  // %c and %lc a character; numbers as in C, plus the length prefix I64. %n is refused.
  CFxString& format(const char16_t* fmt, ...);
  CFxString& vformat(const char16_t* fmt, va_list args);
  // The same with a 32-bit wide format (the add-on interface), where %s and %ls take
  // const wchar_t*.
  CFxString& formatW(const wchar_t* fmt, ...);
  CFxString& vformatW(const wchar_t* fmt, va_list args);
  // 8-bit formatting (the add-on interface): the format and %s/%hs strings are in the ANSI
  // code page, %ls and %S take const wchar_t*.
  CFxString& formatA(const char* fmt, ...);
  CFxString& vformatA(const char* fmt, va_list args);
  static CFxString formatted(const char16_t* fmt, ...);

  // Comparisons: <0, 0, >0.
  int compare(const CFxString& other) const;
  int compareNoCase(const CFxString& other) const;
  // Compares with an 8-bit string in the ANSI code page, respecting case.
  int compareA(const char* other) const;
  bool equal(const CFxString& other) const { return m_s == other.m_s; }
  bool equalNoCase(const CFxString& other) const;

  // Searching: index or -1.
  int find(const CFxString& what, int start = 0) const;
  int find(char16_t c, int start = 0) const;
  int findNoCase(const CFxString& what, int start = 0) const;
  int reverseFind(char16_t c) const;
  int findOneOf(const CFxString& chars) const;
  bool startsWith(const CFxString& s, bool noCase = false) const;
  bool endsWith(const CFxString& s, bool noCase = false) const;

  // Pieces; out-of-range counts are clamped.
  CFxString left(int count) const;
  CFxString mid(int start, int count = -1) const;
  CFxString right(int count) const;

  // In-place changes, returning *this.
  CFxString& trimLeft();
  CFxString& trimLeft(char16_t c);
  CFxString& trimLeft(const CFxString& chars);
  CFxString& trimRight();
  CFxString& trimRight(char16_t c);
  CFxString& trimRight(const CFxString& chars);
  CFxString& trim() { return trimRight().trimLeft(); }
  CFxString& makeUpper();
  CFxString& makeLower();
  CFxString toUpper() const;
  CFxString toLower() const;
  // Replaces every occurrence; returns the number replaced.
  int replace(const CFxString& before, const CFxString& after);
  int replace(char16_t before, char16_t after);
  int remove(char16_t c);
  CFxString& insert(int index, const CFxString& s);
  CFxString& deleteChars(int index, int count = 1);

  // Splits at every separator; empty pieces are dropped.
  std::vector<CFxString> SplitW(char16_t separator) const;
  std::vector<CFxString> SplitW(const CFxString& separator) const;

  // The text with &, <, > and " written as HTML entities (line breaks are kept).
  CFxString EncodeHTML() const;

  CFxString& operator=(const QString& s) { m_s = s; return *this; }
  CFxString& operator=(const char16_t* s) { return *this = CFxString(s); }
  CFxString& operator=(const wchar_t* s) { return *this = CFxString(s); }
  CFxString& operator=(const char* s) { return *this = CFxString(s); }
  CFxString& operator=(const OdString& s);
  CFxString& operator+=(const CFxString& s) { m_s += s.m_s; return *this; }
  CFxString& operator+=(char16_t c) { m_s += QChar(c); return *this; }

  friend CFxString operator+(const CFxString& a, const CFxString& b) { return CFxString(a.m_s + b.m_s); }
  friend CFxString operator+(const CFxString& a, const char16_t* b) { return a + CFxString(b); }
  friend CFxString operator+(const char16_t* a, const CFxString& b) { return CFxString(a) + b; }
  friend CFxString operator+(const CFxString& a, const char* b) { return a + CFxString(b); }
  friend CFxString operator+(const char* a, const CFxString& b) { return CFxString(a) + b; }
  friend bool operator==(const CFxString& a, const CFxString& b) { return a.m_s == b.m_s; }
  friend bool operator!=(const CFxString& a, const CFxString& b) { return a.m_s != b.m_s; }
  friend bool operator<(const CFxString& a, const CFxString& b) { return a.compare(b) < 0; }
  friend bool operator>(const CFxString& a, const CFxString& b) { return a.compare(b) > 0; }
  friend bool operator<=(const CFxString& a, const CFxString& b) { return a.compare(b) <= 0; }
  friend bool operator>=(const CFxString& a, const CFxString& b) { return a.compare(b) >= 0; }
  friend bool operator==(const CFxString& a, const char16_t* b) { return a == CFxString(b); }
  friend bool operator==(const CFxString& a, const char* b) { return a == CFxString(b); }
  friend bool operator!=(const CFxString& a, const char16_t* b) { return !(a == b); }
  friend bool operator!=(const CFxString& a, const char* b) { return !(a == b); }

  // Mixed operations with QString.
  friend bool operator==(const CFxString& a, const QString& b) { return a.m_s == b; }
  friend bool operator==(const QString& a, const CFxString& b) { return a == b.m_s; }
  friend bool operator!=(const CFxString& a, const QString& b) { return a.m_s != b; }
  friend bool operator!=(const QString& a, const CFxString& b) { return a != b.m_s; }
  friend CFxString operator+(const CFxString& a, const QString& b) { return CFxString(a.m_s + b); }
  friend CFxString operator+(const QString& a, const CFxString& b) { return CFxString(a + b.m_s); }

  // Mixed comparisons with the engine's string (exact, by UTF-16 code units).
  friend bool operator==(const CFxString& a, const OdString& b);
  friend bool operator==(const OdString& a, const CFxString& b) { return b == a; }
  friend bool operator!=(const CFxString& a, const OdString& b) { return !(a == b); }
  friend bool operator!=(const OdString& a, const CFxString& b) { return !(b == a); }
  friend CFxString operator+(const CFxString& a, const OdString& b) { return a + CFxString(b); }
  friend CFxString operator+(const OdString& a, const CFxString& b) { return CFxString(a) + b; }

  friend size_t qHash(const CFxString& s, size_t seed = 0) noexcept { return s.hashValue(seed); }

private:
  size_t hashValue(size_t seed) const noexcept;

  QString m_s;
};
