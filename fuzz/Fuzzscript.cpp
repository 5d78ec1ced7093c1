// Reads the input as a script file: every line is taken whole or the script refused.
#include "CFxScriptEngineImpl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  OdResBufPtr chain;
  QString error;
  if (!CFxScriptEngineImpl::ParseScriptText(bytes, QStringLiteral("fuzz.scr"), chain, &error)) {
    if (error.isEmpty() || !chain.isNull())
      std::abort();
    return 0;
  }
  // No item is longer than its line, and every item ends with one line feed.
  for (const OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
    if (rb->restype() != OdResBuf::kDxfXdAsciiString)
      continue;
    const QString text = rb->getString().qstr();
    if (text.isEmpty() || text.back() != QLatin1Char('\n') || text.size() > CFxScriptEngineImpl::kMaxLineBytes + 1)
      std::abort();
  }
  return 0;
}
