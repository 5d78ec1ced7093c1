// The objects erased by the last erasing command of a drawing.
#include "DatabaseTestEnvironment.h"

#include "AnsweringCommandContext.h"
#include "CFxRecentlyErasedImpl.h"
#include "CFxTokenSelection.h"
#include "DrawingCommands.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbEntity.h"
#include "OdEdCommandStack.h"

#include <functional>
#include <vector>

namespace {

class RecentlyErased : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db = newDatabase();
    ids = {db->getLayerZeroId(), db->getModelSpaceId(), db->getPaperSpaceId()};
  }
  CFxRecentlyErasedImpl& erased(CFxDatabaseImpl* d)
  {
    return *static_cast<CFxRecentlyErasedImpl*>(d->GetRecentlyErased());
  }
  void run(CFxDatabaseImpl* d, const char* name, const std::vector<OdDbObjectId>& erasing, bool succeeded)
  {
    erased(d).OnCommand(OdString(name), d, true, true);
    for (const OdDbObjectId& id : erasing)
      erased(d).OnObjectErased(d, id, true);
    erased(d).OnCommand(OdString(name), d, false, succeeded);
  }

  CFxDatabaseImplPtr db;
  std::vector<OdDbObjectId> ids;
};

} // namespace

TEST_F(RecentlyErased, ErasingAndDiscardingCommands)
{
  run(db.get(), "_DELETE", ids, true);
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), ids);
  EXPECT_TRUE(erased(db.get()).collected().empty());
  EXPECT_FALSE(erased(db.get()).isCollecting());

  run(db.get(), "_DELETE", {ids[0]}, false);                   // cancelled: list unchanged
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), ids);
  EXPECT_TRUE(erased(db.get()).collected().empty());

  run(db.get(), "_MAKEBLOCK", {ids[2], ids[2]}, true);         // replaces, twice listed twice
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), (std::vector<OdDbObjectId>{ids[2], ids[2]}));

  run(db.get(), "_ERASE", {ids[1]}, true);                     // the drawing commands' ERASE erases too
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), std::vector<OdDbObjectId>{ids[1]});
  erased(db.get()).OnCommand(OdString("_OOPS"), db.get(), false, true);  // and their OOPS undeletes
  EXPECT_TRUE(erased(db.get()).GetErasedObjects().empty());
  run(db.get(), "_MAKEBLOCK", {ids[2], ids[2]}, true);

  run(db.get(), "DELETE", {ids[0]}, true);                     // no underscore: not erasing
  run(db.get(), "_LINE", {ids[0]}, true);
  EXPECT_EQ(erased(db.get()).GetErasedObjects().size(), 2u);

  erased(db.get()).OnCommand(OdString("_UNDELETE"), db.get(), true, true);
  EXPECT_EQ(erased(db.get()).GetErasedObjects().size(), 2u);  // its start changes nothing
  erased(db.get()).OnCommand(OdString("_UNDELETE"), db.get(), false, false);
  EXPECT_TRUE(erased(db.get()).GetErasedObjects().empty());
}

TEST_F(RecentlyErased, UnerasingAndOtherDrawingsAreIgnored)
{
  CFxDatabaseImplPtr other = newDatabase();
  erased(db.get()).OnCommand(OdString("_DELETE"), db.get(), true, true);
  erased(db.get()).OnObjectErased(db.get(), ids[0], false);
  erased(db.get()).OnObjectErased(other.get(), ids[1], true);
  erased(db.get()).OnObjectErased(db.get(), ids[2], true);
  erased(db.get()).OnCommand(OdString("_DELETE"), db.get(), false, true);
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), std::vector<OdDbObjectId>{ids[2]});
}

TEST_F(RecentlyErased, CommandsOfAnotherDrawingNeverTouchThisOne)
{
  CFxDatabaseImplPtr other = newDatabase();
  run(db.get(), "_DELETE", ids, true);
  // Commands running in the other (active) drawing: neither a delete nor an undelete there
  // touches this drawing's list.
  ActiveDatabase active(other.get());
  erased(db.get()).OnCommand(OdString("_DELETE"), nullptr, true, true);
  EXPECT_FALSE(erased(db.get()).isCollecting());
  erased(db.get()).OnCommand(OdString("_DELETE"), nullptr, false, true);
  erased(db.get()).OnCommand(OdString("_UNDELETE"), other.get(), false, true);
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), ids);
}

