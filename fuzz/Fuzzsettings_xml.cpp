// Reads the input as a settings XML file.
#include "XmlSettingsFormat.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  XmlSettingsMap map;
  QString error;
  ReadXmlSettingsFile(buffer, map, &error);
  return 0;
}
