/*
 * These tests check a process-wide set of labelled timers, driven either by scoped helper objects
 * or by separate start and pause calls. Starting a label creates its entry, and ending a run adds
 * to the entry's total time and run count, which the tests read back through a snapshot or a text
 * report. The enabled flag and the entries are static state shared by all the tests, so the
 * fixture resets them around each one. Recording happens only for runs that start while the
 * manager is enabled.
 */
#include <gtest/gtest.h>

#include "CFxIncrementalTimerHelper.h"
#include "CFxIncrementalTimerManager.h"

#include <QBuffer>
#include <QThread>

namespace {

struct TimerFixture : testing::Test
{
  void SetUp() override { CFxIncrementalTimerManager::clear(); }
  void TearDown() override
  {
    // Disabling here is what lets the next test assume the manager is off, since SetUp clears
    // entries but leaves the flag alone.
    CFxIncrementalTimerManager::enable(false);
    CFxIncrementalTimerManager::clear();
  }
  static const CFxIncrementalTimerManager::Entry* find(const std::vector<CFxIncrementalTimerManager::Entry>& all,
                                                       const char* label)
  {
    // The result points into the vector passed in, so it must not be kept after that vector is
    // gone.
    for (const auto& e : all)
      if (e.label == CFxString(label))
        return &e;
    return nullptr;
  }
};

} // namespace

TEST_F(TimerFixture, RecordsNothingWhileDisabled)
{
  ASSERT_FALSE(CFxIncrementalTimerManager::isEnabled());
  {
    CFxIncrementalTimerHelper t("main: startup", true, true, false);
  }
  CFxIncrementalTimerStartHelper("readFile", true, false);
  CFxIncrementalTimerPauseHelper("readFile", true);
  EXPECT_TRUE(CFxIncrementalTimerManager::entries().empty());
  EXPECT_TRUE(CFxIncrementalTimerManager::report().isEmpty());
}

TEST_F(TimerFixture, AccumulatesRunsPerLabelWhileEnabled)
{
  CFxIncrementalTimerManager::enable(true);
  for (int i = 0; i < 3; ++i) {
    CFxIncrementalTimerHelper t("main: step", true, true, false);
    QThread::msleep(2);
  }
  {
    CFxIncrementalTimerHelper outer("Save file");
    CFxIncrementalTimerHelper inner("Save file"); // nested start of a running timer
    EXPECT_TRUE(find(CFxIncrementalTimerManager::entries(), "Save file")->running);
  }
  CFxIncrementalTimerStartHelper("readFile", true, false);
  EXPECT_TRUE(find(CFxIncrementalTimerManager::entries(), "readFile")->running);
  CFxIncrementalTimerPauseHelper("readFile", true);
  CFxIncrementalTimerPauseHelper("readFile", true); // unmatched pause: nothing

  const auto all = CFxIncrementalTimerManager::entries();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].label, CFxString("main: step")); // first-start order
  EXPECT_EQ(all[0].runs, 3);
  // Three runs that each sleep at least 2 ms add up to at least 6.0 ms.
  EXPECT_GE(all[0].totalMs, 6.0);
  // The second start came while the timer was already running, so the two helpers count as one
  // run.
  EXPECT_EQ(find(all, "Save file")->runs, 1);
  EXPECT_FALSE(find(all, "Save file")->running);
  EXPECT_EQ(find(all, "readFile")->runs, 1);
}

TEST_F(TimerFixture, HelperStartedWhileDisabledRecordsNothingAfterEnabling)
{
  {
    CFxIncrementalTimerHelper t("late");
    // The helper is destroyed with the manager enabled, but its start was skipped, so its end must
    // not create an entry.
    CFxIncrementalTimerManager::enable(true);
  }
  EXPECT_EQ(find(CFxIncrementalTimerManager::entries(), "late"), nullptr);
}

TEST_F(TimerFixture, ReportHasOneLinePerLabelWithThePrefix)
{
  CFxIncrementalTimerManager::enable(true);
  { CFxIncrementalTimerHelper a("main: registerResource"); }
  { CFxIncrementalTimerHelper b("ReadXmlFile"); }
  { CFxIncrementalTimerHelper c("main: InitializeDWGDirect"); }
  const QString report = CFxIncrementalTimerManager::report("main: ").toQString();
  // Without SkipEmptyParts a trailing newline would add an empty element and spoil the count.
  const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("main: registerResource: "));
  EXPECT_TRUE(lines[0].endsWith(" ms (1 runs)"));
  EXPECT_TRUE(lines[1].startsWith("main: InitializeDWGDirect: "));

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  CFxIncrementalTimerManager::dump(CFxString(), &buffer);
  EXPECT_EQ(QString::fromUtf8(buffer.data()).count(QLatin1Char('\n')), 3);
}
