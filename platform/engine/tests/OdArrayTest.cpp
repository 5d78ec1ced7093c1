/*
 * Checks the array's edits, index checks, searches, copying and length changes on small arrays
 * built in each test. Positions count from 0, and inserting accepts one position more than reading
 * or removing does: the one just past the end.
 */
#include <gtest/gtest.h>
#include "OdArray.h"
#include "OdError.h"
#include "OdString.h"

TEST(OdArrayTest, AppendInsertRemove)
{
  OdArray<int> a;
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(a.append(1), 0u);
  EXPECT_EQ(a.append(3), 1u);
  // The calls chain on the same array: 2 goes in at 1, giving 1, 2, 3, and then 4 goes in at 3,
  // which is by then the end.
  a.insertAt(1, 2).insertAt(3, 4);
  EXPECT_EQ(a, (OdArray<int> { 1, 2, 3, 4 }));
  a.removeAt(0);
  EXPECT_EQ(a, (OdArray<int> { 2, 3, 4 }));
  EXPECT_TRUE(a.remove(3));
  EXPECT_FALSE(a.remove(3));
  EXPECT_EQ(a.first(), 2);
  EXPECT_EQ(a.last(), 4);
  a.removeAll();
  EXPECT_EQ(a.size(), 0u);
}

TEST(OdArrayTest, OutOfRangeRaisesInvalidIndex)
{
  OdArray<OdString> a { OdString(u"x") };
  EXPECT_THROW(a[1], OdError_InvalidIndex);
  EXPECT_THROW(a.at(7), OdError_InvalidIndex);
  EXPECT_THROW(a.removeAt(1), OdError_InvalidIndex);
  EXPECT_THROW(a.insertAt(2, OdString()), OdError_InvalidIndex);
  a.insertAt(1, OdString(u"y")); // at the end is allowed
  EXPECT_EQ(a.size(), 2u);
  OdArray<int> empty;
  EXPECT_THROW(empty.first(), OdError_InvalidIndex);
  EXPECT_THROW(empty.last(), OdError_InvalidIndex);
}

TEST(OdArrayTest, FindAndContains)
{
  OdArray<int> a { 5, 7, 5 };
  unsigned int at = 99;
  EXPECT_TRUE(a.find(5, at));
  EXPECT_EQ(at, 0u);
  // Starting at 1 skips the 5 at position 0, so the one at 2 is found.
  EXPECT_TRUE(a.find(5, at, 1));
  EXPECT_EQ(at, 2u);
  EXPECT_FALSE(a.contains(6));
  EXPECT_TRUE(a.contains(7));
}

TEST(OdArrayTest, CopiesAreIndependentAndLengthsAdjust)
{
  OdArray<int> a { 1, 2 };
  OdArray<int> b = a;
  b[0] = 9;
  EXPECT_EQ(a[0], 1);
  a.setPhysicalLength(10);
  EXPECT_GE(a.physicalLength(), 10u);
  EXPECT_EQ(a.size(), 2u);
  // A physical length below the size cuts elements off: 1, 2 becomes 1. The resize then fills the
  // new places with 8, and 1 + 8 + 8 = 17.
  a.setPhysicalLength(1);
  EXPECT_EQ(a.size(), 1u);
  a.resize(3, 8);
  EXPECT_EQ(a, (OdArray<int> { 1, 8, 8 }));
  int sum = 0;
  for (int v : a)
    sum += v;
  EXPECT_EQ(sum, 17);
}