TEST_F(RecentlyErased, CollectingOutsideACommand)
{
  erased(db.get()).SetCollecting(true);
  erased(db.get()).OnObjectErased(db.get(), ids[0], true);
  run(db.get(), "_DELETE", {ids[1]}, true);   // its start drops what was collected before
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), std::vector<OdDbObjectId>{ids[1]});
}

// Undo that takes back the making of an object takes it off the lists: undelete never brings
// back an object out of a step the drafter undid.
TEST_F(RecentlyErased, AnObjectUnAppendedLeavesTheLists)
{
  CFxDatabaseImplPtr other = newDatabase();
  run(db.get(), "_DELETE", ids, true);
  erased(db.get()).OnObjectUnAppended(other.get(), ids[0]);  // another drawing's: ignored
  erased(db.get()).OnObjectUnAppended(db.get(), ids[1]);
  EXPECT_EQ(erased(db.get()).GetErasedObjects(), (std::vector<OdDbObjectId>{ids[0], ids[2]}));
  erased(db.get()).OnCommand(OdString("_DELETE"), db.get(), true, true);
  erased(db.get()).OnObjectErased(db.get(), ids[1], true);
  erased(db.get()).OnObjectUnAppended(db.get(), ids[1]);
  EXPECT_TRUE(erased(db.get()).collected().empty());
}

namespace {
// ERASE, OOPS, U and REDO of the drawing commands run as the program runs them: through the
// engine's command stack, whose reactors the recently-erased list hears.
class OopsAfterErase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db = newDatabase();
    context = AnsweringCommandContext::create(db.get(), &answers, &output);
    CFxTokenSelection::Install();
    commands = DrawingCommands::create();
  }
  void TearDown() override { CFxTokenUserIO::setSelector({}); }
  void run(const QString& name, const QStringList& given = {})
  {
    answers = given;
    output.clear();
    for (const OdEdCommandPtr& c : commands)
      if (c->localName().qstr() == name) {
        odedRegCmds()->executeCommand(c.get(), context.get());
        EXPECT_TRUE(answers.isEmpty()) << qPrintable(name) << " left " << qPrintable(answers.join('|'));
        return;
      }
    ADD_FAILURE() << "no command " << qPrintable(name);
  }
  int shown()
  {
    int n = 0;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ++n;
    return n;
  }
  bool said(const QString& text) const { return output.join('\n').contains(text); }

  CFxDatabaseImplPtr db;
  QStringList answers, output;
  OdSmartPtr<AnsweringCommandContext> context;
  std::vector<OdEdCommandPtr> commands;
};
} // namespace

TEST_F(OopsAfterErase, BringsBackWhatTheLastEraseErasedAcrossOtherCommandsAndUndo)
{
  run("LINE", {"0,0", "1,0", "2,0", "3,0", ""});
  ASSERT_EQ(shown(), 3);
  run("ERASE", {"L", ""});
  run("ERASE", {"ALL", ""});                 // the last erase replaces the list: two lines
  ASSERT_EQ(shown(), 0);
  run("LINE", {"5,5", "6,6", ""});           // another command keeps the list
  run("OOPS");
  EXPECT_EQ(shown(), 3);
  EXPECT_TRUE(said("2 object(s) brought back.")) << qPrintable(output.join('|'));
  run("OOPS");                               // the list went with the first OOPS
  EXPECT_EQ(shown(), 3);
  EXPECT_TRUE(said("No erased objects to bring back."));
  // Each OOPS is a step of its own: the first U takes back the second (which did nothing),
  // the next erases the two lines again, REDO brings them back again.
  run("U");
  EXPECT_EQ(shown(), 3);
  run("U");
  EXPECT_EQ(shown(), 1);
  run("REDO");
  EXPECT_EQ(shown(), 3);
}

