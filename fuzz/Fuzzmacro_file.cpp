// Reads the input as an action macro file; what was read is written back and read again, which
// must be taken, with no more notes than the first read (what was skipped is not written; a
// value kept as its bytes is noted again), and give the same name, records and bytes.
#include "CFxActionMacroImpl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString name;
  CFxActionRecordArray records;
  QString error;
  QStringList skipped;
  if (!CFxActionMacroImpl::ReadMacro(bytes, QStringLiteral("fuzz.am"), &name, records, &error, &skipped)) {
    // A refused file says why and leaves nothing behind.
    if (error.isEmpty() || !name.isEmpty() || !records.isEmpty())
      std::abort();
    return 0;
  }
  const QByteArray written = CFxActionMacroImpl::ToBytes(CFxString(name), records);
  QString nameAgain;
  CFxActionRecordArray again;
  QStringList skippedAgain;
  if (!CFxActionMacroImpl::ReadMacro(written, QStringLiteral("fuzz.am"), &nameAgain, again, &error, &skippedAgain) ||
      skippedAgain.size() > skipped.size() || nameAgain != name || again.size() != records.size() ||
      CFxActionMacroImpl::ToBytes(CFxString(nameAgain), again) != written)
    std::abort();
  return 0;
}
