#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include "TestObjectIds.h"

#include <algorithm>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include "CFxPickShapeBuilder.h"
#include "DxfTags.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "CFxUserIOImpl.h"
#include "OdDbDatabase.h"
#include "OdDbHandle.h"
#include "OdDbLine.h"
#include "OdEdException.h"
#include "FakeUserIOSite.h"
#include "CFxPromptInput.h"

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
    { "5,0\n-1,-1\n\x1b\n", 1, { 1 }, 5100 },              // Esc at the corner ends only the window
    { "5,0\n-1,-1\n\x1b\n", 0, { 1 }, 5100 },              // ... and keeps the set with PICKADD 0 too
    { "5,0\n\x1b", 1, {}, -5002 },                         // Esc at the prompt empties the set
    { "\n", 1, {}, 5000 },
    { "crossline\n3,-1\n3,6\n\n\n", 1, { 1, 2 }, 5100 },  // CRossline is the fence
    { "f\n3,-1\n3,6\nu\n8,6\n\n\n", 1, { 1 }, 5100 },   // Undo takes the last crossline point back
    { "wp\n50,50\nu\n-1,-1\n12,-1\n-1,12\n\n\n", 1, { 1, 2 }, 5100 },  // undone start: asked again
    { "box\n5,6\n-1,-1\n\n", 1, { 1, 2 }, 5100 },          // BOX: right to left is a crossing
    { "w\n-1,-1\n-1,-1\n\n", 1, {}, 5000 },               // a window of no size picks at its corner
    { "w\n5,0\n5,0\n\n", 1, { 1 }, 5100 },
    { "au\n5,0\n\n", 1, { 1 }, 5100 },                     // AUto
    { "m\n5,0\n2,5\n\n", 1, { 1, 2 }, 5100 },             // Multiple
    { "si\n-1,-1\n11,6\n", 1, { 1, 2 }, 5100 },            // SIngle ends after one selection ...
    { "si\n30,30\n31,31\n", 1, {}, 5000 },                 // ... that may find nothing
    { "si\nl\n", 1, { 3 }, 5100 },                          // ... or after Last
    { "si\nall\n", 1, { 1, 2, 3 }, 5100 },
    { "g\n", 1, {}, -5002 },                                // "g" names no keyword: asked again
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
  // A wrong answer names the keywords that would do.
  EXPECT_TRUE(out.contains(QStringLiteral("*Invalid selection* Specify a point or [Window/Last/Crossing/BOX/ALL/"
                                          "Fence/CRossline/WPolygon/CPolygon/EGroup/Add/Remove/Multiple/"
                                          "Previous/Undo/AUto/SIngle]"))) << out.toStdString();
  // That selection ended with nothing: Previous is still the last one that found something.
  EXPECT_EQ(s.Select("p\n\n"), std::vector<int>({ 1 }));
  // Previous before any selection of this engine says so.
  Selecting fresh;
  EXPECT_EQ(fresh.Select("p\n\n"), std::vector<int>());
  EXPECT_TRUE(fresh.site.TakeOutput().contains(QStringLiteral("No previous selection set.")));
}

// Previous after the entities it held were erased (ERASE, then ERASE P) finds none of them.
TEST(CFxUserIOSelection, PreviousLeavesOutErasedEntities)
{
  Selecting s;
  s.Select("c\n-1,-1\n5,6\n\n");
  s.site.TakeOutput();
  struct Erased
  {
    Erased() { Id(1).stub()->erased = true; }
    ~Erased() { Id(1).stub()->erased = false; }  // the ids are shared by every test
  } erased;
  EXPECT_EQ(s.Select("p\n\n"), std::vector<int>({ 2 }));
  EXPECT_TRUE(s.site.TakeOutput().contains(QStringLiteral("1 found, 1 total")));
}

TEST(CFxUserIOSelection, PickfirstOffEmptiesThePickfirstSet)
{
  Selecting s;
  s.site.pickfirstOn = false;
  s.site.pickfirst.SelectIds({ Id(2) });
  EXPECT_EQ(s.Select("5,0\n\n"), std::vector<int>({ 1 }));
  EXPECT_TRUE(s.site.pickfirst.IsEmpty());
}

