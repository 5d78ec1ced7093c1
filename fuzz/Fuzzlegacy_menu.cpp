// Reads the input as an older text menu file into a group; the group is then written as a
// group file and read again, which must give as many menus, context menus and definitions.
#include "FuzzGroupRoundTrip.h"
#include "model/import/LegacyMenuImporter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CFxUIGroupImpl group;
  LegacyMenuImporter importer(&group, nullptr);
  if (!importer.ImportText(text, QStringLiteral("fuzz.mnu")))
    return 0;
  CheckGroupRoundTrip(group);
  return 0;
}
