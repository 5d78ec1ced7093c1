// The main tracker's answer between entities of the view's work: a whole regeneration stops at
// a button, a key or a moved cursor; while the device only brings its scene up to date with the
// entities changed since the last picture, only a wheel turn breaks it off. What was not reached
// is built afterwards either way.
#include <gtest/gtest.h>

#include "BenchmarkDrawing.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxMainTracker.h"
#include "CFxRegenAbortController.h"
#include "CFxScene.h"
#include "SceneDrawnRecords.h"
#include "CFxUI.h"

namespace {

// The customisation manager as the tracker sees it: which input kinds were asked about (and
// whether the device was updating its scene then), answering true for the kinds that "came".
class AskedUI : public CFxUI
{
public:
  explicit AskedUI(const CFxDisplayDeviceImpl& device) : m_device(device) {}
  bool IsWindowGeometryEmpty() const override { return true; }
  bool CheckUserInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard) override
  {
    asked.push_back({ mouseButtons, wheel, mouseMove, keyboard, m_device.IsSceneUpdatingActive() });
    return (mouseButtons && buttonCame) || (wheel && wheelCame) || (keyboard && keyCame);
  }
  struct Ask
  {
    bool buttons, wheel, move, keys, sceneUpdating;
    bool operator==(const Ask&) const = default;
  };
  std::vector<Ask> asked;
  bool buttonCame = false, wheelCame = false, keyCame = false;

private:
  const CFxDisplayDeviceImpl& m_device;
};

}  // namespace

TEST(CFxMainTrackerRegenAbort, AWholeRegenerationAsksAboutButtonsAndKeysASceneUpdateAboutTheWheel)
{
  constexpr int kEntities = 20000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  CFxDisplayDeviceImpl device(db.get());
  device.GetScene()->SetHostProgress(false);
  device.onSize(QPoint(0, 600), QPoint(800, 0));
  device.InitializeLayout(OdDbObjectId());
  AskedUI ui(device);
  device.SetRegenAbortTest([] {}, [&] { return CFxMainTracker::CheckRegenAbort(&device, &ui); }, 0);
  const CFxScene::Space* space = device.GetScene()->SpaceOf(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  const AskedUI::Ask regenerating{ true, false, false, true, false }, updating{ false, true, false, false, true };

  // A key during a regeneration breaks it off at the first look.
  ui.keyCame = true;
  device.Regenerate();
  EXPECT_TRUE(device.WasRegenerationAborted());
  ASSERT_EQ(ui.asked.size(), 1u);
  EXPECT_EQ(ui.asked[0], regenerating);
  const std::size_t left = kEntities - SceneDrawnRecords(*space);
  EXPECT_GT(left, std::size_t(kEntities / 2));

  // The scene update of the rest asks only about the wheel: the key does not stop it.
  ui.asked.clear();
  device.Update(0, 0, false);
  EXPECT_FALSE(device.IsSceneUpdatingActive());
  ASSERT_FALSE(ui.asked.empty());
  for (const AskedUI::Ask& a : ui.asked)
    EXPECT_EQ(a, updating);
  EXPECT_EQ(SceneDrawnRecords(*space), std::size_t(kEntities));

  // Broken off again; now a wheel turn stops the scene update, and a mouse button would not.
  ui.asked.clear();
  device.Regenerate();
  ASSERT_TRUE(device.WasRegenerationAborted());
  ui.keyCame = false;
  ui.buttonCame = true;
  ui.asked.clear();
  device.Update(0, 0, false);
  EXPECT_EQ(SceneDrawnRecords(*space), std::size_t(kEntities)) << "a button does not stop a scene update";
  device.Regenerate();
  ASSERT_TRUE(device.WasRegenerationAborted()) << "a button stops a regeneration";
  ui.buttonCame = false;
  ui.wheelCame = true;
  ui.asked.clear();
  const std::size_t before = SceneDrawnRecords(*space);
  device.Update(0, 0, false);
  ASSERT_EQ(ui.asked.size(), 1u);
  EXPECT_EQ(ui.asked[0], updating);
  EXPECT_EQ(SceneDrawnRecords(*space), before + CFxRegenAbortController::kStride - 1) << "stopped at the first look";
  EXPECT_TRUE(device.GetScene()->HasPendingChanges());

  // The next picture builds what was left.
  ui.wheelCame = false;
  EXPECT_TRUE(device.TakeChanges().all);
  EXPECT_EQ(SceneDrawnRecords(*space), std::size_t(kEntities));

  // A wheel turn alone does not stop a whole regeneration; without a device or a manager
  // nothing is asked.
  ui.wheelCame = true;
  ui.asked.clear();
  device.Regenerate();
  EXPECT_FALSE(device.WasRegenerationAborted());
  EXPECT_FALSE(CFxMainTracker::CheckRegenAbort(nullptr, &ui));
  EXPECT_FALSE(CFxMainTracker::CheckRegenAbort(&device, nullptr));
}
