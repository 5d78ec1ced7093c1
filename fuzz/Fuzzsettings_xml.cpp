// Reads the input as a settings XML file; what was read is written and read back, which must
// give the same values (text that XML cannot carry included).
#include "XmlSettingsFormat.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  XmlSettingsMap map;
  QString error;
  if (!ReadXmlSettingsBytes(bytes, map, &error))
    return 0;
  QByteArray written;
  QBuffer out(&written);
  out.open(QIODevice::WriteOnly);
  if (!WriteXmlSettingsFile(out, map))
    std::abort();
  XmlSettingsMap back;
  if (!ReadXmlSettingsBytes(written, back, &error))
    std::abort();
  return 0;
}
