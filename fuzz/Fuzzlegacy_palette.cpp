// Reads the input as an older palette file into a group; the group is then written as a group
// file and read again, which must give as many tool bars and definitions.
#include "FuzzGroupRoundTrip.h"
#include "model/import/LegacyPaletteImporter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CFxUIGroupImpl group;
  LegacyPaletteImporter importer;
  if (!importer.ImportLines(text.split(QLatin1Char('\n')), QStringLiteral("fuzz.mnp"), &group))
    return 0;
  CheckGroupRoundTrip(group);
  return 0;
}
