#include <gtest/gtest.h>

#include "CFxExpressionParser.h"
#include "CFxWhiteSpaceScope.h"

// A text prompt has every parser of the chain take blanks and parentheses as text while it
// takes its answer; each parser gets its own settings back, and a prompt that takes no text
// leaves the LISP setting alone.
TEST(CFxWhiteSpaceScope, SetsTheChainForTheScopeAndGivesEachParserItsOwnBack)
{
  CFxExpressionParser head(nullptr, OdResBufPtr());
  auto* typed = new CFxExpressionParser(nullptr, OdResBufPtr());
  typed->SetIgnoreLISP(true);
  head.SetNextParser(typed);
  {
    CFxWhiteSpaceScope scope(&head, true, true);
    EXPECT_TRUE(head.IsWhiteSpaceIgnored());
    EXPECT_TRUE(head.IsLISPIgnored());
    EXPECT_TRUE(typed->IsWhiteSpaceIgnored());
    EXPECT_TRUE(typed->IsLISPIgnored());
  }
  EXPECT_FALSE(head.IsWhiteSpaceIgnored());
  EXPECT_FALSE(head.IsLISPIgnored());
  EXPECT_TRUE(typed->IsLISPIgnored());
  {
    CFxWhiteSpaceScope scope(&head, true);
    EXPECT_FALSE(head.IsLISPIgnored());
    head.SetIgnoreLISP(true);  // set by someone else meanwhile: not the scope's to undo
  }
  EXPECT_TRUE(head.IsLISPIgnored());
  EXPECT_FALSE(head.IsWhiteSpaceIgnored());
}
