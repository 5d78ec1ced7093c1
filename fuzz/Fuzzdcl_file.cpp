// Reads the input as a dialog-definition file and makes the dialog of every name it defines
// (the widgets aside): faults are told, never crash, and no definition makes more tiles than
// the bound, however its definitions name each other.
#include "DclFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int Count(const DclTile& tile)
{
  int count = 1;
  for (const DclTile& child : tile.children)
    count += Count(child);
  return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString error;
  std::unique_ptr<DclFile> file = DclFile::Parse(text, QStringLiteral("fuzz.dcl"), &error);
  if (!file) {
    if (error.isEmpty())
      std::abort();
    return 0;
  }
  for (const QString& name : file->Names()) {
    DclTile dialog;
    QString fault;
    if (file->MakeDialog(name, &dialog, &fault) && Count(dialog) > DclFile::kMaxTiles)
      std::abort();
  }
  return 0;
}