TEST(CFxUserIOSelection, ModesWithoutAQuestion)
{
  // mode, given points, answers, entities, status
  struct Case { int mode; std::vector<OdGePoint3d> points; const char* answers; std::vector<int> ids; int status; };
  const Case cases[] = {
    { CFxUserIOImpl::kSelectAll, {}, "", { 1, 2, 3 }, 5100 },
    { CFxUserIOImpl::kSelectLast, {}, "", { 3 }, 5100 },
    { CFxUserIOImpl::kSelectWindow, { { -1, -1, 0 }, { 5, 6, 0 } }, "", { 2 }, 5100 },
    { CFxUserIOImpl::kSelectCrossing, { { 5, 6, 0 }, { -1, -1, 0 } }, "", { 1, 2 }, 5100 },
    { CFxUserIOImpl::kSelectFence, { { 3, -1, 0 }, { 3, 6, 0 } }, "", { 1, 2 }, 5100 },
    { CFxUserIOImpl::kSelectWindowPolygon, { { -1, -1, 0 }, { 12, -1, 0 }, { -1, 12, 0 } }, "", { 1, 2 }, 5100 },
    { CFxUserIOImpl::kSelectSingle, { { 5, 0.2, 0 } }, "", { 1 }, 5100 },
    { CFxUserIOImpl::kSelectSingle, { { 5, 0.2, 0 }, { 1, 1, 0 } }, "", {}, -5001 },   // one point only
    { CFxUserIOImpl::kSelectBox, { { 1, 1, 0 }, { 2, 2, 0 }, { 3, 3, 0 } }, "", {}, -5001 },
    { CFxUserIOImpl::kSelectPrevious, {}, "", {}, -5001 },     // nothing selected before
    { 99, {}, "", {}, -5001 },                                 // no such mode: an error, no cancel
    // A window with its first corner given asks only for the opposite one.
    { CFxUserIOImpl::kSelectWindow, { { -1, -1, 0 } }, "5,6\n", { 2 }, 5100 },
  };
  for (const Case& c : cases) {
    Selecting s;
    s.site.Type(QString::fromUtf8(c.answers));
    CFxSelectionSet set;
    std::vector<OdGePoint3d> points = c.points;
    const int status = s.io.GetSelection(c.mode, set, CFxUserIOImpl::kSelectionKeywords, QString(), QString(),
                                         nullptr, &points, false, 0, nullptr);
    std::vector<int> ids;
    for (const OdDbObjectId& id : set.GetIdArray())
      ids.push_back(int(id.stub()->handle.value()));
    EXPECT_EQ(ids, c.ids) << c.mode;
    EXPECT_EQ(status, c.status) << c.mode;
    EXPECT_EQ(s.io.FrameCount(), 1) << c.mode;
  }
}

TEST(CFxUserIOSelection, ThePointsGivenAreKeptAndUndoneOnesDropped)
{
  Selecting s;
  s.site.Type(QStringLiteral("f\n3,-1\n3,6\n9,9\nu\n\n\n"));
  CFxSelectionSet set;
  std::vector<OdGePoint3d> points;
  ASSERT_EQ(s.io.GetSelection(CFxUserIOImpl::kSelectAuto, set, CFxUserIOImpl::kSelectionKeywords, QString(),
                              QString(), nullptr, &points, false, 0, nullptr), 5100);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(3, -1, 0)));
  EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(3, 6, 0)));
}

