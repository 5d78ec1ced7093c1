#pragma once
// The engine's message table: the English source text of every engine result code and message
// identifier (0..827), translated at the moment of the call in the context "CODASystemServices"
// and filled printf-style with the engine's arguments.
#include <QString>
#include <cstdarg>

class CODAMessageTable
{
public:
  // Number of codes the table covers (0 .. kCodeCount-1) and how many of them have a text.
  static constexpr unsigned kCodeCount = 828;
  static constexpr int kTextCount = 688;

  // True when the code has a row of its own.
  static bool hasText(unsigned code);
  // The untranslated source text of a row, or null for a code without one.
  static const char* sourceText(unsigned code);

  // The message for a code: translated (unless its row is kept untranslated), the fixed fill
  // words put in, and, when args is given, formatted printf-style with them (%s and %ls take a
  // UTF-16 string). A translation whose printf specifiers differ from the source text's is not
  // used. A code without a row, or beyond the table, gives "Unknown message (code: N)".
  static QString formatMessage(unsigned code, va_list* args);

  // The printf conversion specifiers of a text in order ("%ls", "%08X", ...); "%%" is skipped.
  static QString specifiers(const QString& text);
};
