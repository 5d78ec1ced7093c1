// Reads the input as a customisation file of the foreign format ("cui") into a group, checked
// as every customisation XML file is; then applies it as an override document to that group.
// The group is written as a group file, which must be well-formed and read back with as many
// menus, context menus, tool bars and definitions.
#include "FuzzGroupRoundTrip.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fuzz.cui"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  CFxUIGroupImpl group;
  if (!group.LoadForeignFile(path))
    return 0;
  QString error;
  group.ApplyOverrides(path, error);
  CheckGroupRoundTrip(group);
  return 0;
}