TEST(CFxUserIOSelection, OnlyTheOfferedKeywordsAreTaken)
{
  // Without the flags of ALL and Last, "all" is no keyword: the prompt asks again, and a caller
  // keyword ends it with -5005 and that keyword as the last input.
  Selecting s;
  s.io.SetKeywords(0, [] { CFxKeywordArray k; k.push_back(QStringLiteral("_Keep"), QStringLiteral("Keep")); return k; }());
  s.site.Type(QStringLiteral("all\nkeep\n"));
  CFxSelectionSet set;
  EXPECT_EQ(s.io.GetSelection(CFxUserIOImpl::kSelectAuto, set, 0x1, QString(), QString(), nullptr, nullptr, false, 0,
                              nullptr), -5005);
  EXPECT_EQ(s.io.GetLastInputText(), QStringLiteral("_Keep"));
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_TRUE(s.site.TakeOutput().contains(QStringLiteral("Invalid selection")));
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

// The entity prompt with keyword flags: the flags offer the selection keywords and name the way
// the pick starts (0x1 a window, 0x4 a crossing window, 0x1 with 0x4 and 0x10 the automatic
// selection, none a single pick). The first point picked comes back with the entities.
TEST(CFxUserIOSelection, EntityPromptTakesTheWayItsKeywordFlagsName)
{
  struct Case
  {
    const char* name;
    const char* answers;
    int keywordFlags;
    int initFlags;
    int status;
    std::vector<int> ids;
    bool pointGiven;
    OdGePoint3d point;
  };
  const Case cases[] = {
    { "single pick", "5,0.2\n", 0, 0, 5100, { 1 }, true, { 5, 0.2, 0 } },
    { "a pick beside everything", "5,3\n", 0, 0, -5001, {}, false, {} },
    { "Last offered", "l\n", 0x2, 0, 5100, { 3 }, false, {} },
    { "Last not offered", "l\n", 0, 0, -5002, {}, false, {} },
    { "window", "-1,-1\n5,6\n", 0x1, 0, 5100, { 2 }, true, { -1, -1, 0 } },
    { "window that a pick starts", "5,0.2\n", 0x1, 0, 5100, { 1 }, true, { 5, 0.2, 0 } },
    { "crossing", "5,6\n-1,-1\n", 0x4, 0, 5100, { 1, 2 }, true, { 5, 6, 0 } },
    { "automatic", "5,6\n-1,-1\n", 0x10, 0, 5100, { 1, 2 }, true, { 5, 6, 0 } },
    { "Enter", "\n", 0, 0, -5005, {}, false, {} },
    { "Enter refused", "\n", 0, 1, -5001, {}, false, {} },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Selecting s;
    s.io.SetInitFlags(c.initFlags);
    s.site.Type(QString::fromUtf8(c.answers));
    CFxSelectionSet set(&s.site.index);
    OdGePoint3d point(7, 7, 7);
    bool pointGiven = false;
    // No remove flags: the fixture's entities live in its pick index only, which the erased
    // check would read as gone.
    EXPECT_EQ(s.io.GetEntity(QStringLiteral("Select entity"), set, nullptr, point, pointGiven, c.keywordFlags, 0,
                             nullptr),
              c.status);
    std::vector<int> ids;
    for (const OdDbObjectId& id : set.GetIdArray())
      ids.push_back(int(id.stub()->handle.value()));
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(pointGiven, c.pointGiven);
    if (c.pointGiven)
      EXPECT_TRUE(point.isEqualTo(c.point)) << point.x << "," << point.y;
    EXPECT_EQ(set.GetRemoveFlags(), 0) << "the prompt's remove flags stay with the prompt";
  }
}

// The caller's own keywords come before what they also abbreviate among the selection's: "L"
// and "La" of a caller that offers them at an entity prompt with Last are the caller's; what
// only the selection's keyword takes ("last") is still Last.
TEST(CFxUserIOSelection, TheCallersKeywordsComeBeforeTheSelections)
{
  struct Case { const char* typed; int status; const char* keyword; std::vector<int> ids; };
  const Case cases[] = {
    { "l\n", -5005, "_L", {} },
    { "LA\n", -5005, "_La", {} },
    { "last\n", 5100, nullptr, { 3 } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Selecting s;
    CFxKeywordArray keywords;
    keywords.push_back(QStringLiteral("L"), QStringLiteral("L"));
    keywords.push_back(QStringLiteral("La"), QStringLiteral("La"));
    s.io.SetKeywords(0, keywords);
    s.site.Type(QString::fromUtf8(c.typed));
    CFxSelectionSet set(&s.site.index);
    OdGePoint3d point;
    bool pointGiven = false;
    EXPECT_EQ(s.io.GetEntity(QStringLiteral("Select entity"), set, nullptr, point, pointGiven, 0x2, 0, nullptr),
              c.status);
    if (c.keyword)
      EXPECT_EQ(s.io.GetLastInputText(), QString::fromUtf8(c.keyword));
    std::vector<int> ids;
    for (const OdDbObjectId& id : set.GetIdArray())
      ids.push_back(int(id.stub()->handle.value()));
    EXPECT_EQ(ids, c.ids);
  }
}

TEST(CFxUserIOSelection, ListenersHearSelectionsAndPicksWithTheirEntities)
{
  struct Heard : CFxInputContextReactor
  {
    std::vector<std::string> events;
    static std::string Ids(const std::vector<OdDbObjectId>& ids)
    {
      std::string out;
      for (const OdDbObjectId& id : ids)
        out += " " + std::to_string(id.stub()->handle.value());
      return out;
    }
    void BeginSSGet(CFxUserIO*) override { events.push_back("begin ssget"); }
    void EndSSGet(int s, CFxUserIO*, const std::vector<OdDbObjectId>& ids) override
    {
      events.push_back("end ssget " + std::to_string(s) + Ids(ids));
    }
    void BeginEntsel(CFxUserIO*) override { events.push_back("begin entsel"); }
    void EndEntsel(int s, CFxUserIO*, const std::vector<OdDbObjectId>& ids) override
    {
      events.push_back("end entsel " + std::to_string(s) + Ids(ids));
    }
  };
  Selecting s;
  Heard heard;
  s.io.AddInputContextReactor(&heard);
  s.Select("-1,-1\n11,6\n\n");
  OdDbObjectId id;
  OdGePoint3d at;
  s.site.Type(QStringLiteral("20,22\n"));
  s.io.GetEntity(QStringLiteral("Select entity"), id, at);
  s.io.GetEntity(QStringLiteral("Select entity"), id, at);   // no answers left: cancelled
  EXPECT_EQ(heard.events, (std::vector<std::string>{ "begin ssget", "end ssget 5100 1 2", "begin entsel",
                                                     "end entsel 5100 3", "begin entsel", "end entsel -5002" }));
  s.io.RemoveInputContextReactor(&heard);
}

namespace {

// A drawing read from DXF: lines 30 and 31, a circle 32; the groups DOORS (line 30, the circle
// and a handle no object has) and EMPTY.
OdDbDatabasePtr GroupDrawing()
{
  // The objects come first: a file without tables whose entities come first gets a root
  // dictionary of the reader's own before the file's is read.
  const QString spec = QStringLiteral(
      "0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|3 ACAD_GROUP|350 1B|"
      "0 DICTIONARY|5 1B|330 C|100 AcDbDictionary|3 DOORS|350 40|3 EMPTY|350 41|"
      "0 GROUP|5 40|330 1B|100 AcDbGroup|300 doors|70 0|71 1|340 30|340 32|340 99|"
      "0 GROUP|5 41|330 1B|100 AcDbGroup|300 none|70 0|71 1|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|5 30|8 0|10 0|20 0|11 1|21 1|0 LINE|5 31|8 0|10 0|20 5|11 4|21 5|"
      "0 CIRCLE|5 32|8 0|10 20|20 20|40 2|0 ENDSEC|0 EOF");
  QByteArray bytes;
  for (const QString& t : spec.split(QLatin1Char('|'))) {
    const int sp = t.indexOf(QLatin1Char(' '));
    bytes += t.left(sp).toUtf8() + '\n' + t.mid(sp + 1).toUtf8() + '\n';
  }
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(bytes.constData(), std::size_t(bytes.size()));
  return db;
}

std::vector<quint64> Handles(const CFxSelectionSet& set)
{
  std::vector<quint64> out;
  for (const OdDbObjectId& id : set.GetIdArray())
    out.push_back(id.getHandle().value());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(CFxUserIOSelection, EGroupSelectsAGroupByName)
{
  struct Case { const char* answers; std::vector<quint64> handles; int status; const char* said; };
  const Case cases[] = {
    { "eg\nDOORS\n\n", { 0x30, 0x32 }, 5100, "2 found" },           // members that are entities
    { "eg\ndoors\n\n", { 0x30, 0x32 }, 5100, "" },                  // names without case
    { "eg\n?\nEMPTY\n\n", {}, 5000, "DOORS" },                      // ? lists the groups, asks again
    { "eg\nNOPE\nDOORS\n\n", { 0x30, 0x32 }, 5100, "Invalid EGroup name." },
    { "eg\n*\n\n", { 0x30, 0x32 }, 5100, "" },                      // every group
    { "eg\nDOORS\nu\n\n", {}, 5000, "" },                           // Undo takes the group back
    { "eg\n\n\n", {}, 5000, "" },                                   // no name: back to the selection
  };
  for (const Case& c : cases) {
    Selecting s;
    OdDbDatabasePtr db = GroupDrawing();
    s.site.database = db.get();
    s.site.Type(QString::fromUtf8(c.answers));
    CFxSelectionSet set(&s.site.index);
    EXPECT_EQ(s.io.GetSelection(QStringLiteral("Select entities"), set), c.status) << c.answers;
    EXPECT_EQ(Handles(set), c.handles) << c.answers;
    const QString out = s.site.TakeOutput();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.said))) << c.answers << "\n" << out.toStdString();
  }
}

// Entities handed to the prompt as objects (an entity name or a selection set from a program,
// which the command input hands on as their text) go into the set as picks would and the prompt
// asks again; what names no entity of the drawing is passed over. Other prompts refuse them.
TEST(CFxUserIOSelection, EntitiesAnsweredAsObjectsGoIntoTheSet)
{
  const QString marker(CFxPromptInput::kEntitiesMarker);
  struct Case { QString answers; std::vector<quint64> handles; int status; };
  const Case cases[] = {
    { marker + "30\n\n", { 0x30 }, 5100 },
    { marker + "32,30,32\n\n", { 0x30, 0x32 }, 5100 },          // each once
    { marker + "30\n" + marker + "31\n\n", { 0x30, 0x31 }, 5100 },  // answers add up
    { marker + "ZZ,40,99,,0,32\n\n", { 0x32 }, 5100 },          // not hexadecimal, a group, nothing
    { marker + "\n\n", {}, 5000 },
    { marker + "30\nr\n" + marker + "30\n\n", {}, 5000 },        // in Remove mode they leave the set
  };
  for (const Case& c : cases) {
    Selecting s;
    OdDbDatabasePtr db = GroupDrawing();
    s.site.database = db.get();
    s.site.Type(c.answers);
    CFxSelectionSet set(&s.site.index);
    EXPECT_EQ(s.io.GetSelection(QStringLiteral("Select entities"), set), c.status) << c.answers.toStdString();
    EXPECT_EQ(Handles(set), c.handles) << c.answers.toStdString();
  }

  // At a point prompt the text is no point: refused, and the prompt takes the next answer.
  Selecting s;
  OdDbDatabasePtr db = GroupDrawing();
  s.site.database = db.get();
  s.site.Type(marker + "30\n1,2\n");
  OdGePoint3d point;
  EXPECT_EQ(s.io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, point), 5100);
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 2, 0)));
}

