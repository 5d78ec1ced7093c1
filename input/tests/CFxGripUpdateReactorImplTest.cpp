// The pickfirst set's grips on a real drawing: the main selection set keeps them in step with
// the set and with erased and changed entities; the grip reactor recomputes them after a grip
// command and empties the set after a command that took it.
#include "CFxIncrementalTimerManager.h"
#include <gtest/gtest.h>

#include <functional>

#include "CFxCommandContextImpl.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentInputImpl.h"
#include "CFxGripUpdateReactorImpl.h"
#include "CFxPickfirstWatcher.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdEdCommand.h"
#include "OdStaticRxObject.h"
#include "ReactorTestDoubles.h"

namespace {

using reactortest::Command;

// A document with a drawing and a command stack of its own.
class Document : public CFxDocument, public CFxCommandContextImpl
{
public:
  CFxDatabase* GetFxDatabase() override { return db.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  OdEdCommandContext* GetCommandContext() override { return this; }
  bool IsCommandActive() override { return IsBusy(); }
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return db.get(); }
  void addRef() override {}
  void release() override {}
  CFxDatabaseImplPtr db;
};

// Two lines (0,0)-(10,0) and (0,5)-(10,5) in the document's drawing, both in the pickfirst set.
struct Fixture
{
  Fixture()
  {
    document.db = CFxDatabaseImpl::createObject();
    document.db->initialize();
    input = std::make_unique<CFxDocumentInputImpl>(&document);
    first = Add(0);
    second = Add(5);
    Pickfirst().SetIdArray({ first, second });
    Pickfirst().OnSelectionEnded();
  }
  ~Fixture() { input.reset(); }
  OdDbObjectId Add(double y)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, y, 0));
    line->setEndPoint(OdGePoint3d(10, y, 0));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(document.db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(line);
  }
  void Move(OdDbObjectId id, double x)
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    line->setEndPoint(OdGePoint3d(x, line->endPoint().y, 0));
  }
  CFxSelectionSet& Pickfirst() { return *input->Site().PickfirstSet(); }
  CFxUserIOImpl& Manager() { return input->Engine(); }
  bool HasGrip(double x, double y) { return Manager().GetGripPointsImpl().Find(QPointF(x, y), 1e-6) != nullptr; }
  // Pushes a token for each name (a "(" starts a LISP expression), bottom first.
  void Push(std::initializer_list<const char*> names)
  {
    for (const char* name : names)
      document.PushCommand(CFxCommandToken(CFxString(name)));
  }
  void PopAll()
  {
    while (!document.IsIdle())
      document.PopCommand();
  }

  Document document;
  reactortest::Services services{ &document };
  std::unique_ptr<CFxDocumentInputImpl> input;
  OdDbObjectId first, second;
  OdStaticRxObject<CFxGripUpdateReactorImpl> reactor;
};

}  // namespace

TEST(CFxMainSelectionSet, GripsFollowTheSetAndItsErasedAndChangedEntities)
{
  Fixture f;
  EXPECT_EQ(f.Manager().GetGripPointsImpl().Grips().size(), 6u) << "ends and middle of both lines";

  // A change while no command runs moves the grips at once.
  f.Move(f.first, 20);
  EXPECT_TRUE(f.HasGrip(20, 0));
  EXPECT_FALSE(f.HasGrip(5, 0));
  // A change during a command leaves them until the command ends.
  f.Push({ "STRETCH" });
  f.Move(f.first, 30);
  EXPECT_TRUE(f.HasGrip(20, 0));
  EXPECT_FALSE(f.HasGrip(30, 0));
  f.PopAll();

  // Erasing the entity of the hot grip clears the hot grip and drops that entity's grips.
  f.Manager().SetGripPoint(f.Manager().GetGripPointsImpl().Find(QPointF(10, 5), 1e-6));
  ASSERT_NE(f.Manager().GetGripPoint(), nullptr);
  OdDbEntityPtr(OdDbEntity::cast(f.second.openObject(OdDb::kForWrite)))->erase();
  EXPECT_EQ(f.Manager().GetGripPoint(), nullptr);
  EXPECT_FALSE(f.HasGrip(10, 5));
  EXPECT_EQ(f.Pickfirst().GetLength(), 1) << "the erased entity left the set";
  EXPECT_EQ(f.Manager().GetGripPointsImpl().Grips().size(), 3u);

  // Emptying the set takes the grips away; with timing on, the end of the selection is timed
  // as a whole, from its highlighting on and for its grips.
  CFxIncrementalTimerManager::clear();
  CFxIncrementalTimerManager::enable(true);
  f.Pickfirst().Clear();
  f.Pickfirst().OnSelectionEnded();
  CFxIncrementalTimerManager::enable(false);
  EXPECT_TRUE(f.Manager().GetGripPointsImpl().IsEmpty());
  QStringList timed;
  for (const CFxIncrementalTimerManager::Entry& e : CFxIncrementalTimerManager::entries())
    timed << e.label.toQString() + QLatin1Char(':') + QString::number(e.runs);
  CFxIncrementalTimerManager::clear();
  EXPECT_EQ(timed, QStringList({ "Selection Ended:1", "Selection Ended: Redraw:1", "Selection Ended: Grips:1" }));
}

