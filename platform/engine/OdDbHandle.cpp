/*
 * Turns handles into hexadecimal text and back. Parsing is all or nothing: blanks around the
 * digits are dropped, and anything else unexpected gives 0, the null handle.
 */
#include "OdDbHandle.h"

#include "OdString.h"

#include <charconv>
#include <cstring>

namespace {
OdUInt64 parseHex(const char* b, const char* e)
{
  while (b < e && (*b == ' ' || *b == '\t'))
    ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r'))
    --e;
  OdUInt64 v = 0;
  auto r = std::from_chars(b, e, v, 16);
  // Empty text, a value over 64 bits and leftover characters all give 0; "0x1F" stops at the x and
  // gives 0 too.
  if (r.ec != std::errc() || r.ptr != e)
    return 0;
  return v;
}
}  // namespace

OdDbHandle::OdDbHandle(const OdString& hex)
{
  QByteArray a = hex.qstr().toLatin1();
  m_value = parseHex(a.constData(), a.constData() + a.size());
}

OdDbHandle::OdDbHandle(const char* hex)
{
  m_value = hex ? parseHex(hex, hex + std::strlen(hex)) : 0;
}

int OdDbHandle::getIntoAsciiBuffer(char* buf) const
{
  // Sixteen digits hold any 64-bit value, leaving the 17th byte for the terminator.
  auto r = std::to_chars(buf, buf + 16, m_value, 16);
  *r.ptr = 0;
  int n = static_cast<int>(r.ptr - buf);
  for (int i = 0; i < n; ++i)
    if (buf[i] >= 'a' && buf[i] <= 'f')
      buf[i] = static_cast<char>(buf[i] - 'a' + 'A');
  return n;
}

OdString OdDbHandle::ascii() const
{
  char buf[17];
  int n = getIntoAsciiBuffer(buf);
  return OdString(QString::fromLatin1(buf, n));
}
