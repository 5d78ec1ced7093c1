#include <gtest/gtest.h>

#include <map>
#include <memory>
#include "TestObjectIds.h"

#include <algorithm>
#include "CFxUserIOImpl.h"
#include "OdEdException.h"
#include "FakeUserIOSite.h"

namespace {

OdDbObjectId Id(int n)
{
  return TestObjectId(n);
}

// 1: line (0,0)-(10,0); 2: line (0,5)-(4,5); 3: circle at (20,20) radius 2. The pick box is
// 3 pixels of 0.1 units. Answers are queued; running out of them cancels.
struct Selecting
{
  Selecting()
  {
    site.exiting = true;
    CFxPickShape l1(Id(1)); l1.AddSegment({ 0, 0 }, { 10, 0 }); site.index.Insert(l1);
    CFxPickShape l2(Id(2)); l2.AddSegment({ 0, 5 }, { 4, 5 }); site.index.Insert(l2);
    CFxPickShape c3(Id(3)); c3.AddCircle({ 20, 20 }, 2); site.index.Insert(c3);
  }
  std::vector<int> Select(const char* answers, int* status = nullptr)
  {
    site.Type(QString::fromUtf8(answers));
    CFxSelectionSet set;
    const int s = io.GetSelection(QStringLiteral("Select entities"), set);
    if (status)
      *status = s;
    std::vector<int> out;
    for (const OdDbObjectId& id : set.GetIdArray())
      out.push_back(int(id.stub()->handle.value()));
    return out;
  }
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
};

}  // namespace

TEST(CFxUserIOSelection, Modes)
{
  struct Case { const char* answers; int pickadd; std::vector<int> ids; int status; };
  const Case cases[] = {
    { "5,0.2\n\n", 1, { 1 }, 5100 },                       // a pick within the pick box
    { "5,0.5\n5,0.5\n\n", 1, {}, 5000 },                   // beside it: an implied window of no size
    { "-1,-1\n11,6\n\n", 1, { 1, 2 }, 5100 },              // implied window, left to right
    { "5,6\n-1,-1\n\n", 1, { 1, 2 }, 5100 },               // implied crossing, right to left
    { "3,6\n-1,-1\n\n", 1, { 1, 2 }, 5100 },
    { "3,6\n-1,4\n\n", 1, { 2 }, 5100 },
    { "w\n-1,-1\n5,6\n\n", 1, { 2 }, 5100 },               // Window keyword
    { "c\n5,6\n-1,-1\n\n", 1, { 1, 2 }, 5100 },            // Crossing keyword
    { "all\n\n", 1, { 1, 2, 3 }, 5100 },
    { "l\n\n", 1, { 3 }, 5100 },
    { "all\nr\n5,0\n\n", 1, { 2, 3 }, 5100 },              // Remove mode
    { "all\nr\n5,0\na\n5,0\n\n", 1, { 2, 3, 1 }, 5100 },   // Add again
    { "5,0\n2,5\nu\n\n", 1, { 1 }, 5100 },                 // Undo takes the last pick back
    { "f\n3,-1\n3,6\n\n\n", 1, { 1, 2 }, 5100 },           // Fence
    { "wp\n-1,-1\n12,-1\n-1,12\n\n\n", 1, { 1, 2 }, 5100 },
    { "cp\n5,-1\n12,-1\n5,6\n\n\n", 1, { 1 }, 5100 },
    { "5,0\n2,5\n\n", 0, { 2 }, 5100 },                    // PICKADD 0: each pick replaces
    { "5,0\n-1,-1\n\x1b", 1, { 1 }, -5002 },               // Esc at the corner keeps the set
    { "\n", 1, {}, 5000 },
  };
  for (const Case& c : cases) {
    Selecting s;
    s.site.pickadd = c.pickadd;
    int status = 0;
    EXPECT_EQ(s.Select(c.answers, &status), c.ids) << c.answers;
    EXPECT_EQ(status, c.status) << c.answers;
    EXPECT_EQ(s.io.FrameCount(), 1) << c.answers;
    EXPECT_TRUE(s.io.Trackers().empty()) << c.answers;
  }
}