TEST_F(OopsAfterErase, BringsBackNothingThatUndoTookBack)
{
  run("LINE", {"0,0", "1,0", ""});
  run("ERASE", {"ALL", ""});
  run("U");                                  // the erase taken back: the line is there
  ASSERT_EQ(shown(), 1);
  run("U");                                  // the line's making taken back too
  ASSERT_EQ(shown(), 0);
  run("OOPS");                               // it does not come back out of the undone step
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(said("No erased objects to bring back."));

  run("LINE", {"0,0", "1,0", ""});
  run("ERASE", {"ALL", ""});
  run("U");
  run("OOPS");                               // nothing erased any more: nothing to do
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(said("No erased objects to bring back."));
}

TEST_F(OopsAfterErase, ACancelledEraseLeavesTheListOfTheLastOne)
{
  run("LINE", {"0,0", "1,0", "2,0", ""});
  run("ERASE", {"L", ""});
  EXPECT_ANY_THROW(run("ERASE", {"ALL"}));   // no Enter: the prompt is cancelled
  ASSERT_EQ(shown(), 1);
  run("OOPS");
  EXPECT_EQ(shown(), 2);
}

// What an erased entity uses may be deleted while it is erased: OOPS then leaves it erased and
// says why (brought back, it would name a layer, line type, text style or block the drawing no
// longer has, and the saved file with it); the others come back. With the record back, OOPS
// brings it back too.
TEST_F(OopsAfterErase, LeavesErasedWhatUsesARecordDeletedSinceTheErase)
{
  const auto record = [this](const OdDbObjectId& table, OdDbSymbolTableRecordPtr made) {
    made->setName(OdString(u"Used"));
    return OdDbSymbolTable::cast(table.openObject(OdDb::kForWrite))->add(made);
  };
  const auto inModel = [this](OdDbEntityPtr entity) {
    return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(entity.get());
  };
  const struct
  {
    const char* kind;
    const char* named;
    std::function<OdDbObjectId()> record;
    std::function<void(OdDbEntityPtr&, const OdDbObjectId&)> use;
  } cases[] = {
    { "layer", "LAYER \"Used\"", [&] { return record(db->getLayerTableId(), OdDbLayerTableRecord::createObject()); },
      [](OdDbEntityPtr& e, const OdDbObjectId& r) {
        e = OdDbLine::createObject();
        e->setLayer(r);
      } },
    { "line type", "LTYPE \"Used\"",
      [&] { return record(db->getLinetypeTableId(), OdDbLinetypeTableRecord::createObject()); },
      [](OdDbEntityPtr& e, const OdDbObjectId& r) {
        e = OdDbLine::createObject();
        e->setLinetype(r);
      } },
    { "text style", "STYLE \"Used\"",
      [&] { return record(db->getTextStyleTableId(), OdDbTextStyleTableRecord::createObject()); },
      [](OdDbEntityPtr& e, const OdDbObjectId& r) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString(u"styled"));
        text->setTextStyle(r);
        e = text;
      } },
    { "block", "BLOCK_RECORD \"Used\"",
      [&] {
        // Something to draw, so that ERASE ALL takes its reference.
        const OdDbObjectId block = record(db->getBlockTableId(), OdDbBlockTableRecord::createObject());
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(1, 1, 0));
        OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite))->appendOdDbEntity(line.get());
        return block;
      },
      [](OdDbEntityPtr& e, const OdDbObjectId& r) {
        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setBlockTableRecord(r);
        e = insert;
      } },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    const OdDbObjectId used = c.record();
    OdDbEntityPtr entity;
    c.use(entity, used);
    const OdDbObjectId entityId = inModel(entity);
    entity.release();
    run("LINE", {"0,0", "1,0", ""});
    run("ERASE", {"ALL", ""});
    ASSERT_EQ(shown(), 0);
    ASSERT_EQ(used.openObject(OdDb::kForWrite)->erase(true), eOk);
    run("OOPS");
    EXPECT_EQ(shown(), 1) << "only the line comes back";
    EXPECT_TRUE(said("1 object(s) brought back.")) << qPrintable(output.join('|'));
    EXPECT_TRUE(said(QString::fromUtf8(c.named) + QStringLiteral(", which it uses, has been deleted")))
        << qPrintable(output.join('|'));
    EXPECT_TRUE(entityId.isErased());
  }
}
