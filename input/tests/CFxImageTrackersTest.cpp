// The add-ons' image trackers of a document's input: made and drawn among its input points,
// taken back only when the input made them, and gone with the input.
#include <gtest/gtest.h>

#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentInputImpl.h"
#include "CFxUserImageTracker.h"
#include "ReactorTestDoubles.h"

namespace {

class Document : public CFxDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return db.get(); }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxDatabaseImplPtr db;
};

int g_painted = 0;
void Paint(CFxUserImageTracker*, HDC, int, int, int, int, double, double, double, double, double, double, double,
           double, int, int, int value)
{
  g_painted = value;
}

} // namespace

TEST(CFxImageTrackers, MadeAmongTheInputPointsAndTakenBackOnlyByTheirInput)
{
  Document document;
  document.db = CFxDatabaseImpl::createObject();
  document.db->initialize();
  reactortest::Services services{&document};
  CFxDocumentInputImpl input(&document);
  CFxDocumentInputImpl other(&document);

  CFxTracker* tracker = input.CreateImageTracker(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0),
                                                 reinterpret_cast<void*>(&Paint), 42);
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(tracker->Name(), QStringLiteral("CFxUserImageTracker"));
  EXPECT_TRUE(input.Engine().HasTracker(tracker));

  // Another input, or a pointer no input made, takes nothing back.
  other.RemoveImageTracker(tracker);
  int notATracker = 0;
  input.RemoveImageTracker(reinterpret_cast<CFxTracker*>(&notATracker));
  EXPECT_TRUE(input.Engine().HasTracker(tracker));

  input.RemoveImageTracker(tracker);
  EXPECT_FALSE(input.Engine().HasTracker(tracker));
  // One left at the end goes with the input.
  ASSERT_NE(input.CreateImageTracker(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), nullptr, 0), nullptr);
}