TEST(CFxUserIOSelection, MessagesAndPrevious)
{
  Selecting s;
  s.Select("5,0\n\n");
  EXPECT_TRUE(s.site.TakeOutput().contains(QStringLiteral("1 found, 1 total")));
  // Previous: the last finished selection.
  EXPECT_EQ(s.Select("p\n\n"), std::vector<int>({ 1 }));
  s.Select("u\nxyz\n\n");
  const QString out = s.site.TakeOutput();
  EXPECT_TRUE(out.contains(QStringLiteral("All selections have been undone.")));
  EXPECT_TRUE(out.contains(QStringLiteral("Invalid selection.")));
}

TEST(CFxUserIOSelection, PickfirstIsTakenAtOnce)
{
  Selecting s;
  s.site.pickfirst.SelectIds({ Id(2) });
  EXPECT_EQ(s.Select(""), std::vector<int>({ 2 }));
  EXPECT_TRUE(s.site.pickfirst.IsEmpty());
}

TEST(CFxUserIOSelection, EngineSelectReturnsASetEvenWhenEmpty)
{
  Selecting s;
  s.site.Type(QStringLiteral("\n"));
  OdDbSelectionSetPtr none = s.io.select();
  ASSERT_FALSE(none.isNull());
  EXPECT_EQ(none->numEntities(), 0u);
  s.site.Type(QStringLiteral("-1,-1\n11,6\n\n"));
  OdDbSelectionSetPtr two = s.io.select();
  EXPECT_EQ(two->numEntities(), 2u);
  s.site.Type(QStringLiteral("\x1b"));
  EXPECT_THROW(s.io.select(), OdEdCancel);
}

TEST(CFxUserIOSelection, CommandKeywordsThatNameSelectionModesSelect)
{
  // A command offering "Last All Previous" at its selection gets those modes: "L" selects the
  // last entity instead of ending the selection with a keyword, and each mode is offered once.
  Selecting s;
  s.site.Type(QStringLiteral("l\n\n"));
  OdDbSelectionSetPtr last = s.io.select(OdString(u"Select objects:"), 0, nullptr, OdString(u"Last All Previous"));
  ASSERT_EQ(last->numEntities(), 1u);
  EXPECT_EQ(last->objectIdArray()[0], Id(3));
  const QString output = s.site.TakeOutput();
  const QString options = output.section(QStringLiteral("<br>"), 0, 0);
  EXPECT_TRUE(options.contains(QStringLiteral("Options:"))) << output.toStdString();
  EXPECT_EQ(options.count(QStringLiteral("Last")), 1) << options.toStdString();
  EXPECT_EQ(options.count(QStringLiteral("ALL"), Qt::CaseInsensitive), 1) << options.toStdString();
  EXPECT_EQ(options.count(QStringLiteral("Previous")), 1) << options.toStdString();
  // A keyword of the command's own still ends the selection as that keyword.
  s.site.Type(QStringLiteral("k\n"));
  try {
    s.io.select(OdString(u"Select objects:"), 0, nullptr, OdString(u"Keep"));
    ADD_FAILURE() << "no keyword";
  } catch (const OdEdKeyword& k) {
    EXPECT_EQ(k.keywordIndex(), 0);
  }
}

TEST(CFxUserIOSelection, SingleEntityPick)
{
  Selecting s;
  s.site.Type(QStringLiteral("5,3\n20,22\n"));
  OdDbObjectId id;
  OdGePoint3d at;
  EXPECT_EQ(s.io.GetEntity(QStringLiteral("Select entity"), id, at), 5100);
  EXPECT_EQ(id, Id(3));
  EXPECT_TRUE(s.site.TakeOutput().contains(QStringLiteral("Nothing selected.")));
}
