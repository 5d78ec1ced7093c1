// The token reader's selection prompt over a drawing that changes between two selections of one
// script: what each selection finds is what the drawing holds at that moment. (The engine is
// started by the environment of CFxPickShapeBuilderTest.cpp, in this program too.)
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "CFxTokenSelection.h"
#include "CFxTokenUserIO.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSelectionSet.h"

namespace {

// A drawing whose model space holds two lines: "in" inside the window 0,0 10,10 and "out"
// at 20,20, and a block "B" (one line from 0,0 to 1,1) placed at 30,30 by "ref".
struct ScriptDrawing
{
  // Builds the drawing in a fixed order, the two lines first and the block reference last, and the
  // tests count on that order for "L" and "ALL".
  ScriptDrawing()
  {
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
    in = AddLine(db->getModelSpaceId(), { 1, 1 }, { 2, 2 });
    out = AddLine(db->getModelSpaceId(), { 20, 20 }, { 21, 21 });
    {
      // The pointers of this inner scope let go of the block table and the new record before
      // AddLine opens that record for writing.
      OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString(u"B"));
      blockId = blocks->add(block);
    }
    // The id of the line inside the block is kept so that a test can change the definition without
    // touching the reference.
    blockLine = AddLine(blockId, { 0, 0 }, { 1, 1 });
    OdDbBlockReferencePtr r = OdDbBlockReference::createObject();
    r->setBlockTableRecord(blockId);
    r->setPosition(OdGePoint3d(30, 30, 0));
    ref = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(r);
    // The reader callback captures this, so the drawing must stay where it was built. It returns
    // false once the queue is empty, which tells the reader that there is no more input.
    io = CFxTokenUserIO::createObject(
      [this](OdResBufPtr& token) {
        if (tokens.empty())
          return false;
        // Runs before the answer is taken off the queue, so the number passed still counts the
        // answer about to be read.
        if (beforeAnswer)
          beforeAnswer(tokens.size());
        token = tokens.front();
        tokens.pop_front();
        return true;
      },
      [](const QString&) {});
    io->setDatabase(db.get());
  }

  // Takes any block table record as owner, so the same helper fills model space, the sheet and a
  // block definition. Returns the new line's id.
  OdDbObjectId AddLine(const OdDbObjectId& owner, OdGePoint2d from, OdGePoint2d to)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(from.x, from.y, 0));
    line->setEndPoint(OdGePoint3d(to.x, to.y, 0));
    return OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite))->appendOdDbEntity(line);
  }

  // Shifts both ends by the same offset, so the line keeps its length and direction and its id
  // stays valid.
  void MoveLine(const OdDbObjectId& id, double dx, double dy)
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
    line->setStartPoint(line->startPoint() + OdGeVector3d(dx, dy, 0));
    line->setEndPoint(line->endPoint() + OdGeVector3d(dx, dy, 0));
  }

  OdDbObjectId AddLayer(const char* name, bool frozen)
  {
    OdDbLayerTablePtr table = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layer->setIsFrozen(frozen);
    return table->add(layer.get());
  }

  // The ids a selection prompt answered with these texts gives.
  std::vector<OdDbObjectId> Select(std::initializer_list<const char*> answers)
  {
    for (const char* answer : answers)
      tokens.push_back(OdResBuf::newRb(OdResBuf::kRtString, OdString(answer)));
    const OdDbSelectionSetPtr set = CFxTokenSelection::Select(*io, OdString(), OdString());
    // An answer left over means the prompt ended earlier than the test meant. The queue is then
    // cleared so that the leftover can't be read by the next call.
    EXPECT_TRUE(tokens.empty());
    tokens.clear();
    const OdArray<OdDbObjectId> ids = set->objectIdArray();
    return std::vector<OdDbObjectId>(ids.begin(), ids.end());
  }

  OdDbDatabasePtr db;
  OdDbObjectId in, out, blockId, blockLine, ref;
  std::deque<OdResBufPtr> tokens;
  // Called before each answer is read, with the number left (a command run at the prompt).
  std::function<void(std::size_t)> beforeAnswer;
  // Declared last and so destroyed first, while the queue and the hook its callback uses still
  // exist.
  CFxTokenUserIOPtr io;
};

using Ids = std::vector<OdDbObjectId>;

}  // namespace

