#include <gtest/gtest.h>

#include "CFxCommandItem.h"
#include "OdError.h"

namespace {

TEST(CFxCommandItemTest, ChainHoldsTheItemsInOrder)
{
  const OdResBufPtr chain = CFxCommandItem::BuildChain(
      {CFxCommandItem::Cancel(), CFxCommandItem::Cancel(), {5005, u"_CLOSE"}, {5003, 7},
       {5009, OdGePoint3d(1, 2, 3)}, {5010, 70000}, {1000, u"LINE "}});
  ASSERT_FALSE(chain.isNull());
  ASSERT_EQ(chain->chainLength(), 7);
  const OdResBuf* rb = chain.get();
  EXPECT_EQ(rb->restype(), -5002);
  EXPECT_EQ((rb = rb->next())->restype(), -5002);
  EXPECT_EQ((rb = rb->next())->getString().qstr(), QStringLiteral("_CLOSE"));
  EXPECT_EQ((rb = rb->next())->getInt16(), 7);
  EXPECT_EQ((rb = rb->next())->getPoint3d(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ((rb = rb->next())->getInt32(), 70000);
  EXPECT_EQ((rb = rb->next())->restype(), 1000);
  EXPECT_TRUE(CFxCommandItem::BuildChain({}).isNull());
}

// Codes the entry does not take, and values of the wrong kind, are refused before anything
// is built.
TEST(CFxCommandItemTest, UnknownCodesAndWrongValuesAreRefused)
{
  EXPECT_THROW(CFxCommandItem(5001, 1), OdError);             // a real is no accepted code
  EXPECT_THROW(CFxCommandItem(5004, 1), OdError);
  EXPECT_THROW(CFxCommandItem(5000), OdError);
  EXPECT_THROW(CFxCommandItem(5005, 3), OdError);             // text code with a number
  EXPECT_THROW(CFxCommandItem(5010, u"x"), OdError);          // number code with a text
  EXPECT_THROW(CFxCommandItem(-5002, u"x"), OdError);         // a cancel takes no value
  EXPECT_THROW(CFxCommandItem(5003, 40000), OdError);         // does not fit 16 bits
  EXPECT_THROW(CFxCommandItem(5009, OdDbObjectId()), OdError);
  EXPECT_FALSE(CFxCommandItem::IsAcceptedCode(5008));
  EXPECT_TRUE(CFxCommandItem::IsAcceptedCode(5007));
}

} // namespace
