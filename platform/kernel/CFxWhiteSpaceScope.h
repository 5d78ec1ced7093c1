#pragma once
// CFxWhiteSpaceScope: sets the white-space option of a parser and of the parsers chained behind
// it for a scope, and puts each parser's own setting back when the scope ends: a prompt that
// takes blanks (a file name) reads the rest of a line as one answer.
#include <utility>
#include <vector>

class CFxExpressionParser;

class CFxWhiteSpaceScope
{
public:
  CFxWhiteSpaceScope(CFxExpressionParser* parser, bool ignoreWhiteSpace);
  ~CFxWhiteSpaceScope();
  CFxWhiteSpaceScope(const CFxWhiteSpaceScope&) = delete;
  CFxWhiteSpaceScope& operator=(const CFxWhiteSpaceScope&) = delete;

private:
  std::vector<std::pair<CFxExpressionParser*, bool>> m_saved;
};
