// Objects of a drawing opened for read by several threads at once, within a scope of shared
// reads: an object one thread holds stays open for read whatever the others open and close,
// and is closed once the last of them lets it go.
#include <gtest/gtest.h>

#include "CFxDbSharedReads.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

TEST(CFxDbSharedReads, AnObjectHeldByOneThreadStaysOpenWhileOthersOpenAndCloseIt)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  OdDbObjectId lineId;
  {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 2, 0));
    lineId = model->appendOdDbEntity(line);
  }
  const OdDbObjectId shared[] = { lineId, db->getModelSpaceId(), db->getLayerZeroId() };
  EXPECT_FALSE(CFxDbSharedReads::Active());
  // Rounds: each thread opens its next object before it lets its last one go, so that opens
  // and last closes of the same object meet; between rounds, with everyone holding, what each
  // holds is looked at.
  const int kThreads = 6, kRounds = 4000;
  std::atomic<int> notOpen{ 0 };
  {
    CFxDbSharedReads scope;
    EXPECT_TRUE(CFxDbSharedReads::Active());
    std::barrier<> rounds(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        OdDbObjectPtr held;
        for (int r = 0; r < kRounds; ++r)
        {
          OdDbObjectPtr next = shared[(t + r) % 3].openObject();
          held = next;
          next.release();
          rounds.arrive_and_wait();
          if (held.isNull() || !held->isReadEnabled())
            ++notOpen;
          rounds.arrive_and_wait();
        }
      });
    for (std::thread& t : threads)
      t.join();
  }
  EXPECT_FALSE(CFxDbSharedReads::Active());
  EXPECT_EQ(notOpen.load(), 0);
  for (const OdDbObjectId& id : shared)
  {
    OdDbObject* object = id.openObject().get();   // the drawing keeps it when the pointer goes
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->isReadEnabled()) << "closed by the last thread's close";
  }
  // Opened for write afterwards as ever, and changed.
  {
    OdDbLinePtr line = OdDbLine::cast(lineId.openObject(OdDb::kForWrite));
    ASSERT_FALSE(line.isNull());
    line->setEndPoint(OdGePoint3d(3, 4, 0));
  }
  EXPECT_EQ(OdDbLine::cast(lineId.openObject())->endPoint(), OdGePoint3d(3, 4, 0));
}
