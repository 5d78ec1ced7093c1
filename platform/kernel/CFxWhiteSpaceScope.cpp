#include "CFxWhiteSpaceScope.h"

#include "CFxExpressionParser.h"

CFxWhiteSpaceScope::CFxWhiteSpaceScope(CFxExpressionParser* parser, bool ignoreWhiteSpace)
{
  for (CFxExpressionParser* p = parser; p; p = p->GetNextParser()) {
    m_saved.emplace_back(p, p->IsWhiteSpaceIgnored());
    p->SetIgnoreWhiteSpace(ignoreWhiteSpace);
  }
}

CFxWhiteSpaceScope::~CFxWhiteSpaceScope()
{
  // Only parsers still in the chain: one that ran out may have been pruned meanwhile (the
  // first is the prompt's own parser, which runs and is never pruned). Parsers chained
  // meanwhile keep their own setting.
  if (m_saved.empty())
    return;
  for (CFxExpressionParser* p = m_saved.front().first; p; p = p->GetNextParser())
    for (const auto& [parser, ignore] : m_saved)
      if (parser == p)
        p->SetIgnoreWhiteSpace(ignore);
}
