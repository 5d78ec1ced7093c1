// ZOOM and PAN change the view that the drawing keeps in its active viewport record, and the
// view of the document's window when it has one; REDRAW and REGEN repaint that window.
#include "CommandHarness.h"

#include <algorithm>
#include <limits>

#include "ActiveView.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "CFxSystemServicesFake.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OneDocumentManager.h"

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

  EXPECT_EQ(failure("ZOOM", {"W", "1,1", "1,1"}), "The corners of a window must differ.");
  // A view wider than a number holds (ZOOM E of a drawing reaching 1e308 in a wide window)
  // is refused with the reason, and the view stays as it was.
  const ActiveView::View before = view();
  ActiveView::View huge = before;
  huge.width = std::numeric_limits<double>::infinity();
  try {
    ActiveView::show(context.get(), huge);
    ADD_FAILURE() << "an endless view was shown";
  } catch (const OdError& e) {
    EXPECT_EQ(e.description().qstr(), QStringLiteral("That view is too large to show."));
  }
  expectView(before.center.x, before.center.y, before.height);
}

// VIEWCTR and VIEWSIZE follow the view the commands show: its centre and its height.
TEST_F(ViewCommandsTest, ViewCentreAndSizeFollowTheZooms)
{
  run("LINE", {"10,10", "30,20", ""});
  const auto shown = [this] {
    const OdGePoint3d centre = OdResBufPtr(db->getSysVar(OdString("VIEWCTR")))->getPoint3d();
    const double size = OdResBufPtr(db->getSysVar(OdString("VIEWSIZE")))->getDouble();
    return std::make_pair(centre, size);
  };
  run("ZOOM", {"0,0", "4,2"});
  const double aspect = view().width / view().height;
  EXPECT_NEAR(shown().first.x, 2, 1e-9);
  EXPECT_NEAR(shown().first.y, 1, 1e-9);
  EXPECT_NEAR(shown().second, std::max(2.0, 4 / aspect), 1e-9);
  run("ZOOM", {"E"});
  EXPECT_NEAR(shown().first.x, 20, 1e-9);
  EXPECT_NEAR(shown().first.y, 15, 1e-9);
  EXPECT_NEAR(shown().second, std::max(10.0, 20 / aspect) * 1.02, 1e-9);
  run("PAN", {"0,0", "5,-2"});
  EXPECT_NEAR(shown().first.x, 15, 1e-9);
  EXPECT_NEAR(shown().first.y, 17, 1e-9);
}

// A misspelt option or a factor out of range is refused with a message and the question comes
// again; the next answer counts.
TEST_F(ViewCommandsTest, AWrongAnswerAsksAgain)
{
  run("LINE", {"10,10", "30,20", ""});
  run("ZOOM", {"0,0", "4,2"});
  run("ZOOM", {"Extnts", "-2x", "E"});
  EXPECT_NEAR(view().center.x, 20, 1e-9);
  EXPECT_NEAR(view().center.y, 15, 1e-9);
  EXPECT_EQ(std::count_if(output.begin(), output.end(),
                          [](const QString& l) { return l.contains("Point or option keyword required."); }),
            1);
  EXPECT_TRUE(printed("Requires a positive scale factor such as 2, 2X or 2XP: -2x"));
}

