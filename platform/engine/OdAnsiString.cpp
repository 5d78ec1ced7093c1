/*
 * Converts, trims and formats 8-bit text; trimming and formatting change the object itself, keep
 * its code page and return it for chaining.
 */
#include "OdAnsiString.h"
#include "OdCharMapper.h"
#include "OdString.h"
#include <cstdio>

OdAnsiString::OdAnsiString(const OdString& s, OdCodePageId cp)
  : m_data(OdCharMapper::fromUnicode(s, cp)), m_cp(cp)
{
}

OdAnsiString& OdAnsiString::trimLeft()
{
  int i = 0;
  // The cast is needed because isspace is undefined for negative values, which bytes above 127 are
  // where char is signed.
  while (i < m_data.size() && isspace(uchar(m_data.at(i))))
    ++i;
  m_data.remove(0, i);
  return *this;
}

OdAnsiString& OdAnsiString::trimRight()
{
  int n = int(m_data.size());
  while (n > 0 && isspace(uchar(m_data.at(n - 1))))
    --n;
  m_data.truncate(n);
  return *this;
}

OdAnsiString& OdAnsiString::formatV(const char* fmt, va_list args)
{
  va_list copy;
  // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the second
  // pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) {
    m_data.clear();
    return *this;
  }
  QByteArray buf(n + 1, '\0');
  std::vsnprintf(buf.data(), size_t(n) + 1, fmt, args);
  buf.truncate(n);
  m_data = buf;
  return *this;
}

OdAnsiString& OdAnsiString::format(const char* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}
