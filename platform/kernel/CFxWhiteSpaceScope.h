#pragma once
// CFxWhiteSpaceScope: sets the white-space option of a parser and of the parsers chained behind
// it for a scope, and puts each parser's own setting back when the scope ends: a prompt that
// takes blanks (a file name) reads the rest of a line as one answer.
#include <QVarLengthArray>

#include <utility>

class CFxExpressionParser;

class CFxWhiteSpaceScope
{
public:
  CFxWhiteSpaceScope(CFxExpressionParser* parser, bool ignoreWhiteSpace);
  ~CFxWhiteSpaceScope();
  CFxWhiteSpaceScope(const CFxWhiteSpaceScope&) = delete;
  CFxWhiteSpaceScope& operator=(const CFxWhiteSpaceScope&) = delete;

private:
  // Set around every answer a prompt takes: a chain of a few parsers is kept without the heap.
  QVarLengthArray<std::pair<CFxExpressionParser*, bool>, 4> m_saved;
};
