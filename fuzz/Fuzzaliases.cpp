// Reads the input as a command alias file; what was read is written back as its pristine copy
// and read again, which must give the same aliases.
#include "AliasFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QMap<QString, QString> map, again;
  QByteArray pristine, second;
  QString error;
  if (!ReadAliasText(bytes, QStringLiteral("fuzz.xml"), map, pristine, &error))
    return 0;
  if (!ReadAliasText(pristine, QStringLiteral("fuzz.bak"), again, second, &error) || again != map)
    std::abort();
  return 0;
}
