/*
 * Tests which entities a selection set ends up holding, in which order, and how each came in, for
 * selections made over a small pick index of four shapes. Each test builds a Drawing, whose index
 * is handed to the set by address, runs selections that put found ids in or, in remove mode, take
 * them out, and reads the members back as plain numbers. The return value of a selection and the
 * member list are checked separately, because finding an entity is not the same as adding it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include "TestObjectIds.h"

#include <algorithm>
#include <functional>

#include "CFxPickIndex.h"
#include "CFxSelectionSet.h"

namespace {

OdDbObjectId Id(int n)
{
  return TestObjectId(n);
}

// 1: line (0,0)-(10,0); 2: line (0,5)-(4,5); 3: circle at (20,20) radius 2; 4: line (6,-3)-(6,3).
struct Drawing
{
  // Insertion order matters here: it is the order "all" gives, and entity 4, put in last, is the
  // one "last" finds.
  Drawing()
  {
    CFxPickShape l1(Id(1)); l1.AddSegment({ 0, 0 }, { 10, 0 }); index.Insert(l1);
    CFxPickShape l2(Id(2)); l2.AddSegment({ 0, 5 }, { 4, 5 }); index.Insert(l2);
    CFxPickShape c3(Id(3)); c3.AddCircle({ 20, 20 }, 2); index.Insert(c3);
    CFxPickShape l4(Id(4)); l4.AddSegment({ 6, -3 }, { 6, 3 }); index.Insert(l4);
  }
  CFxPickIndex index;
};

// Turns members back into the numbers given to Id by reading their handles, keeping the set's own
// order so that tests can check order as well as content.
std::vector<int> Numbers(const CFxSelectionSet& set)
{
  std::vector<int> out;
  for (const OdDbObjectId& id : set.GetIdArray())
    out.push_back(int(id.stub()->handle.value()));
  return out;
}

}  // namespace

TEST(CFxSelectionSet, SelectionModes)
{
  const QPolygonF triangle({ { -1, -1 }, { 15, -1 }, { -1, 12 } });
  struct Case { const char* name; std::function<int(CFxSelectionSet&)> select; std::vector<int> ids; };
  const std::vector<Case> cases = {
    { "pick on a line", [](CFxSelectionSet& s) { return s.SelectByPoint({ 5, 0.2 }, 0.5); }, { 1 } },
    { "pick beside everything", [](CFxSelectionSet& s) { return s.SelectByPoint({ 5, 2 }, 0.5); }, {} },
    { "pick takes the nearest", [](CFxSelectionSet& s) { return s.SelectByPoint({ 6.1, 0.3 }, 1.0); }, { 4 } },
    { "pick on a circle, not its centre", [](CFxSelectionSet& s) { return s.SelectByPoint({ 20, 20 }, 1.0); }, {} },
    { "pick on a circle's edge", [](CFxSelectionSet& s) { return s.SelectByPoint({ 22.1, 20 }, 0.2); }, { 3 } },
    { "window holds whole entities only", [](CFxSelectionSet& s) { return s.SelectByWindow({ -1, -1 }, { 11, 6 }); }, { 1, 2 } },
    { "window edge counts as inside", [](CFxSelectionSet& s) { return s.SelectByWindow({ 0, 5 }, { 4, 5 }); }, { 2 } },
    { "crossing holds what it touches", [](CFxSelectionSet& s) { return s.SelectByCrossingWindow({ 5, -1 }, { 7, 1 }); }, { 1, 4 } },
    { "crossing through a circle's inside only", [](CFxSelectionSet& s) { return s.SelectByCrossingWindow({ 19.5, 19.5 }, { 20.5, 20.5 }); }, {} },
    { "crossing over a circle's edge", [](CFxSelectionSet& s) { return s.SelectByCrossingWindow({ 21.5, 19.5 }, { 23, 20.5 }); }, { 3 } },
    { "box left to right is a window", [](CFxSelectionSet& s) { return s.SelectByBox({ -1, -1 }, { 5, 6 }); }, { 2 } },
    { "box right to left is a crossing", [](CFxSelectionSet& s) { return s.SelectByBox({ 5, 6 }, { -1, -1 }); }, { 1, 2 } },
    { "window polygon", [&triangle](CFxSelectionSet& s) { return s.SelectByPolygon(triangle); }, { 1, 2 } },
    { "crossing polygon", [&triangle](CFxSelectionSet& s) { return s.SelectByCrossingPolygon(triangle); }, { 1, 2, 4 } },
    { "fence", [](CFxSelectionSet& s) { return s.SelectByFence(QPolygonF({ { 3, -1 }, { 3, 6 }, { 21, 18.5 } })); }, { 1, 2, 3 } },
    { "fence of one point", [](CFxSelectionSet& s) { return s.SelectByFence(QPolygonF({ { 3, -1 } })); }, {} },
    { "all", [](CFxSelectionSet& s) { return s.SelectAll(); }, { 1, 2, 3, 4 } },
    { "last", [](CFxSelectionSet& s) { return s.SelectLast(); }, { 4 } },
  };
  for (const Case& c : cases) {
    // A fresh drawing and set for each case keep members from carrying over. The drawing is
    // declared first, so it outlives the set that points to its index.
    Drawing d;
    CFxSelectionSet set(&d.index);
    const int found = c.select(set);
    std::vector<int> got = Numbers(set);
    // Sorted because this table checks only which entities are found; the order of members has
    // tests of its own.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.ids) << c.name;
    EXPECT_EQ(found >= int(c.ids.size()), true) << c.name;
  }
}

TEST(CFxSelectionSet, AllIsInDrawingOrderAndIdsInTheGivenOrder)
{
  Drawing d;
  CFxSelectionSet set(&d.index);
  // Entity 3 is given twice and stays once, at its first place, so the result is 3, 1 and not the
  // drawing's order.
  set.SelectIds({ Id(3), Id(1), Id(3) });
  EXPECT_EQ(Numbers(set), std::vector<int>({ 3, 1 }));
  set.Clear();
  set.SelectAll();
  EXPECT_EQ(Numbers(set), std::vector<int>({ 1, 2, 3, 4 }));
}

TEST(CFxSelectionSet, AddAndRemoveKeepOrderAndNoDuplicates)
{
  Drawing d;
  CFxSelectionSet set(&d.index);
  set.SelectIds({ Id(1), Id(2), Id(4) });
  // The return value counts what was found, even though entity 1 is a member already and the list
  // stays as it was.
  EXPECT_EQ(set.SelectByPoint({ 5, 0 }, 0.1), 1) << "found again";
  EXPECT_EQ(Numbers(set), std::vector<int>({ 1, 2, 4 }));
  set.SetRemoveMode(true);
  set.SelectByPoint({ 1, 5 }, 0.1);
  EXPECT_EQ(Numbers(set), std::vector<int>({ 1, 4 }));
  set.SelectAll();
  EXPECT_TRUE(set.IsEmpty());
  set.SetRemoveMode(false);
  set.SelectLast();
  EXPECT_TRUE(set.IsMember(Id(4)));
  EXPECT_FALSE(set.IsMember(Id(1)));
}

// A window into an empty set takes the index's answer as the member list: members are known
// at once, and later selections keep it free of duplicates, in order, and remove from it.
TEST(CFxSelectionSet, AWindowIntoAnEmptySetThenMoreSelections)
{
  Drawing d;
  CFxSelectionSet set(&d.index);
  EXPECT_EQ(set.SelectByWindow({ -1, -1 }, { 11, 6 }), 2);
  EXPECT_EQ(Numbers(set), std::vector<int>({ 1, 2 }));
  EXPECT_TRUE(set.IsMember(Id(2)));
  EXPECT_FALSE(set.IsMember(Id(4)));
  // Two are found but only 4 is new; it goes to the end, behind the members from the window.
  EXPECT_EQ(set.SelectByCrossingWindow({ 5, -1 }, { 7, 1 }), 2) << "1 again, and 4";
  EXPECT_EQ(Numbers(set), std::vector<int>({ 1, 2, 4 }));
  set.SetRemoveMode(true);
  set.SelectByWindow({ -1, -1 }, { 11, 6 });
  EXPECT_EQ(Numbers(set), std::vector<int>({ 4 }));
  EXPECT_FALSE(set.IsMember(Id(1)));
}

TEST(CFxSelectionSet, IndexRemovesAndReplacesShapes)
{
  Drawing d;
  // Remove reports whether the shape was there, so the second call for the same id gives false.
  EXPECT_TRUE(d.index.Remove(Id(4)));
  EXPECT_FALSE(d.index.Remove(Id(4)));
  CFxSelectionSet set(&d.index);
  // With 4 gone from the index, "last" falls back to 3, the newest shape left.
  set.SelectLast();
  EXPECT_EQ(Numbers(set), std::vector<int>({ 3 }));
  // Moving entity 1 away: the old place no longer finds it.
  CFxPickShape moved(Id(1));
  moved.AddSegment({ 100, 100 }, { 110, 100 });
  // Inserting under an id the index already holds replaces the shape, which is why the size below
  // stays 3 instead of growing to 4.
  d.index.Insert(moved);
  set.Clear();
  EXPECT_EQ(set.SelectByPoint({ 5, 0 }, 0.5), 0);
  EXPECT_EQ(set.SelectByPoint({ 105, 100 }, 0.5), 1);
  EXPECT_EQ(d.index.Size(), 3u);
  // An empty shape is not indexed; no source selects nothing.
  d.index.Insert(CFxPickShape(Id(9)));
  EXPECT_EQ(d.index.Size(), 3u);
  CFxSelectionSet none;
  EXPECT_EQ(none.SelectAll(), 0);
}

// A set that keeps ways tells how each member came in: the selection's code and its points;
// members in before keep theirs, members put in by id have the way noted for them (by name,
// 0, unless noted), and leaving forgets it. A set that keeps none tells none.
TEST(CFxSelectionSet, MembersKeepTheWayTheyCameIn)
{
  Drawing d;
  CFxSelectionSet set(&d.index);
  set.KeepWays(true);
  // Flattens a way into one list, the method code followed by x, y, z of each point, so that one
  // comparison checks both.
  const auto way = [&set](int n) {
    const CFxSelectionSet::Way w = set.WayOf(Id(n));
    std::vector<double> out{ double(w.method) };
    for (const OdGePoint3d& p : w.points)
      out.insert(out.end(), { p.x, p.y, p.z });
    return out;
  };
  set.SelectByWindow({ -1, -1 }, { 11, 6 });
  set.SelectByPoint({ 6.1, 0.3 }, 1.0);
  // The fence also finds 1 and 2, but they came in by the window, so only 3 gets the fence's code
  // and points.
  set.SelectByFence(QPolygonF({ { 3, -1 }, { 3, 6 }, { 21, 18.5 } }));
  EXPECT_EQ(way(1), (std::vector<double>{ 9, -1, -1, 0, 11, 6, 0 }));
  EXPECT_EQ(way(2), (std::vector<double>{ 9, -1, -1, 0, 11, 6, 0 })) << "a member in before keeps its way";
  EXPECT_EQ(way(4), (std::vector<double>{ 14, 6.1, 0.3, 0 }));
  EXPECT_EQ(way(3), (std::vector<double>{ 6, 3, -1, 0, 3, 6, 0, 21, 18.5, 0 }));

  set.OnObjectRemoved(Id(3));
  // The noted code is used up by the next SelectIds, as the last selection of entity 3 below shows
  // by getting 0 again.
  set.NoteWay(8);
  set.SelectIds({ Id(3) });
  EXPECT_EQ(way(3), (std::vector<double>{ 8 })) << "left, then back by the previous set";
  // Replaces the whole list: 1 and 2 stay with their ways, while 3 and 4 leave and lose theirs.
  set.SetIdArray({ Id(1), Id(2) });
  EXPECT_EQ(way(1)[0], 9) << "members that stay keep their ways";
  EXPECT_EQ(way(4), (std::vector<double>{ 0 })) << "a member no more has none";
  set.SetIdArray({ Id(1), Id(4) });
  EXPECT_EQ(way(4), (std::vector<double>{ 0 })) << "put in by id";
  set.SelectIds({ Id(3) });
  EXPECT_EQ(way(3), (std::vector<double>{ 0 })) << "a way noted once holds for one selection only";

  CFxSelectionSet plain(&d.index);
  plain.SelectAll();
  EXPECT_EQ(plain.WayOf(Id(1)).method, 0);
}
