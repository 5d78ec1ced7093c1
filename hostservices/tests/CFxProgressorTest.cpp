// The progress meter: its quiet first second, percentages passed on only when they change,
// limits of 0 or less, large step counts, and the status bar calls.
#include "CFxProgressor.h"

#include "CFxStatusBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Checks CFxProgressor with a clock the test moves by hand and a status bar that records what it
// is told. Steps go in through meterProgress, are counted once the clock has moved past the second
// of the start, and come out as whole percentages of the limit. The recorder keeps each value in
// order, repeats included, so comparing the whole list also catches an update that should have
// been held back.
class RecordingStatusBar : public CFxStatusBar
{
public:
  void BeginProgress(const CFxString& text) override { begun.push_back(text.toQString()); }
  void SetProgress(double value) override { shown.push_back(value); }
  void EndProgress() override { ++ended; }
  CFxString GetText(bool) const override { return CFxString(); }
  void SetText(const CFxString&, bool) override {}

  std::vector<QString> begun;
  std::vector<double> shown;
  int ended = 0;
};

class TestProgressor : public CFxProgressor
{
public:
  // In seconds, and it moves only when a test adds to it, so steps made in a loop all fall in the
  // same second.
  qint64 now = 1000;
  RecordingStatusBar* bar = nullptr;

protected:
  qint64 currentSeconds() const override { return now; }
  CFxStatusBar* statusBar() const override { return bar; }
};

struct ProgressorTest : ::testing::Test
{
  // Declared before the meter so that it is destroyed after it; the meter holds a plain pointer to
  // it.
  RecordingStatusBar bar;
  TestProgressor meter;
  void SetUp() override { meter.bar = &bar; }
  void startAndWait(int limit)
  {
    meter.setLimit(limit);
    meter.start(OdString(u"Loading"));
    // Without this the steps that follow would still be in the quiet second and would not count.
    meter.now += 1;
  }
};
} // namespace

TEST_F(ProgressorTest, StartShowsTheTextAndStopEndsTheDisplay)
{
  meter.start(OdString(u"Loading DXF file..."));
  ASSERT_EQ(bar.begun.size(), 1u);
  EXPECT_EQ(bar.begun[0], "Loading DXF file...");
  meter.stop();
  EXPECT_EQ(bar.ended, 1);
}

TEST_F(ProgressorTest, OnlyChangedPercentagesAreShown)
{
  // With a limit of 200 the first step gives 1 * 100 / 200 = 0 in whole numbers, and the second
  // gives 200 / 200 = 1.
  startAndWait(200);
  meter.meterProgress();  // 0 -> 0
  EXPECT_TRUE(bar.shown.empty());
  meter.meterProgress();  // 0 -> 1
  EXPECT_EQ(bar.shown, std::vector<double>({1.0}));
}

TEST_F(ProgressorTest, LimitThreeGivesThirdsAndGoesBeyondHundred)
{
  startAndWait(3);
  // The fourth step is one past the limit: 4 * 100 / 3 = 133, passed on without being capped at
  // 100.
  for (int i = 0; i < 4; ++i)
    meter.meterProgress();
  EXPECT_EQ(bar.shown, std::vector<double>({33.0, 66.0, 100.0, 133.0}));
}

TEST_F(ProgressorTest, StepsInTheFirstSecondAreNotCounted)
{
  meter.setLimit(100);
  meter.start(OdString(u"x"));
  // Three times the limit, so steps counted by mistake would show up clearly in the count.
  for (int i = 0; i < 300; ++i)
    meter.meterProgress();
  EXPECT_EQ(meter.count(), 0);
  meter.now += 1;
  meter.meterProgress();
  EXPECT_EQ(meter.count(), 1);
  EXPECT_EQ(bar.shown, std::vector<double>({1.0}));
}

TEST_F(ProgressorTest, ARestartKeepsTheCountAndOnlySetLimitResetsIt)
{
  startAndWait(10);
  meter.meterProgress();
  meter.start(OdString(u"again"));
  meter.now += 1;
  meter.meterProgress();
  // One step from before the restart and one from after it.
  EXPECT_EQ(meter.count(), 2);
  meter.setLimit(10);
  EXPECT_EQ(meter.count(), 0);
}

TEST_F(ProgressorTest, LimitOfZeroOrLessShowsNoPercentage)
{
  for (int limit : {0, -5})
  {
    bar.shown.clear();
    startAndWait(limit);
    meter.meterProgress();
    meter.meterProgress();
    EXPECT_TRUE(bar.shown.empty()) << limit;
    // Steps count even when no percentage can be formed. The second pass also gives 2, not 4,
    // because setLimit resets the count.
    EXPECT_EQ(meter.count(), 2);
  }
}

TEST_F(ProgressorTest, LargeCountsDoNotOverflow)
{
  // 21,474,837 steps * 100 is beyond 32 bits.
  const int limit = 30000000;
  startAndWait(limit);
  // The smallest count whose product with 100, 2,147,483,700, exceeds the signed 32-bit maximum of
  // 2,147,483,647.
  for (int i = 0; i < 21474837; ++i)
    meter.meterProgress();
  ASSERT_FALSE(bar.shown.empty());
  EXPECT_EQ(bar.shown.back(), 71.0);  // 21474837 * 100 / 30000000
  // A product that wrapped around would appear as a negative percentage.
  for (double v : bar.shown)
    EXPECT_GE(v, 0.0);
}

TEST(Progressor, WorksWithoutAStatusBar)
{
  // The bar pointer stays null here, so start, the step and stop must each cope without a display,
  // and the step still counts.
  TestProgressor meter;
  meter.setLimit(2);
  meter.start(OdString(u"x"));
  meter.now += 2;
  meter.meterProgress();
  meter.stop();
  EXPECT_EQ(meter.count(), 1);
}

TEST(Progressor, AStepBeforeAnyStartHasADefinedQuietSecond)
{
  // The start time is the construction time: the real clock decides, so a step at once is
  // quiet and the count stays 0 or (across a second boundary) 1, never garbage.
  CFxProgressor meter;
  meter.meterProgress();
  EXPECT_LE(meter.count(), 1);
}