// The text that carries entities names them by handle; a hostile one with more handles than
// are read costs no more than the bound, and other texts are not such a text.
TEST(CFxUserIOSelection, EntitiesTextNamesTheEntitiesByHandle)
{
  OdDbDatabasePtr db = GroupDrawing();
  const OdDbObjectId line = db->getOdDbObjectId(OdDbHandle(OdUInt64(0x30)));
  const OdDbObjectId circle = db->getOdDbObjectId(OdDbHandle(OdUInt64(0x32)));
  const QString text = CFxPromptInput::EntitiesText({ circle, line });
  EXPECT_EQ(text, QString(CFxPromptInput::kEntitiesMarker) + "32,30");
  std::vector<OdDbObjectId> ids;
  ASSERT_TRUE(CFxPromptInput::EntitiesOf(text, db.get(), ids));
  EXPECT_EQ(ids, (std::vector<OdDbObjectId>{ circle, line }));
  EXPECT_FALSE(CFxPromptInput::EntitiesOf(QStringLiteral("30"), db.get(), ids));
  EXPECT_TRUE(ids.empty());

  QString hostile(CFxPromptInput::kEntitiesMarker);
  for (int i = 0; i < CFxPromptInput::kMaxEntities + 10; ++i)
    hostile += QStringLiteral("1,");
  hostile += QStringLiteral("30");
  ASSERT_TRUE(CFxPromptInput::EntitiesOf(hostile, db.get(), ids));
  EXPECT_TRUE(ids.empty()) << "the handle past the bound is not read";
}

