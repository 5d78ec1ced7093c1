#pragma once
// LispPrinter: the text of a LISP value. Quoted text (prin1) writes strings in double quotes
// with escapes so that the reader gives them back; plain text (princ) writes them as they are.
// Lists nested deeper than the limit are cut short with "...".
#include "LispValue.h"

class LispPrinter
{
public:
  static constexpr int kMaxNesting = 1000;
  // The most characters of a value shown to the user: a result echoed at the command line, the
  // output of princ, prin1 and prompt, an alert, a value quoted in an error message. A longer
  // text is cut there and followed by "..."; the value itself stays whole.
  static constexpr qsizetype kShownLimit = 4096;
  static QString Print(const LispValue& value, bool quoted);
  // The text of the value cut after limit characters and followed by "..." when it is longer,
  // made without the whole text (for echoing a result at the command line).
  static QString PrintBounded(const LispValue& value, bool quoted, qsizetype limit);
  // PrintBounded with the limit of what is shown to the user.
  static QString Shown(const LispValue& value, bool quoted) { return PrintBounded(value, quoted, kShownLimit); }
  // A real as the engine writes it: up to six significant digits, always with a decimal point
  // or an exponent, so that it reads back as a real.
  static QString Real(double value);
  // A string in double quotes with backslash escapes.
  static QString Quote(QStringView text);

private:
  static void Append(QString& out, const LispValue& value, bool quoted, int depth, qsizetype limit);
};
