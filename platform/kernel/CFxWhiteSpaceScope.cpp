#include "CFxWhiteSpaceScope.h"

#include "CFxExpressionParser.h"

CFxWhiteSpaceScope::CFxWhiteSpaceScope(CFxExpressionParser* parser, bool ignoreWhiteSpace, bool ignoreLISP)
    : m_lisp(ignoreLISP)
{
  for (CFxExpressionParser* p = parser; p; p = p->GetNextParser()) {
    m_saved.push_back({ p, p->IsWhiteSpaceIgnored(), p->IsLISPIgnored() });
    p->SetIgnoreWhiteSpace(ignoreWhiteSpace);
    if (ignoreLISP)
      p->SetIgnoreLISP(true);
  }
}

CFxWhiteSpaceScope::~CFxWhiteSpaceScope()
{
  // Only parsers still in the chain: one that ran out may have been pruned meanwhile (the
  // first is the prompt's own parser, which runs and is never pruned). Parsers chained
  // meanwhile keep their own setting.
  if (m_saved.empty())
    return;
  for (CFxExpressionParser* p = m_saved.front().parser; p; p = p->GetNextParser())
    for (const Saved& saved : m_saved)
      if (saved.parser == p) {
        p->SetIgnoreWhiteSpace(saved.ignoreWhiteSpace);
        if (m_lisp)
          p->SetIgnoreLISP(saved.ignoreLISP);
      }
}