// Turning a layer off or freezing it takes its selected entities out of the pickfirst set with
// their grips; other layer changes (a colour, locking) leave the set as it is.
TEST(CFxMainSelectionSet, ALayerTurnedOffOrFrozenTakesItsEntitiesOutOfTheSet)
{
  const struct
  {
    const char* name;
    std::function<void(OdDbLayerTableRecord*)> change;
    int left;
  } cases[] = {
    { "colour", [](OdDbLayerTableRecord* l) { l->setColorIndex(3); }, 2 },
    { "locked", [](OdDbLayerTableRecord* l) { l->setIsLocked(true); }, 2 },
    { "off", [](OdDbLayerTableRecord* l) { l->setIsOff(true); }, 1 },
    { "frozen", [](OdDbLayerTableRecord* l) { l->setIsFrozen(true); }, 1 },
  };
  for (const auto& c : cases) {
    Fixture f;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Hidden"));
    const OdDbObjectId layerId =
        OdDbLayerTable::cast(f.document.db->getLayerTableId().openObject(OdDb::kForWrite))->add(layer);
    layer.release();
    OdDbEntityPtr(OdDbEntity::cast(f.second.openObject(OdDb::kForWrite)))->setLayer(layerId);
    ASSERT_EQ(f.Pickfirst().GetLength(), 2) << c.name;
    c.change(OdDbLayerTableRecord::cast(layerId.openObject(OdDb::kForWrite)).get());
    EXPECT_EQ(f.Pickfirst().GetLength(), c.left) << c.name;
    EXPECT_EQ(f.HasGrip(10, 5), c.left == 2) << c.name;
    EXPECT_TRUE(f.HasGrip(10, 0)) << c.name;
  }
}

TEST(CFxGripUpdateReactorImpl, CommandsThatTookThePickfirstSetEmptyItWhenTheyEnd)
{
  struct Case
  {
    const char* what;
    std::initializer_list<const char*> stack;  // bottom first; the last is the ending command
    const char* command;  // its local name
    bool marked;  // the ending command took the pickfirst set
    bool emptied;
  };
  const Case cases[] = {
    { "a command that took the set", { "ERASE" }, "ERASE", true, true },
    { "a command that did not take it", { "LINE" }, "LINE", false, false },
    { "the idle selection", { "_MAINSELECT" }, "MAINSELECT", true, false },
    { "transparent inside another command", { "LINE", "'ERASE" }, "ERASE", true, false },
    { "started from LISP", { "(command \"ERASE\")", "ERASE" }, "ERASE", true, true },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.Push(c.stack);
    if (c.marked)
      f.document.GetTopCommand()->MarkUsedPickfirst();
    f.Pickfirst().SetRemoveMode(true);
    Command command(c.command);
    f.reactor.commandEnded(&command, &f.document);
    EXPECT_EQ(f.Pickfirst().IsEmpty(), c.emptied);
    EXPECT_EQ(f.Manager().GetGripPointsImpl().IsEmpty(), c.emptied) << "the grips go with the set";
    EXPECT_FALSE(f.Pickfirst().IsRemoveMode());
  }
}

