// ZOOM and PAN change the view that the drawing keeps in its active viewport record.
#include "CommandHarness.h"

#include <algorithm>

#include "ActiveView.h"
#include "OdError.h"

namespace {
class ViewCommandsTest : public CommandHarness
{
protected:
  ActiveView::View view() { return ActiveView::current(db.get()); }
  void expectView(double cx, double cy, double height)
  {
    const ActiveView::View v = view();
    EXPECT_NEAR(v.center.x, cx, 1e-9);
    EXPECT_NEAR(v.center.y, cy, 1e-9);
    EXPECT_NEAR(v.height, height, 1e-9);
  }
};
} // namespace

TEST_F(ViewCommandsTest, ExtentsWindowScaleAndPrevious)
{
  const ActiveView::View start = view();
  const double aspect = start.width / start.height;
  run("LINE", {"10,10", "30,20", ""});
  run("ZOOM", {"E"});
  const ActiveView::View extents = view();
  EXPECT_NEAR(extents.center.x, 20, 1e-9);
  EXPECT_NEAR(extents.center.y, 15, 1e-9);
  // The view keeps its shape and holds the whole line with a margin.
  EXPECT_NEAR(extents.width / extents.height, aspect, 1e-9);
  EXPECT_GE(extents.width, 20);
  EXPECT_GE(extents.height, 10);
  EXPECT_NEAR(std::min(extents.width / (20 * 1.02), extents.height / (10 * 1.02)), 1, 1e-9);

  run("ZOOM", {"0,0", "4,2"});  // a typed corner starts a window
  EXPECT_NEAR(view().center.x, 2, 1e-9);
  EXPECT_NEAR(view().center.y, 1, 1e-9);
  EXPECT_NEAR(view().height, std::max(2.0, 4 / aspect), 1e-9);
  const double windowHeight = view().height;
  run("ZOOM", {"2x"});
  expectView(2, 1, windowHeight / 2);
  run("ZOOM", {"S", "0.5X"});
  expectView(2, 1, windowHeight);
  run("ZOOM", {"P"});
  expectView(2, 1, windowHeight / 2);
  run("ZOOM", {"P"});
  expectView(2, 1, windowHeight);
  run("ZOOM", {"P"});
  expectView(20, 15, extents.height);

  EXPECT_EQ(failure("ZOOM", {"-2x"}), "Requires a positive scale factor such as 2X or 0.5: -2x");
  EXPECT_EQ(failure("ZOOM", {"W", "1,1", "1,1"}), "The corners of a window must differ.");
}

TEST_F(ViewCommandsTest, AllTakesTheLimitsInAndPreviousRunsOut)
{
  run("CIRCLE", {"1000,0", "1"});
  run("ZOOM", {"A"});
  // Limits 0,0 to 420,297 and the circle from 999,-1 to 1001,1.
  EXPECT_NEAR(view().center.x, 500.5, 1e-9);
  EXPECT_NEAR(view().center.y, 148, 1e-9);
  for (int i = 0; i < 12; ++i)
    run("ZOOM", {"2X"});
  for (int i = 0; i < 10; ++i)
    run("ZOOM", {"P"});
  run("ZOOM", {"P"});
  EXPECT_TRUE(printed("No previous view saved.")); // ten views are kept
}

TEST_F(ViewCommandsTest, PanMovesTheDrawingAndViewsAreNoUndoSteps)
{
  run("LINE", {"0,0", "1,1", ""});
  const ActiveView::View before = view();
  run("PAN", {"0,0", "5,-2"});
  expectView(before.center.x - 5, before.center.y + 2, before.height);
  run("PAN", {"1,1", ""}); // one displacement
  expectView(before.center.x - 6, before.center.y + 1, before.height);
  // U takes back the line, not a view change.
  run("U", {});
  EXPECT_TRUE(entities().empty());
  expectView(before.center.x - 6, before.center.y + 1, before.height);
}
