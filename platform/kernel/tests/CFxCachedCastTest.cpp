#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "CFxCachedCast.h"

namespace {

struct Base
{
  virtual ~Base() = default;
  int base = 1;
};
struct Other
{
  virtual ~Other() = default;
  int other = 2;
};
struct Wanted
{
  virtual ~Wanted() = default;
  int wanted = 3;
};
// The wanted base sits after the others, so the cast moves the pointer.
struct Both : Base, Other, Wanted
{
};
struct BaseOnly : Base
{
};
// Two bases of the same kind: a cast from each names its own copy.
struct Left : Base
{
};
struct Right : Base
{
};
struct Twice : Left, Right, Wanted
{
};

} // namespace

TEST(CFxCachedCast, GivesWhatDynamicCastGivesForEveryTypeAndBase)
{
  Both both;
  BaseOnly only;
  Twice twice;
  Base* left = static_cast<Left*>(&twice);
  Base* right = static_cast<Right*>(&twice);
  // Each case twice in a row (the second answer is the remembered one), then the next.
  for (int round = 0; round < 2; ++round) {
    for (Base* from : { static_cast<Base*>(&both), static_cast<Base*>(&only), left, right, static_cast<Base*>(nullptr) }) {
      EXPECT_EQ(CFxCachedCast<Wanted>(from), dynamic_cast<Wanted*>(from));
      EXPECT_EQ(CFxCachedCast<Wanted>(from), dynamic_cast<Wanted*>(from));
      EXPECT_EQ(CFxCachedCast<Both>(from), dynamic_cast<Both*>(from));
      EXPECT_EQ(CFxCachedCast<Left>(from), dynamic_cast<Left*>(from));
      EXPECT_EQ(CFxCachedCast<Right>(from), dynamic_cast<Right*>(from));
    }
  }
  EXPECT_EQ(CFxCachedCast<Wanted>(static_cast<Base*>(&both))->wanted, 3);
  EXPECT_EQ(CFxCachedCast<const Other>(static_cast<const Base*>(&both))->other, 2);
}

TEST(CFxCachedCast, AnObjectOfAnotherTypeAtTheSameAddressIsAskedAgain)
{
  // The address of a destroyed object is taken by one of another type: the remembered answer
  // of the first must not be given for the second.
  alignas(Both) unsigned char place[sizeof(Both) > sizeof(BaseOnly) ? sizeof(Both) : sizeof(BaseOnly)];
  Base* first = new (place) Both;
  Wanted* wanted = CFxCachedCast<Wanted>(first);
  ASSERT_NE(wanted, nullptr);
  EXPECT_EQ(wanted->wanted, 3);
  static_cast<Both*>(first)->~Both();
  Base* second = new (place) BaseOnly;
  EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_EQ(CFxCachedCast<Wanted>(second), nullptr);
  static_cast<BaseOnly*>(second)->~BaseOnly();
  Base* third = new (place) Both;
  EXPECT_EQ(CFxCachedCast<Wanted>(third), dynamic_cast<Wanted*>(third));
  static_cast<Both*>(third)->~Both();
}