// The entities are reached through a group of the drawing.
TEST(CFxUserIOSelection, AFilterLetsOnlyItsEntitiesIn)
{
  struct Case { int code; const char* value; std::vector<quint64> handles; };
  const Case cases[] = {
    { 0, "CIRCLE", { 0x32 } },
    { 0, "line,circle", { 0x30, 0x32 } },
    { 0, "~CIRCLE", { 0x30 } },
    { 0, "L*", { 0x30 } },
    { 8, "0", { 0x30, 0x32 } },
    { 62, "1", {} },                          // a condition not understood takes nothing
  };
  for (const Case& c : cases) {
    Selecting s;
    OdDbDatabasePtr db = GroupDrawing();
    s.site.database = db.get();
    s.site.Type(QStringLiteral("eg\nDOORS\n\n"));
    CFxSelectionSet set(&s.site.index);
    OdResBufPtr filter = OdResBuf::newRb(c.code, c.value);
    s.io.GetSelection(CFxUserIOImpl::kSelectAuto, set, CFxUserIOImpl::kSelectionKeywords, QString(), QString(),
                      filter.get(), nullptr, false, 0, nullptr);
    EXPECT_EQ(Handles(set), c.handles) << c.code << " " << c.value;
    EXPECT_TRUE(set.ObjectFilter().IsEmpty()) << "the filter stays on the set";
  }
}

namespace {

// A block B with a line from (0,0) to (1,0), referenced by A at (10,0) rotated a quarter turn
// and scaled 2; model space references A at (100,0) and holds a line of its own from (0,50)
// to (10,50).
OdDbDatabasePtr NestedDrawing()
{
  return vxtest::ReadDxf(QStringLiteral(
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 B|70 0|10 0|20 0|30 0|0 LINE|5 51|8 0|10 0|20 0|11 1|21 0|0 ENDBLK|8 0|"
      "0 BLOCK|8 0|2 A|70 0|10 0|20 0|30 0|0 INSERT|5 52|8 0|2 B|10 10|20 0|41 2|42 2|50 90|0 ENDBLK|8 0|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 INSERT|5 53|8 0|2 A|10 100|20 0|0 LINE|5 54|8 0|10 0|20 50|11 10|21 50|0 ENDSEC|0 EOF"));
}

}  // namespace

TEST(CFxUserIOSelection, NestedEntityPickGivesThePathAndTheTransform)
{
  OdDbDatabasePtr db = NestedDrawing();
  Selecting s;
  s.site.database = db.get();
  s.site.index.Clear();
  // The entities by where they are: model space holds A's reference and a line; A holds B's
  // reference; B holds its line.
  const auto firstOf = [](const OdDbObjectId& block) {
    return OdDbBlockTableRecord::cast(block.openObject())->entityIds().front();
  };
  const auto blockOf = [](const OdDbObjectId& reference) {
    return OdDbBlockReference::cast(reference.openObject())->blockTableRecord();
  };
  const std::vector<OdDbObjectId> top = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->entityIds();
  ASSERT_EQ(top.size(), 2u);
  for (const OdDbObjectId& id : top)
    s.site.index.Insert(CFxPickShapeBuilder::FromEntity(id, CFxPickShapeBuilder::LiveEntity(id).get()));
  const OdDbObjectId referenceA = top[0], lineTop = top[1];
  const OdDbObjectId referenceB = firstOf(blockOf(referenceA));
  const OdDbObjectId lineB = firstOf(blockOf(referenceB));
  std::map<quint64, OdDbObjectId> byName{ { 0x51, lineB }, { 0x52, referenceB }, { 0x53, referenceA }, { 0x54, lineTop } };
  const auto idOf = [&](quint64 h) { return byName[h]; };
  struct Case { const char* name; bool given; const char* answers; OdGePoint3d at; int status; quint64 entity;
                std::vector<quint64> containers; OdGePoint3d mapsOrigin; };
  const Case cases[] = {
    // B's line runs from (110,0) to (110,2) in the world.
    { "inside two references", true, "", { 110, 1, 0 }, 5100, 0x51, { 0x53, 0x52 }, { 110, 0, 0 } },
    { "a top-level entity", true, "", { 5, 50.1, 0 }, 5100, 0x54, {}, { 0, 0, 0 } },
    { "near nothing", true, "", { 105, 1, 0 }, -5001, 0, {}, { 0, 0, 0 } },
    { "picked: nothing, then the line", false, "50,20\n110,1.5\n", {}, 5100, 0x51, { 0x53, 0x52 }, { 110, 0, 0 } },
    { "cancelled", false, "\x1b", {}, -5002, 0, {}, { 0, 0, 0 } },
  };
  for (const Case& c : cases) {
    s.site.Type(QString::fromUtf8(c.answers));
    CFxSelectionSet set;
    OdGePoint3d at = c.at;
    OdGeMatrix3d matrix = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    std::vector<OdDbObjectId> containers{ idOf(0x54) };
    EXPECT_EQ(s.io.GetNestedEntity(QStringLiteral("Select nested entity"), set, at, c.given, matrix, containers),
              c.status)
        << c.name;
    if (c.status != 5100) {
      EXPECT_TRUE(set.IsEmpty()) << c.name;
      EXPECT_TRUE(containers.empty()) << c.name;
      EXPECT_TRUE(matrix.isIdentity()) << c.name;
      continue;
    }
    ASSERT_EQ(set.GetLength(), 1) << c.name;
    EXPECT_EQ(set.GetIdArray().front(), idOf(c.entity)) << c.name;
    std::vector<OdDbObjectId> want;
    for (quint64 h : c.containers)
      want.push_back(idOf(h));
    EXPECT_EQ(containers, want) << c.name;
    OdGePoint3d origin = OdGePoint3d::kOrigin;
    origin.transformBy(matrix);
    EXPECT_TRUE(origin.isEqualTo(c.mapsOrigin)) << c.name;
    EXPECT_TRUE(s.site.lastPoint.isEqualTo(at)) << c.name;
  }
  EXPECT_TRUE(s.site.TakeOutput().contains(QStringLiteral("Nothing selected.")));
}

