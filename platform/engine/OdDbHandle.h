#pragma once
// A database handle: the 64-bit number that names an object inside one drawing for good.
#include "OdTypes.h"

class OdString;

class OdDbHandle
{
public:
  OdDbHandle() = default;
  OdDbHandle(OdUInt64 value) : m_value(value) {}
  // Hexadecimal text as drawings store it ("1F"); text that is not hexadecimal gives the null handle.
  explicit OdDbHandle(const OdString& hex);
  explicit OdDbHandle(const char* hex);

  bool isNull() const { return m_value == 0; }
  operator OdUInt64() const { return m_value; }
  OdUInt64 value() const { return m_value; }

  // Upper-case hexadecimal without leading zeros; "0" for the null handle.
  OdString ascii() const;
  // The same into buf (at least 17 bytes), zero-terminated; returns the number of digits.
  int getIntoAsciiBuffer(char* buf) const;

  OdDbHandle& operator++() { ++m_value; return *this; }
  OdDbHandle operator++(int) { OdDbHandle h(*this); ++m_value; return h; }
  OdDbHandle& operator+=(OdUInt64 n) { m_value += n; return *this; }

  friend bool operator==(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value == b.m_value; }
  friend bool operator!=(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value != b.m_value; }
  friend bool operator<(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value < b.m_value; }
  friend bool operator>(const OdDbHandle& a, const OdDbHandle& b) { return a.m_value > b.m_value; }

private:
  OdUInt64 m_value = 0;
};
