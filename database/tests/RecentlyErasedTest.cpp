// The objects erased by the last erasing command of a drawing.
#include "DatabaseTestEnvironment.h"

#include "CFxRecentlyErasedImpl.h"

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
