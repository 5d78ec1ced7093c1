#pragma once
// LispPrinter: the text of a LISP value. Quoted text (prin1) writes strings in double quotes
// with escapes so that the reader gives them back; plain text (princ) writes them as they are.
// Lists nested deeper than the limit are cut short with "...".
#include "LispValue.h"

class LispPrinter
{
public:
  static constexpr int kMaxNesting = 1000;
  static QString Print(const LispValue& value, bool quoted);
  // A real as the engine writes it: up to six significant digits, always with a decimal point
  // or an exponent, so that it reads back as a real.
  static QString Real(double value);
  // A string in double quotes with backslash escapes.
  static QString Quote(const QString& text);

private:
  static void Append(QString& out, const LispValue& value, bool quoted, int depth);
};
