#include "CFxSpatialIndex.h"
#include "RenderTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
typedef CFxSpatialIndex::Box Box;

// Four entities: a at (0..2, 0..1), b at (5..6, 5..6), c at (1..3, 0.5..4), d at (10..11, 0..1).
struct Fixture
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  OdDbObjectId a = rendertest::addLine(db, 0, 0, 2, 1);
  OdDbObjectId b = rendertest::addLine(db, 5, 5, 6, 6);
  OdDbObjectId c = rendertest::addLine(db, 1, 0.5, 3, 4);
  OdDbObjectId d = rendertest::addLine(db, 10, 0, 11, 1);
  CFxSpatialIndex index;
  Fixture()
  {
    index.Insert(a, { 0, 0, 2, 1 });
    index.Insert(b, { 5, 5, 6, 6 });
    index.Insert(c, { 1, 0.5, 3, 4 });
    index.Insert(d, { 10, 0, 11, 1 });
  }
  std::vector<OdDbObjectId> sorted(std::vector<OdDbObjectId> ids) const
  {
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};
} // namespace

TEST(CFxSpatialIndexTest, CrossingAndWindowQueries)
{
  Fixture f;
  struct Case
  {
    Box box;
    std::vector<OdDbObjectId> crossing, window;
  } cases[] = {
    { { -1, -1, 4, 5 }, { f.a, f.c }, { f.a, f.c } },
    { { 1.5, 0.2, 2.5, 0.8 }, { f.a, f.c }, {} },          // inside both, holds neither
    { { 2, 1, 2, 1 }, { f.a, f.c }, {} },                    // a point on a's corner touches
    { { 4, 4, 20, 20 }, { f.b }, { f.b } },
    { { 3.5, 0, 4.5, 10 }, {}, {} },                         // the gap between them
    { { -100, -100, 100, 100 }, { f.a, f.b, f.c, f.d }, { f.a, f.b, f.c, f.d } },
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(f.index.Intersecting(c.box), f.sorted(c.crossing)) << c.box.minX << "," << c.box.minY;
    EXPECT_EQ(f.index.Within(c.box), f.sorted(c.window)) << c.box.minX << "," << c.box.minY;
    std::vector<OdDbObjectId> within, crossing, others;
    f.index.Classify(c.box, within, crossing);
    EXPECT_EQ(within, f.sorted(c.window)) << c.box.minX << "," << c.box.minY;
    for (const OdDbObjectId& id : f.sorted(c.crossing))
      if (std::find(c.window.begin(), c.window.end(), id) == c.window.end())
        others.push_back(id);
    EXPECT_EQ(crossing, others) << c.box.minX << "," << c.box.minY;
  }
}