TEST(CFxTokenSelection, AChangeBetweenTwoSelectionsIsSeenByTheSecond)
{
  // The expected ids are functions, not values, because they are known only once the drawing
  // exists and, for an appended line, once the change has run.
  struct Case
  {
    const char* name;
    std::function<void(ScriptDrawing&)> change;
    std::function<Ids(const ScriptDrawing&)> window;    // W 0,0 10,10
    std::function<Ids(const ScriptDrawing&)> crossing;  // C 25,25 40,40 (the block's place)
  };
  // Offsets are chosen to land on one side of a boundary. "out" moved by -15 runs from (5,5) to
  // (6,6), inside the window; moved by 4.5 it runs from (24.5,24.5) to (25.5,25.5), over the
  // crossing's corner. The block's line moved by -25, with the reference at (30,30), shows at
  // (5,5) to (6,6), so the reference changes sides though it was not itself edited.
  const std::vector<Case> cases = {
    { "nothing changed", [](ScriptDrawing&) {},
      [](const ScriptDrawing& d) { return Ids{ d.in }; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "erased", [](ScriptDrawing& d) { d.in.openObject(OdDb::kForWrite)->erase(); },
      [](const ScriptDrawing&) { return Ids{}; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "erased and brought back", [](ScriptDrawing& d) {
        d.in.openObject(OdDb::kForWrite)->erase();
        // The second argument lets an erased object be opened; without it the line could not be
        // reached to undo the erase.
        d.in.openObject(OdDb::kForWrite, true)->erase(false);
      },
      [](const ScriptDrawing& d) { return Ids{ d.in }; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "moved out of the window", [](ScriptDrawing& d) { d.MoveLine(d.in, 50, 0); },
      [](const ScriptDrawing&) { return Ids{}; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "moved into the window", [](ScriptDrawing& d) { d.MoveLine(d.out, -15, -15); },
      [](const ScriptDrawing& d) { return Ids{ d.in, d.out }; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "moved across the crossing's edge", [](ScriptDrawing& d) { d.MoveLine(d.out, 4.5, 4.5); },
      [](const ScriptDrawing& d) { return Ids{ d.in }; }, [](const ScriptDrawing& d) { return Ids{ d.out, d.ref }; } },
    { "changed thousands of times, then moved out", [](ScriptDrawing& d) {
        // Even steps go +1 and odd steps -1, so after 3000 moves the line is back at its start and
        // only the move of 50 below decides the result.
        for (int i = 0; i < 3000; ++i)
          d.MoveLine(d.in, i % 2 ? -1 : 1, 0);
        d.MoveLine(d.in, 50, 0);
      },
      [](const ScriptDrawing&) { return Ids{}; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "appended", [](ScriptDrawing& d) { d.AddLine(d.db->getModelSpaceId(), { 3, 3 }, { 4, 4 }); },
      [](const ScriptDrawing& d) {
        // The new line was appended last, so its id is the last one in model space.
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(d.db->getModelSpaceId().openObject());
        return Ids{ d.in, ms->entityIds().back() };
      },
      [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "put on a frozen layer", [](ScriptDrawing& d) {
        const OdDbObjectId frozen = d.AddLayer("F", true);
        OdDbEntity::cast(d.in.openObject(OdDb::kForWrite))->setLayer(frozen);
      },
      [](const ScriptDrawing&) { return Ids{}; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "its layer frozen", [](ScriptDrawing& d) {
        const OdDbObjectId layer = d.AddLayer("L", false);
        OdDbEntity::cast(d.in.openObject(OdDb::kForWrite))->setLayer(layer);
        d.Select({ "W", "0,0", "10,10", "" });  // seen on the layer while it is thawed
        // Only the layer record changes here, not the line, so the selection has to notice a
        // change in something the entity merely refers to.
        OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsFrozen(true);
      },
      [](const ScriptDrawing&) { return Ids{}; }, [](const ScriptDrawing& d) { return Ids{ d.ref }; } },
    { "its block's definition changed", [](ScriptDrawing& d) { d.MoveLine(d.blockLine, -25, -25); },
      [](const ScriptDrawing& d) { return Ids{ d.in, d.ref }; }, [](const ScriptDrawing&) { return Ids{}; } },
  };
  for (const Case& c : cases) {
    ScriptDrawing d;
    // Both areas are selected before the change too, so that anything kept from a first selection
    // would be out of date for the second.
    ASSERT_EQ(d.Select({ "W", "0,0", "10,10", "" }), Ids{ d.in }) << c.name;
    ASSERT_EQ(d.Select({ "C", "25,25", "40,40", "" }), Ids{ d.ref }) << c.name;
    c.change(d);
    EXPECT_EQ(d.Select({ "W", "0,0", "10,10", "" }), c.window(d)) << c.name;
    EXPECT_EQ(d.Select({ "C", "25,25", "40,40", "" }), c.crossing(d)) << c.name;
  }
}

// On a sheet a typed window selects on the sheet; with a viewport active there it selects in
// model space, where the prompts then read points and new entities go.
TEST(CFxTokenSelection, AWindowTypedInAnActiveViewportSelectsInModelSpace)
{
  ScriptDrawing d;
  const OdDbObjectId onSheet = d.AddLine(d.db->getPaperSpaceId(), { 5, 5 }, { 6, 6 });
  // With TILEMODE off a layout is current. CVPORT 1 then means the sheet itself, and 2 a viewport
  // active on it.
  d.db->setTILEMODE(false);
  d.db->setCVPORT(1);
  // The sheet's line and "in" both lie within 0,0 10,10 of their own space, so the answer shows
  // which space was searched.
  EXPECT_EQ(d.Select({ "W", "0,0", "10,10", "" }), Ids{ onSheet });
  d.db->setCVPORT(2);
  EXPECT_EQ(d.Select({ "W", "0,0", "10,10", "" }), Ids{ d.in });
  EXPECT_EQ(d.Select({ "ALL", "" }), (Ids{ d.in, d.out, d.ref }));
  d.db->setCVPORT(1);
  EXPECT_EQ(d.Select({ "ALL", "" }), Ids{ onSheet });
}

TEST(CFxTokenSelection, LastAndAllFollowTheDrawing)
{
  ScriptDrawing d;
  // The block reference was appended after both lines, which makes it the newest entity.
  EXPECT_EQ(d.Select({ "L", "" }), Ids{ d.ref });
  const OdDbObjectId added = d.AddLine(d.db->getModelSpaceId(), { 5, 5 }, { 6, 6 });
  EXPECT_EQ(d.Select({ "L", "" }), Ids{ added });
  added.openObject(OdDb::kForWrite)->erase();
  d.MoveLine(d.in, 1, 1);  // changed, not the newest
  // With the added line erased, the newest one still there is the reference; moving "in" must not
  // make it count as last.
  EXPECT_EQ(d.Select({ "L", "" }), Ids{ d.ref });
  EXPECT_EQ(d.Select({ "ALL", "" }), (Ids{ d.in, d.out, d.ref }));
}

TEST(CFxTokenSelection, TwoDrawingsAndADrawingThatWentAreKeptApart)
{
  ScriptDrawing first;
  ScriptDrawing second;
  // The same window now has different answers in the two drawings, so a result taken from the
  // wrong one would show.
  second.MoveLine(second.in, 50, 0);
  EXPECT_EQ(first.Select({ "W", "0,0", "10,10", "" }), Ids{ first.in });
  EXPECT_EQ(second.Select({ "W", "0,0", "10,10", "" }), Ids{});
  // Drawings made and dropped one after another (a new one may take a gone one's address).
  for (int round = 0; round < 3; ++round) {
    ScriptDrawing d;
    // Only the middle round moves its line away, so each round's answer differs from that of the
    // round before.
    if (round == 1)
      d.MoveLine(d.in, 50, 0);
    EXPECT_EQ(d.Select({ "W", "0,0", "10,10", "" }), round == 1 ? Ids{} : Ids{ d.in }) << round;
  }
}

TEST(CFxTokenSelection, AnEntityErasedWhileThePromptAsksIsNotTaken)
{
  ScriptDrawing d;
  ASSERT_EQ(d.Select({ "W", "0,0", "10,10", "" }), Ids{ d.in });
  const OdDbObjectId near = d.AddLine(d.db->getModelSpaceId(), { 9, 9 }, { 11, 11 });  // crosses the window's edge
  // The four answers are counted down 4, 3, 2, 1, so 2 comes just before the second corner is
  // read. Both lines exist when the prompt starts and are gone by the time the area is complete.
  d.beforeAnswer = [&d, near](std::size_t left) {
    if (left == 2) {  // the first corner given, the second asked for
      d.in.openObject(OdDb::kForWrite)->erase();
      near.openObject(OdDb::kForWrite)->erase();
    }
  };
  EXPECT_EQ(d.Select({ "C", "0,0", "10,10", "" }), Ids{});
}