// The nested pick in its full form, as the kernel's interface offers it to the add-on interface:
// the filter judges the entity inside the references, the keyword flags start the pick as a
// window or an automatic pick, and the prompt's remove flags and trackers hold while it waits.
TEST(CFxUserIOSelection, NestedEntityPickTakesFilterKeywordFlagsRemoveFlagsAndTrackers)
{
  OdDbDatabasePtr db = NestedDrawing();
  Selecting s;
  CFxUserIO& io = s.io;
  s.site.database = db.get();
  s.site.index.Clear();
  std::map<quint64, OdDbObjectId> byName;
  const std::function<void(const OdDbObjectId&)> name = [&](const OdDbObjectId& block) {
    for (const OdDbObjectId& id : OdDbBlockTableRecord::cast(block.openObject())->entityIds()) {
      byName[id.stub()->handle.value()] = id;
      if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject()))
        name(reference->blockTableRecord());
    }
  };
  name(db->getModelSpaceId());
  for (const OdDbObjectId& id : OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->entityIds())
    s.site.index.Insert(CFxPickShapeBuilder::FromEntity(id, CFxPickShapeBuilder::LiveEntity(id).get()));
  struct Case
  {
    const char* name;
    const char* filter;  // the entity type the filter lets through; null: no filter
    int keywordFlags;
    bool given;
    const char* answers;
    OdGePoint3d at;
    int status;
    quint64 entity;
    std::vector<quint64> containers;
    OdGePoint3d point;
  };
  const Case cases[] = {
    { "a filter that takes it", "LINE", 0, true, "", { 110, 1, 0 }, 5100, 0x51, { 0x53, 0x52 }, { 110, 1, 0 } },
    { "a filter that refuses it", "CIRCLE", 0, true, "", { 110, 1, 0 }, -5001, 0, {}, { 110, 1, 0 } },
    { "picked past what the filter refuses", "CIRCLE", 0, false, "110,1\n\x1b", {}, -5002, 0, {}, {} },
    { "automatic: a pick", nullptr, 0x10, false, "110,1\n", {}, 5100, 0x51, { 0x53, 0x52 }, { 110, 1, 0 } },
    { "window", nullptr, 0x1, false, "-1,49\n11,51\n", {}, 5100, 0x54, {}, { -1, 49, 0 } },
    { "window from the point given", nullptr, 0x1, true, "11,51\n", { -1, 49, 0 }, 5100, 0x54, {}, { -1, 49, 0 } },
    { "window, filtered away", "CIRCLE", 0x1, false, "-1,49\n11,51\n", {}, -5001, 0, {}, { -1, 49, 0 } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.site.Type(QString::fromUtf8(c.answers));
    CFxSelectionSet set;
    OdResBufPtr filter = c.filter ? OdResBuf::newRb(0, OdString(QString::fromLatin1(c.filter))) : OdResBufPtr();
    OdGePoint3d at = c.at;
    OdGeMatrix3d matrix = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    std::vector<OdDbObjectId> containers{ byName[0x54] };
    EXPECT_EQ(io.GetNestedEntity(QStringLiteral("Select nested entity"), set, filter.get(), at, c.given, matrix,
                                 containers, c.keywordFlags, 0, nullptr),
              c.status);
    if (c.status != -5002)
      EXPECT_TRUE(at.isEqualTo(c.point)) << at.x << "," << at.y;
    std::vector<OdDbObjectId> want;
    for (quint64 h : c.containers)
      want.push_back(byName[h]);
    EXPECT_EQ(containers, want);
    if (c.status != 5100) {
      EXPECT_TRUE(matrix.isIdentity());
      continue;
    }
    ASSERT_GE(set.GetLength(), 1);
    EXPECT_EQ(set.GetIdArray().front(), byName[c.entity]);
    OdGePoint3d origin = OdGePoint3d::kOrigin;
    origin.transformBy(matrix);
    EXPECT_TRUE(origin.isEqualTo(c.entity == 0x51 ? OdGePoint3d(110, 0, 0) : OdGePoint3d::kOrigin));
  }

  // While the pick waits the set carries the prompt's remove flags and the trackers draw; the
  // caller's flags are back afterwards.
  s.site.exiting = false;
  struct Marker : CFxTracker
  {
    QString Name() const override { return QStringLiteral("Marker"); }
  } marker;
  std::vector<CFxTracker*> trackers{ &marker };
  CFxSelectionSet set;
  set.SetRemoveFlags(CFxSelectionSet::kRemoveErased);
  int waitingFlags = -1;
  bool drawn = false;
  QTimer::singleShot(0, [&] {
    waitingFlags = set.GetRemoveFlags();
    drawn = ShowsTracker(s.io, "Marker");
    s.io.PostInput(QStringLiteral("110,1\n"));
  });
  OdGePoint3d at;
  OdGeMatrix3d matrix;
  std::vector<OdDbObjectId> containers;
  EXPECT_EQ(io.GetNestedEntity(QStringLiteral("Select nested entity"), set, nullptr, at, false, matrix, containers,
                               0, CFxSelectionSet::kRemoveOnLockedLayer, &trackers),
            5100);
  EXPECT_EQ(waitingFlags, int(CFxSelectionSet::kRemoveOnLockedLayer));
  EXPECT_TRUE(drawn);
  EXPECT_EQ(set.GetRemoveFlags(), int(CFxSelectionSet::kRemoveErased));
  EXPECT_TRUE(s.io.Trackers().empty());
}

