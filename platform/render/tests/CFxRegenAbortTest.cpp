// A regeneration broken off between entities: it stops where its test said so, and what it
// did not reach is built by the next Sync, so that nothing is missing from the view.
#include "BenchmarkDrawing.h"
#include "CFxRegenAbortController.h"
#include "CFxScene.h"
#include "OdStaticRxObject.h"
#include "RenderTestEnvironment.h"
#include "SceneDrawnRecords.h"

#include <gtest/gtest.h>

TEST(CFxRegenAbortTest, ABrokenOffRegenerationStopsAndTheNextSyncBuildsTheRest)
{
  constexpr int kEntities = 100000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  OdStaticRxObject<CFxScene> scene(db.get());
  scene.SetHostProgress(false);
  const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  ASSERT_EQ(space->records.size(), std::size_t(kEntities));
  const std::size_t drawn = SceneDrawnRecords(*space);
  ASSERT_GT(drawn, std::size_t(kEntities / 2));

  // The user acts at the third look: the regeneration stops after three strides.
  int asked = 0;
  CFxRegenAbortController abort([&asked] { return ++asked == 3; }, 0);
  std::size_t before = scene.BuildCount();
  scene.RegenerateAll(nullptr, &abort);
  EXPECT_TRUE(abort.IsAborted());
  EXPECT_EQ(abort.GetPollCount(), 3);
  EXPECT_EQ(scene.BuildCount() - before, std::size_t(3 * CFxRegenAbortController::kStride - 1));
  ASSERT_EQ(space->records.size(), std::size_t(kEntities)) << "every entity keeps its place";
  EXPECT_LT(SceneDrawnRecords(*space), drawn);
  EXPECT_TRUE(scene.HasPendingChanges());

  // The next Sync builds the rest; the picture is painted anew.
  before = scene.BuildCount();
  const CFxScene::Changes changes = scene.TakeChanges(db->getModelSpaceId());
  EXPECT_TRUE(changes.all);
  EXPECT_EQ(scene.BuildCount() - before, std::size_t(kEntities - 3 * CFxRegenAbortController::kStride + 1));
  EXPECT_EQ(SceneDrawnRecords(*space), drawn);
  EXPECT_FALSE(scene.HasPendingChanges());

  // A test that never says yes lets it run to the end; no test never breaks it off.
  CFxRegenAbortController patient([] { return false; }, 0);
  before = scene.BuildCount();
  scene.RegenerateAll(nullptr, &patient);
  EXPECT_FALSE(patient.IsAborted());
  EXPECT_GT(patient.GetPollCount(), kEntities / CFxRegenAbortController::kStride - 2);
  EXPECT_EQ(scene.BuildCount() - before, std::size_t(kEntities));
  CFxRegenAbortController none({}, 0);
  for (int i = 0; i < 1000; ++i)
    ASSERT_FALSE(none.ShouldAbort());
}
