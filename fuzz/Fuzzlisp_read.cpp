// Reads the input as LISP source, as a file loaded or a line typed would be: each form read is
// printed, read back and printed again to the same text, and compiled as the body of a function
// (nothing is run: a program may loop or grow without end by design).
#include "LispCompiler.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"
#include "LispReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  LispInterpreter lisp;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    LispReader reader(lisp, text, QStringLiteral("fuzz.lsp"));
    LispValue form;
    for (int forms = 0; forms < 256 && reader.Next(form); ++forms) {
      const QString printed = LispPrinter::Print(form, true);
      // What the printer cut short ("...") is not meant to read back.
      if (!printed.contains(QStringLiteral("..."))) {
        bool same = false;
        try {
          LispReader again(lisp, printed, QStringLiteral("printed"));
          LispValue back;
          same = again.Next(back) && LispPrinter::Print(back, true) == printed;
        } catch (const LispError&) {
          // Printed text that the reader refuses is a fault like any other difference.
        }
        if (!same) {
          const QByteArray shown = printed.toUtf8().toPercentEncoding(" ()\".");
          std::fprintf(stderr, "printed text reads back otherwise: %s\n", shown.constData());
          std::abort();
        }
      }
      LispCompiler::CompileBody(MakeCons(form, LispValue()));
    }
  } catch (const LispError&) {
    // Malformed text is refused with a message: that is the reader's answer.
  }
  return 0;
}