// Scale factors as typed, at the first prompt and after the Scale option: nX and nXP (in model
// space) relative to the view, a bare n relative to the limits joined with the view. A refused
// factor says why and the prompt waits for the next answer, which counts.
TEST_F(ViewCommandsTest, ScaleFactorsAsTyped)
{
  run("ZOOM", {"W", "0,0", "40,20"});
  const ActiveView::View start = view();
  // The limits (0,0 to 420,297) joined with the view shown, fitted to the view's shape.
  const double w = std::max(420.0, start.center.x + start.width / 2) - std::min(0.0, start.center.x - start.width / 2);
  const double h = std::max(297.0, start.center.y + start.height / 2) - std::min(0.0, start.center.y - start.height / 2);
  const double limitsHeight = std::max(h, w * start.height / start.width);
  struct Case { const char* typed; double height; };
  const Case good[] = { { "2x", start.height / 2 },  { "0.5X", start.height * 2 }, { "2XP", start.height / 2 },
                        { "4xp", start.height / 4 }, { "1", limitsHeight },         { "2", limitsHeight / 2 },
                        { "1.5e1x", start.height / 15 } };
  for (const Case& c : good)
    for (const bool option : { false, true }) {
      run("ZOOM", { "W", "0,0", "40,20" });
      run("ZOOM", option ? QStringList{ "S", c.typed } : QStringList{ c.typed });
      EXPECT_NEAR(view().height, c.height, 1e-9 * c.height) << c.typed << " option " << option;
      EXPECT_NEAR(view().center.x, start.center.x, 1e-9) << c.typed;
    }
  const char* bad[] = { "-2x", "0", "0x", "2q", "2xx", "2 x p", "1e999x" };
  for (const char* typed : bad)
    for (const bool option : { false, true }) {
      run("ZOOM", { "W", "0,0", "40,20" });
      run("ZOOM", option ? QStringList{ "S", typed, "2x" } : QStringList{ typed, "2x" });
      EXPECT_TRUE(printed(QString("Requires a positive scale factor such as 2, 2X or 2XP: %1").arg(typed)))
        << typed << " option " << option;
      EXPECT_NEAR(view().height, start.height / 2, 1e-9 * start.height) << typed << " option " << option;
    }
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

namespace {
// The view of a document's window as the commands reach it: it shows what it was last told,
// and counts its repaints.
class FakeWindowView : public CFxDrawingView
{
public:
  bool ShowsModelSpace() const override { return modelSpace; }
  void GetShownArea(OdGePoint2d& c, double& w, double& h) const override
  {
    c = center;
    w = height * 2;   // a window twice as wide as high
    h = height;
  }
  bool ShowArea(const OdGePoint2d& c, double h) override
  {
    center = c;
    height = h;
    return true;
  }
  void Redraw() override { ++redraws; }
  void Regenerate() override { ++regenerations; }
  bool modelSpace = true;
  OdGePoint2d center { 5, 5 };
  double height = 10;
  int redraws = 0, regenerations = 0;
};

class FakeDocumentWithView : public CFxDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxDrawingView* GetDrawingView() override { return view; }
  CFxDrawingView* view = nullptr;
};

class WindowServices : public CFxSystemServicesFake
{
public:
  CFxDocumentManager* GetDocumentManager() override { return &documents; }
  OneDocumentManager documents;
};

class WindowViewCommandsTest : public ViewCommandsTest
{
protected:
  void SetUp() override
  {
    ViewCommandsTest::SetUp();
    document.view = &window;
    services.documents.document = &document;
    services.documents.context = context.get();
    previous = GetFxSystemServices();
    SetFxSystemServices(&services);
  }
  void TearDown() override
  {
    SetFxSystemServices(previous);
    ViewCommandsTest::TearDown();
  }
  FakeWindowView window;
  FakeDocumentWithView document;
  WindowServices services;
  CFxSystemServices* previous = nullptr;
};
} // namespace

TEST_F(WindowViewCommandsTest, ViewCommandsMoveTheWindowsViewFromWhereItIs)
{
  // The window shows (5, 5) ten high (the wheel took it there); the record still says otherwise.
  run("ZOOM", {"2X"});
  EXPECT_NEAR(window.center.x, 5, 1e-9);
  EXPECT_NEAR(window.height, 5, 1e-9);
  expectView(5, 5, 5);   // the record keeps the view of model space, to be saved
  EXPECT_NEAR(view().width, 10, 1e-9);

  run("PAN", {"0,0", "1,2"});
  EXPECT_NEAR(window.center.x, 4, 1e-9);
  EXPECT_NEAR(window.center.y, 3, 1e-9);
  run("ZOOM", {"P"});
  EXPECT_NEAR(window.center.x, 5, 1e-9);
  EXPECT_NEAR(window.center.y, 5, 1e-9);

  // On a sheet the record of model space is left alone.
  window.modelSpace = false;
  const ActiveView::View record = view();
  run("ZOOM", {"W", "0,0", "40,10"});
  EXPECT_NEAR(window.center.x, 20, 1e-9);
  EXPECT_NEAR(window.height, 20, 1e-9);   // the window's shape: 40 wide takes 20 high
  expectView(record.center.x, record.center.y, record.height);
}

TEST_F(WindowViewCommandsTest, RedrawAndRegenPaintTheWindowAgain)
{
  run("REDRAW", {});
  run("REGEN", {});
  run("REGEN", {});
  EXPECT_EQ(window.redraws, 1);
  EXPECT_EQ(window.regenerations, 2);
  // A drawing in no window has nothing to paint, and says so.
  document.view = nullptr;
  run("REDRAW", {});
  EXPECT_TRUE(printed("The drawing is shown in no window."));
}
