// Keys offered to a document's trackers, and what the hit-test information then says.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QStringList>
#include <functional>
#include "CFxInputPointManagerImpl.h"

namespace {

struct KeyTracker : CFxTracker
{
  QString name;
  bool takes = false;
  std::function<void()> onKey;
  QStringList* log = nullptr;
  QString Name() const override { return name; }
  void Draw(QPainter&, const QTransform&) const override {}
  bool DoAction(const QKeyEvent&) override
  {
    log->append(name);
    if (onKey)
      onKey();
    return takes;
  }
};

TEST(CFxInputPointManagerKeys, TrackersAreAskedInOrderUntilOneTakesTheKey)
{
  CFxInputPointManagerImpl manager;
  QStringList log;
  KeyTracker a, b, c;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  for (KeyTracker* t : { &a, &b, &c }) {
    t->log = &log;
    manager.AddTracker(t);
  }
  const QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);

  manager.UpdateTrackers(key);
  EXPECT_EQ(log, QStringList({ "a", "b", "c" }));
  EXPECT_FALSE(manager.GetHitTestInfo().GetSkipKeyboardInput());

  log.clear();
  b.takes = true;
  manager.UpdateTrackers(key);
  EXPECT_EQ(log, QStringList({ "a", "b" }));
  EXPECT_TRUE(manager.GetHitTestInfo().GetSkipKeyboardInput());

  // The answer is about the last key only.
  log.clear();
  b.takes = false;
  manager.UpdateTrackers(key);
  EXPECT_FALSE(manager.GetHitTestInfo().GetSkipKeyboardInput());

  // A tracker removed by an earlier one during the pass is not asked (it may be gone).
  log.clear();
  a.onKey = [&] { manager.RemoveTracker(&b); };
  manager.UpdateTrackers(key);
  EXPECT_EQ(log, QStringList({ "a", "c" }));

  // Without trackers nothing takes a key.
  manager.RemoveTracker(&a);
  manager.RemoveTracker(&c);
  manager.GetHitTestInfoImpl().SetSkipKeyboardInput(true);
  manager.UpdateTrackers(key);
  EXPECT_FALSE(manager.GetHitTestInfo().GetSkipKeyboardInput());
}

}  // namespace