// A pick is told to the listeners (a macro records it) as the point of the entity it took that
// lies nearest to the point picked. That point takes the same entity with a pick box of any size
// in the drawing: a macro's pick replays after the view was zoomed in, where the point picked,
// off the entity, would take nothing.
TEST(CFxUserIOSelection, APickIsToldAsItsPointOnTheEntityWhichPicksItAtAnyScale)
{
  struct Steps : CFxInputContextReactor
  {
    std::vector<std::pair<int, std::vector<OdGePoint3d>>> heard;
    void SelectionStep(CFxUserIO*, CFxSelectionSet*, int mode, const std::vector<OdGePoint3d>& points) override
    {
      heard.emplace_back(mode, points);
    }
  };
  struct Case { const char* name; bool entity; const char* answer; OdGePoint3d told; int taken; };
  const Case cases[] = {
    { "beside a line", false, "5,0.2", { 5, 0, 0 }, 1 },
    { "beyond a line's end: kept off the end", false, "10.2,0.1", { 10 - 1e-5, 0, 0 }, 1 },
    { "outside a circle", false, "20,22.2", { 20, 22, 0 }, 3 },
    { "inside a circle", false, "21.8,20", { 22, 20, 0 }, 3 },
    { "an entity prompt's pick", true, "2,5.25", { 2, 5, 0 }, 2 },
  };
  for (const Case& c : cases) {
    Selecting s;
    Steps steps;
    s.io.AddInputContextReactor(&steps);
    if (c.entity) {
      s.site.Type(QString::fromUtf8(c.answer) + QLatin1Char('\n'));
      OdDbObjectId id;
      OdGePoint3d at;
      ASSERT_EQ(s.io.GetEntity(QStringLiteral("Select entity"), id, at), 5100) << c.name;
      EXPECT_TRUE(at.isEqualTo(OdGePoint3d(QString::fromUtf8(c.answer).section(',', 0, 0).toDouble(),
                                           QString::fromUtf8(c.answer).section(',', 1, 1).toDouble(), 0)))
          << c.name << ": the caller gets the point picked";
    } else {
      EXPECT_EQ(s.Select((std::string(c.answer) + "\n\n").c_str()), std::vector<int>{ c.taken }) << c.name;
    }
    s.io.RemoveInputContextReactor(&steps);
    ASSERT_EQ(steps.heard.size(), 1u) << c.name;
    EXPECT_EQ(steps.heard[0].first, 0) << c.name;
    ASSERT_EQ(steps.heard[0].second.size(), 1u) << c.name;
    const OdGePoint3d told = steps.heard[0].second.front();
    EXPECT_NEAR(told.x, c.told.x, 1e-9) << c.name;
    EXPECT_NEAR(told.y, c.told.y, 1e-9) << c.name;

    // Zoomed in a hundred times: the point picked takes nothing, the point told its entity.
    s.site.worldPerPixel = 0.001;
    EXPECT_EQ(s.Select((std::string(c.answer) + "\n\n").c_str()), std::vector<int>{}) << c.name;
    const QString again = QStringLiteral("%1,%2\n\n").arg(told.x, 0, 'g', 17).arg(told.y, 0, 'g', 17);
    EXPECT_EQ(s.Select(again.toUtf8().constData()), std::vector<int>{ c.taken }) << c.name;
  }
}

// A caller of the prompt interface may keep the next selection from telling what it found;
// the selection after it tells again.
TEST(CFxUserIOSelection, PrintResultsOffKeepsOneSelectionQuiet)
{
  Selecting s;
  static_cast<CFxUserIO&>(s.io).SetPrintResults(false);
  EXPECT_EQ(s.Select("5,0.2\n\n"), std::vector<int>{ 1 });
  EXPECT_FALSE(s.site.TakeOutput().contains(QStringLiteral("found")));
  EXPECT_EQ(s.Select("5,0.2\n\n"), std::vector<int>{ 1 });
  EXPECT_TRUE(s.site.TakeOutput().contains(QStringLiteral("1 found, 1 total")));
}