TEST(CFxGripUpdateReactorImpl, AGripCommandAtTopLevelRecomputesTheGrips)
{
  Fixture f;
  Command grip("SNAPGRIP");
  // Transparent inside another command: the grips stay as they were.
  f.Push({ "LINE", "'SNAPGRIP" });
  f.Move(f.first, 20);
  f.reactor.commandEnded(&grip, &f.document);
  EXPECT_FALSE(f.HasGrip(20, 0));
  f.PopAll();
  // At top level they follow the moved line.
  f.Push({ "SNAPGRIP" });
  f.Move(f.first, 30);
  f.reactor.commandEnded(&grip, &f.document);
  EXPECT_TRUE(f.HasGrip(30, 0));
  EXPECT_TRUE(f.HasGrip(15, 0)) << "the new middle";
  EXPECT_EQ(f.Pickfirst().GetLength(), 2) << "a grip command keeps the set";
}

TEST(CFxGripUpdateReactorImpl, AnyCommandThatChangedAMemberLeavesTheGripsOnTheNewGeometry)
{
  Fixture f;
  Command macro("MACROS");
  // A change made inside a nested command waits for the outer command's end.
  f.Push({ "MACROS", "'PROPERTIES" });
  f.Move(f.first, 20);
  Command nested("PROPERTIES");
  f.reactor.commandEnded(&nested, &f.document);
  EXPECT_FALSE(f.HasGrip(20, 0));
  f.document.PopCommand();
  f.reactor.commandEnded(&macro, &f.document);
  EXPECT_TRUE(f.HasGrip(20, 0));
  EXPECT_FALSE(f.HasGrip(5, 0)) << "the old middle";
  f.PopAll();
  // A command that changed no member leaves the grips alone.
  Command line("LINE");
  f.Push({ "LINE" });
  f.reactor.commandEnded(&line, &f.document);
  EXPECT_TRUE(f.HasGrip(10, 0)) << "the middle of the moved line";
  EXPECT_EQ(f.Manager().GetGripPointsImpl().Grips().size(), 6u);
}

TEST(CFxPickfirstWatcher, WatchesTheDrawingTheDocumentHasNow)
{
  Document document, other;
  reactortest::Services services{ &document };
  CFxSelectionSet set;
  CFxPickfirstWatcher watcher(&document, set);
  EXPECT_EQ(watcher.Watched(), nullptr) << "no drawing yet";

  document.db = CFxDatabaseImpl::createObject();
  document.db->initialize();
  other.db = CFxDatabaseImpl::createObject();
  watcher.DatabaseAttached(&other);
  EXPECT_EQ(watcher.Watched(), nullptr) << "another document's drawing";
  watcher.DatabaseAttached(&document);
  ASSERT_EQ(watcher.Watched(), document.db.get());

  // An erased member leaves the set.
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(document.db->getModelSpaceId().openObject(OdDb::kForWrite));
  const OdDbObjectId a = space->appendOdDbEntity(line);
  const OdDbObjectId b = space->appendOdDbEntity(OdDbLine::createObject());
  set.SetIdArray({ a, b });
  OdDbEntityPtr(OdDbEntity::cast(a.openObject(OdDb::kForWrite)))->erase();
  EXPECT_EQ(set.GetIdArray(), (std::vector<OdDbObjectId>{ b }));

  // The drawing goes: its entities leave the set and nothing is watched.
  watcher.DatabaseDetached(&document);
  EXPECT_EQ(watcher.Watched(), nullptr);
  EXPECT_TRUE(set.IsEmpty());
}

// What the document asks of its input when the drawing changes layout: leaving a layout
// empties the pickfirst set with its grips and hot grip; a switch clears the state flag of the
// current prompt's context and leaves the outer contexts' flags alone.
TEST(CFxDocumentInputImpl, LayoutChangesEmptyThePickfirstSetAndResetTheCurrentContext)
{
  Fixture f;
  f.Manager().SetGripPoint(f.Manager().GetGripPointsImpl().Find(QPointF(10, 5), 1e-6));
  ASSERT_NE(f.Manager().GetGripPoint(), nullptr);
  f.input->ClearPickfirst();
  EXPECT_TRUE(f.Pickfirst().IsEmpty());
  EXPECT_TRUE(f.Manager().GetGripPointsImpl().Grips().empty());
  EXPECT_EQ(f.Manager().GetGripPoint(), nullptr);

  f.Manager().GetCurrentFrame()->stateFlag = true;
  f.Manager().PushPromptFrame();
  f.Manager().GetCurrentFrame()->stateFlag = true;
  f.input->ResetCurrentInputContext();
  EXPECT_FALSE(f.Manager().GetCurrentFrame()->stateFlag);
  f.Manager().PopPromptFrame();
  EXPECT_TRUE(f.Manager().GetCurrentFrame()->stateFlag);
}
