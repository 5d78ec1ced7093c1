// The event reader's tracker: one event, then nothing; moves only when they are tracked.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QStringList>

#include "CFxKVTTrackers.h"

TEST(CFxKVTGrReadTracker, MovesAreReportedOnlyWhenTrackedAndOnlyOnce)
{
  QStringList sent;
  const auto sender = [&](const QString& line) { sent << line; };
  CFxKVTGrReadTracker still(0, false, sender);
  still.Update(OdGePoint3d(1, 2, 0));
  EXPECT_TRUE(sent.isEmpty());
  EXPECT_FALSE(still.Moved());

  CFxKVTGrReadTracker moving(0, true, sender);
  moving.Update(OdGePoint3d(0, 0, 0)); // where it starts: no move
  EXPECT_TRUE(sent.isEmpty());
  moving.Update(OdGePoint3d(1, 2, 0));
  moving.Update(OdGePoint3d(3, 4, 0));
  EXPECT_EQ(sent, QStringList{QStringLiteral("\n")});
  EXPECT_TRUE(moving.Moved());
  EXPECT_TRUE(moving.LastPoint().isEqualTo(OdGePoint3d(1, 2, 0)));
}

TEST(CFxKVTGrReadTracker, AKeyIsSentAsItsTextAndTaken)
{
  QStringList sent;
  CFxKVTGrReadTracker tracker(0, true, [&](const QString& line) { sent << line; });
  const QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  EXPECT_TRUE(tracker.DoAction(a));
  EXPECT_TRUE(tracker.KeyRead());
  EXPECT_EQ(tracker.KeyText().toQString(), QStringLiteral("a"));
  EXPECT_EQ(sent, QStringList{QStringLiteral("a\n")});
  // Disarmed: the next key goes elsewhere, the next move is not reported.
  EXPECT_FALSE(tracker.DoAction(a));
  tracker.Update(OdGePoint3d(5, 5, 0));
  EXPECT_FALSE(tracker.Moved());
  EXPECT_EQ(sent.size(), 1);

  // Escape cancels the read as it cancels any prompt; Enter is an empty line.
  CFxKVTGrReadTracker escape(0, false, [&](const QString& line) { sent << line; });
  EXPECT_TRUE(escape.DoAction(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"))));
  EXPECT_EQ(sent.back(), QStringLiteral("\x1b"));
  // A key without text (a shift) is no event.
  CFxKVTGrReadTracker shift(0, false, [&](const QString& line) { sent << line; });
  EXPECT_FALSE(shift.DoAction(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)));
  EXPECT_FALSE(shift.KeyRead());
}