// A pick an action macro plays that finds nothing cancels the prompt with a message: the macro
// gives no corner for the window such a pick starts, which would leave the command waiting.
// The same point typed by a script still starts the window, and a played pick that finds an
// entity takes it.
TEST(CFxUserIOSelection, APlayedPickThatFindsNothingCancels)
{
  Selecting played;
  played.site.macroPlaying = true;
  int status = 0;
  EXPECT_EQ(played.Select("5,0.5\n\n", &status), std::vector<int>());
  EXPECT_EQ(status, -5002);
  EXPECT_TRUE(played.site.TakeOutput().contains(QStringLiteral("The macro's pick at 5,0.5 finds nothing: the command is cancelled.")));
  EXPECT_TRUE(played.site.queue.IsEmpty()) << "the cancelled command's other answers are dropped";
  EXPECT_EQ(played.Select("5,0.2\n\n", &status), std::vector<int>({ 1 }));
  EXPECT_EQ(status, 5100);

  Selecting typed;
  EXPECT_EQ(typed.Select("5,0.5\n-1,-1\n\n", &status), std::vector<int>({ 1 }));
  EXPECT_EQ(status, 5100);
}

TEST(CFxUserIOSelection, ANestedModeWordPicksInsideBlockReferences)
{
  OdDbDatabasePtr db = NestedDrawing();
  Selecting s;
  s.site.database = db.get();
  s.site.index.Clear();
  for (const OdDbObjectId& id : OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->entityIds())
    s.site.index.Insert(CFxPickShapeBuilder::FromEntity(id, CFxPickShapeBuilder::LiveEntity(id).get()));
  // B's line, inside A's reference inside B's, runs from (110,0) to (110,2).
  struct Case { int word; quint64 taken; };
  const Case cases[] = {
    { CFxUserIOImpl::kSelectAuto, 0x53 },                                    // the outer reference
    { CFxUserIOImpl::kSelectAuto | 0x200, 0x51 },  // nested (0x200): the line inside it
  };
  for (const Case& c : cases) {
    s.site.Type(QStringLiteral("110,1\n\n"));
    CFxSelectionSet set;
    EXPECT_EQ(s.io.GetSelection(c.word, set, CFxUserIOImpl::kSelectionKeywords, QString(), QString(), nullptr,
                                nullptr, false, 0, nullptr),
              5100) << c.word;
    ASSERT_EQ(set.GetLength(), 1) << c.word;
    EXPECT_EQ(set.GetIdArray().front().stub()->handle.value(), c.taken) << c.word;
    EXPECT_FALSE(set.IsNestedEntSelect()) << "the caller's setting is put back";
  }
}

TEST(CFxUserIOSelection, ARemovingSinglePickIsReportedOnce)
{
  Selecting s;
  s.site.Type(QStringLiteral("r\n5,0.2\n"));
  CFxSelectionSet set(&s.site.index);
  set.SelectAll();
  ASSERT_EQ(set.GetLength(), 3);
  set.SetIdArray({ Id(1) });
  std::vector<OdGePoint3d> points;
  s.site.TakeOutput();
  s.io.GetSelection(CFxUserIOImpl::kSelectSingle, set, CFxUserIOImpl::kSelectionKeywords, QString(), QString(),
                    nullptr, &points, false, 0, nullptr);
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(s.site.TakeOutput().count(QStringLiteral("1 found, 0 total")), 1);
}

TEST(CFxUserIOSelection, RunningSnapsPlaceOutlinePointsButNotCorners)
{
  // A line of the drawing ends at (10,0); a click beside that end with end-point snaps running.
  Selecting s;
  s.site.exiting = false;
  s.site.osmode = 1;
  s.site.index.Clear();
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(s.site.drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  s.site.index.Insert(CFxPickShapeBuilder::FromEntity(space->appendOdDbEntity(line), line));
  const auto clickNearTheEnd = [&s](const char* then) {
    QTimer::singleShot(0, [&s, then] {
      const QPointF at(s.site.Pixel(10.2, 0.3));
      QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&s.site.view, &move);
      QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&s.site.view, &press);
      s.io.PostInput(QString::fromUtf8(then));
    });
  };
  struct Case { const char* keyword; const char* then; OdGePoint3d first; };
  const Case cases[] = {
    { "wp\n", "20,0\n20,20\n\n\n", { 10, 0, 0 } },  // a polygon's point snaps to the end
    { "f\n", "20,20\n\n\n", { 10, 0, 0 } },         // so does a fence's
    { "w\n", "20,20\n\n", { 10.2, 0.3, 0 } },       // a window's corner is where it was clicked
  };
  for (const Case& c : cases) {
    s.site.Type(QString::fromUtf8(c.keyword));
    clickNearTheEnd(c.then);
    CFxSelectionSet set;
    std::vector<OdGePoint3d> points;
    EXPECT_NE(s.io.GetSelection(CFxUserIOImpl::kSelectAuto, set, CFxUserIOImpl::kSelectionKeywords, QString(),
                                QString(), nullptr, &points, false, 0, nullptr),
              -5002) << c.keyword;
    ASSERT_FALSE(points.empty()) << c.keyword;
    EXPECT_NEAR(points.front().x, c.first.x, 1e-6) << c.keyword;
    EXPECT_NEAR(points.front().y, c.first.y, 1e-6) << c.keyword;
    EXPECT_TRUE(s.io.IsOsnapCalculationEnabled()) << "the running snaps are on again after the selection";
  }
}
