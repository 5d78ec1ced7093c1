#pragma once
// LispReader: turns LISP source text into forms, one at a time. Symbols are upper-cased;
// strings take backslash escapes; comments run from ";" to the end of the line, or from ";|"
// to "|;". Malformed text, and lists nested deeper than the limit, raise a LispError that
// names the line and column.
#include "LispInterpreter.h"

class LispReader
{
public:
  static constexpr int kMaxNesting = 1000;

  LispReader(LispInterpreter& lisp, const QString& text, const QString& source = QString());
  // The next form; false at the end of the text.
  bool Next(LispValue& form);
  // The line on which the last form read begins.
  int FormLine() const { return m_formLine; }

private:
  LispValue Read(int depth);
  LispValue ReadList(int depth, int openLine, int openColumn);
  LispValue ReadString();
  LispValue ReadAtom();
  void SkipSpace();
  QChar Peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
  void Advance();
  [[noreturn]] void Fail(const QString& what, int line, int column) const;

  LispInterpreter& m_lisp;
  const QString m_text;
  const QString m_source;
  int m_pos = 0;
  int m_line = 1;
  int m_column = 1;
  int m_formLine = 0;
};