// Large answers come in id order too, handles of several bytes and ids of two drawings
// (entities with the same handles) among them.
TEST(CFxSpatialIndexTest, LargeAnswersComeInIdOrder)
{
  OdDbDatabasePtr first = rendertest::newDrawing(), second = rendertest::newDrawing();
  CFxSpatialIndex index;
  std::vector<OdDbObjectId> all;
  for (int i = 0; i < 700; ++i) {
    // Inserted from the right: the tree's order is not the ids' order.
    const double x = 700 - i;
    for (OdDbDatabase* db : { first.get(), second.get() }) {
      const OdDbObjectId id = rendertest::addLine(db, x, 0, x + 0.5, 1);
      index.Insert(id, { x, 0, x + 0.5, 1 });
      all.push_back(id);
    }
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(index.Intersecting({ -1, -1, 1000, 2 }), all);
  std::vector<OdDbObjectId> within, crossing;
  index.Classify({ -1, -1, 1000, 2 }, within, crossing);
  EXPECT_EQ(within, all);
  EXPECT_TRUE(crossing.empty());
}

// One drawing's answers come in id order whether their handles fill most of their range (each
// id put in its handle's place) or are spread thin over it (sorted).
TEST(CFxSpatialIndexTest, OneDrawingsAnswersComeInIdOrderDenseOrSparse)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  struct Case
  {
    int every;   // every how many entities is put in the index
  } cases[] = { { 1 }, { 3 }, { 7 } };
  for (const Case& c : cases) {
    CFxSpatialIndex index;
    std::vector<OdDbObjectId> all, left;
    for (int i = 0; i < 2100; ++i) {
      // Inserted from the right: the tree's order is not the ids' order.
      const double x = 2100 - i;
      const OdDbObjectId id = rendertest::addLine(db, x, 0, x + 0.5, 1);
      if (i % c.every != 0)
        continue;
      index.Insert(id, { x, 0, x + 0.5, 1 });
      all.push_back(id);
      if (x + 0.5 <= 999.75)
        left.push_back(id);
    }
    std::sort(all.begin(), all.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(index.Intersecting({ -1, -1, 3000, 2 }), all) << c.every;
    std::vector<OdDbObjectId> within, crossing;
    index.Classify({ -1, -1, 999.75, 2 }, within, crossing);
    EXPECT_EQ(within, left) << c.every;
    EXPECT_TRUE(crossing.empty()) << c.every;
  }
}

TEST(CFxSpatialIndexTest, AnEntityMovesByRemovalWithItsOldBoxAndInsertionWithTheNew)
{
  Fixture f;
  EXPECT_FALSE(f.index.Remove(f.a, { 0, 0, 2, 2 }));   // not the box it was put in with
  EXPECT_TRUE(f.index.Remove(f.a, { 0, 0, 2, 1 }));
  EXPECT_TRUE(f.index.Insert(f.a, { 20, 20, 21, 21 }));
  EXPECT_EQ(f.index.Size(), 4u);
  EXPECT_EQ(f.index.AtPoint(1, 0.5, 0.01), std::vector<OdDbObjectId>{ f.c });
  EXPECT_EQ(f.index.AtPoint(20.5, 20.5, 0.01), std::vector<OdDbObjectId>{ f.a });
  EXPECT_TRUE(f.index.Remove(f.a, { 20, 20, 21, 21 }));
  EXPECT_FALSE(f.index.Remove(f.a, { 20, 20, 21, 21 }));
  EXPECT_TRUE(f.index.AtPoint(20.5, 20.5, 1).empty());
}

TEST(CFxSpatialIndexTest, AnInvalidBoxIsRefused)
{
  Fixture f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(f.index.Insert(f.b, { nan, 0, 1, 1 }));
  EXPECT_FALSE(f.index.Insert(f.d, { 2, 0, 1, 1 }));   // min above max
  EXPECT_FALSE(f.index.Remove(f.b, { nan, 0, 1, 1 }));
  EXPECT_EQ(f.index.Size(), 4u);
  EXPECT_TRUE(f.index.Intersecting({ nan, nan, nan, nan }).empty());
}

TEST(CFxSpatialIndexTest, NearestComesClosestFirst)
{
  Fixture f;
  EXPECT_EQ(f.index.Nearest(9, 0.5, 2), (std::vector<OdDbObjectId>{ f.d, f.b }));   // 1 and 5.4 away
  EXPECT_EQ(f.index.Nearest(2, 3, 1), std::vector<OdDbObjectId>{ f.c });   // inside c's box
  EXPECT_EQ(f.index.Nearest(0, 0, 10).size(), 4u);
  EXPECT_TRUE(f.index.Nearest(0, 0, 0).empty());
}

TEST(CFxSpatialIndexTest, RebuildReplacesEverythingAndLeavesInvalidBoxesOut)
{
  Fixture f;
  f.index.Rebuild({ { f.b, { 7, 7, 8, 8 } }, { f.c, { 1, 1, 2, 2 } }, { f.d, { 1, 1, 0, 0 } } });
  EXPECT_EQ(f.index.Size(), 2u);
  EXPECT_TRUE(f.index.AtPoint(0.5, 0.5, 0.1).empty());   // a is gone
  const Box all = f.index.Bounds();
  EXPECT_EQ(all.minX, 1);
  EXPECT_EQ(all.maxY, 8);
  f.index.Clear();
  EXPECT_FALSE(f.index.Bounds().IsValid());
}
