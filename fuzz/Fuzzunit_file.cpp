// Reads the input as a unit definition file, then converts between the names it defined (and
// a few it did not), each pair both ways: every fault is told with a line number within the
// text, and a conversion either fails or gives a number.
#include "CFxUnitsFormatter.h"
#include "KVTUnitFile.h"

#include <kvt.h>

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::vector<KVTUnitDefinition> definitions;
  const CFxUnitsFormatter units;
  static const QRegularExpression line(QStringLiteral("line:? (\\d+)"));
  const int result = KVTUnitFile::Read(text, QStringLiteral("fuzz.unt"), units, definitions, [&](const QString& message) {
    const auto m = line.match(message);
    // A piece is at least one character: a line number beyond the text's length is a fault.
    if (!m.hasMatch() || m.captured(1).toLongLong() < 1 || m.captured(1).toLongLong() > text.size() + 1)
      std::abort();
  });
  if (result == KVT_RESULT_OK && definitions.size() > size_t(KVTUnitFile::kMaxDefinitions))
    std::abort();
  QStringList names{QStringLiteral("inch"), QStringLiteral("mm"), QString()};
  for (const KVTUnitDefinition& definition : definitions) {
    names << definition.names.section(QLatin1Char(' '), 1, 1);
    if (names.size() > 24)
      break;
  }
  for (const QString& from : names)
    for (const QString& to : names) {
      double out = 0.0;
      const int converted = KVTUnitFile::Convert(definitions, 2.5, from, to, out);
      if (converted != KVT_RESULT_OK && converted != KVT_RESULT_ERROR)
        std::abort();
    }
  return 0;
}
