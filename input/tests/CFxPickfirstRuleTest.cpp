/*
 * Pins down two static decisions on plain values, with no document or reactor: clearing the
 * pickfirst set and opening an undo group.
 */
#include <gtest/gtest.h>

#include "CFxPickfirstRule.h"

TEST(CFxPickfirstRule, OneRuleForEveryReactor)
{
  struct Case { int active; bool lisp; bool uses; bool clears; };
  // With active 1 the uses flag decides; with 2 and 4 lisp does: { 2, true, false } clears.
  const Case cases[] = { { 1, false, false, true },  { 1, false, true, false }, { 2, false, false, false },
                         { 2, true, false, true },   { 3, true, false, true },  { 4, true, false, true },
                         { 4, false, false, false }, { 0, false, false, false } };
  for (const Case& c : cases)
    EXPECT_EQ(CFxPickfirstRule::ClearsPickfirst(c.active, c.lisp, c.uses), c.clears) << c.active << c.lisp << c.uses;
  EXPECT_TRUE(CFxPickfirstRule::OpensUndoGroup(0, false));
  EXPECT_FALSE(CFxPickfirstRule::OpensUndoGroup(0x01000000, false));
  EXPECT_FALSE(CFxPickfirstRule::OpensUndoGroup(0, true));
}
