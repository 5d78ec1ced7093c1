/*
 * Pairs a byte array with a code page label. Only the constructor from OdString converts text;
 * those taking bytes store them as given, and setCodepage relabels without re-encoding. Lengths
 * and positions count bytes, so in a multi-byte page a cut can split a character.
 */
#pragma once
// 8-bit text with the code page it is written in (CP_UNDEFINED: UTF-8).
#include <QByteArray>
#include <cstdarg>
#include "OdCodePage.h"

class OdString;

class OdAnsiString
{
public:
  OdAnsiString() = default;
  OdAnsiString(const char* s, OdCodePageId cp = CP_UNDEFINED) : m_data(s), m_cp(cp) {}
  // Takes exactly length bytes, zeros included; a negative length makes QByteArray read up to the
  // terminating zero instead.
  OdAnsiString(const char* s, int length, OdCodePageId cp = CP_UNDEFINED) : m_data(s, length), m_cp(cp) {}
  OdAnsiString(const QByteArray& bytes, OdCodePageId cp = CP_UNDEFINED) : m_data(bytes), m_cp(cp) {}
  // The text converted into the code page; throws OdError(eCodepageNotFound) when there is no codec.
  OdAnsiString(const OdString& s, OdCodePageId cp = CP_UNDEFINED);

  // The pointer is good only until the text is changed or destroyed.
  const char* c_str() const { return m_data.constData(); }
  operator const char*() const { return c_str(); }
  const QByteArray& bytes() const { return m_data; }
  int getLength() const { return int(m_data.size()); }
  bool isEmpty() const { return m_data.isEmpty(); }
  OdCodePageId codepage() const { return m_cp; }
  void setCodepage(OdCodePageId cp) { m_cp = cp; }

  // Stops at the first zero byte, whereas operator== compares the full length.
  int compare(const char* s) const { return qstrcmp(m_data.constData(), s); }
  int iCompare(const char* s) const { return qstricmp(m_data.constData(), s); }
  int find(char ch, int start = 0) const { return int(m_data.indexOf(ch, start)); }
  // A negative count is treated as 0, so left(-3) is empty; a count beyond the length gives the
  // whole text.
  OdAnsiString left(int n) const { return OdAnsiString(m_data.left(n < 0 ? 0 : n), m_cp); }
  OdAnsiString right(int n) const { return OdAnsiString(m_data.right(n < 0 ? 0 : n), m_cp); }
  OdAnsiString mid(int start, int n = -1) const { return OdAnsiString(m_data.mid(start, n), m_cp); }
  OdAnsiString& makeUpper() { m_data = m_data.toUpper(); return *this; }
  OdAnsiString& makeLower() { m_data = m_data.toLower(); return *this; }
  OdAnsiString& trimLeft();
  OdAnsiString& trimRight();
  OdAnsiString& format(const char* fmt, ...);
  OdAnsiString& formatV(const char* fmt, va_list args);

  // Appends the bytes unconverted and keeps this object's code page, so both sides should already
  // share one.
  OdAnsiString& operator+=(const OdAnsiString& s) { m_data += s.m_data; return *this; }
  OdAnsiString& operator+=(const char* s) { m_data += s; return *this; }
  // The comparisons ignore the code page: equal bytes under different pages count as equal.
  friend bool operator==(const OdAnsiString& a, const OdAnsiString& b) { return a.m_data == b.m_data; }
  friend bool operator!=(const OdAnsiString& a, const OdAnsiString& b) { return a.m_data != b.m_data; }
  friend bool operator<(const OdAnsiString& a, const OdAnsiString& b) { return a.m_data < b.m_data; }

private:
  QByteArray m_data;
  OdCodePageId m_cp = CP_UNDEFINED;
};
