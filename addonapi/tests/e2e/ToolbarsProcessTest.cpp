// An add-on's tool bar calls in the program on a virtual display: a C add-on hides the
// Standard tool bar and shows it again; the band of the window where it docks loses the tool
// bar and gets it back, and the add-on reads the hidden and the docked position. Its tool bar
// configuration runs as a command call. Tool bars the add-on hides keep their rows over the
// next start.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>

using namespace vxe2e;

namespace {

const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_toolbars.so");

} // namespace

TEST(ToolbarsProcess, AnAddOnHidesTheStandardToolbarAndShowsItAgain)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("bars.dxf");
  writeWithEzdxf(drawing, "m.add_line((0,0),(100,100))\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("bars"));
  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  QThread::msleep(1000);
  const QImage shown = display.screenshot(dir.filePath("shown.png"));
  // The band under the menu bar, where the tool bars dock at the top.
  const QRect band(0, 0, shown.width(), 120);

  vexil.type("TBHIDE");
  vexil.type("Standard");
  ASSERT_TRUE(vexil.waitForOutput("Tool bar position: -1")) << vexil.output().toStdString();
  QThread::msleep(800);
  const QImage hidden = display.screenshot(dir.filePath("hidden.png"));
  EXPECT_GT(changedPixels(shown, hidden, band), 500) << "the tool bar did not go";

  vexil.type("TBSHOW");
  vexil.type("standard");
  ASSERT_TRUE(vexil.waitForOutput("Tool bar position: 3")) << vexil.output().toStdString();
  QThread::msleep(800);
  const QImage again = display.screenshot(dir.filePath("again.png"));
  EXPECT_GT(changedPixels(hidden, again, band), 500) << "the tool bar did not come back";
  EXPECT_LT(changedPixels(shown, again, band), 100) << "the tool bar came back elsewhere";

  // The configuration is the command "_TBCONFIG", run as an add-on's command call; this program
  // has no such command, and the call answers as the command line did.
  vexil.type("TBCONF");
  EXPECT_TRUE(vexil.waitForOutput("Tool bar configuration: -5001")) << vexil.output().toStdString();
  EXPECT_TRUE(vexil.output().contains("command TBCONFIG")) << vexil.output().toStdString();

  vexil.type("TBHIDE");
  vexil.type("No such bar");
  EXPECT_TRUE(vexil.waitForOutput("No tool bar has that name.")) << vexil.output().toStdString();
  vexil.quit();
}

// Hidden tool bars keep their rows over a save and the next start. The Draw tool bar is dragged
// into a second row of its own and the first row is hidden whole, so that Draw shows at the top;
// at the next start, a tool bar of the first row shown again comes back above Draw, not beside
// it in Draw's row.
TEST(ToolbarsProcess, HiddenToolBarsKeepTheirRowsOverTheNextStart)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("rows.dxf");
  writeWithEzdxf(drawing, "m.add_line((0,0),(100,100))\n");
  // The Line button of the Draw tool bar is drawn in orange.
  const QColor lineOrange(235, 130, 0);
  const auto lineButton = [&](const QImage& screen, const QRect& area) {
    int count = 0;
    const QRect box = boxOf(screen.copy(area), lineOrange, &count);
    return count > 10 ? box.translated(area.topLeft()) : QRect();
  };
  const auto xdo = [&](const QStringList& args) { display.run("xdotool", args); };
  QRect top;
  QRect second;
  QRect alone;
  {
    Vexil vexil(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(vexil.started("rows"));
    const QRect frame = vexil.mainWindowGeometry();
    top = QRect(frame.left(), frame.top(), frame.width(), 160);
    const QRect line = lineButton(display.screenshot(dir.filePath("1.png")), top);
    ASSERT_FALSE(line.isNull()) << "no Line button under the menu bar";
    // Draw's handle, just before its first button, dragged a little below its row.
    const QPoint handle(line.left() - 9, line.center().y());
    const QPoint target(handle.x(), line.bottom() + line.height());
    xdo({ "mousemove", "--sync", QString::number(handle.x()), QString::number(handle.y()) });
    QThread::msleep(300);
    xdo({ "mousedown", "1" });
    for (int i = 1; i <= 10; ++i) {
      const QPoint p = handle + (target - handle) * i / 10;
      xdo({ "mousemove", QString::number(p.x()), QString::number(p.y()) });
      QThread::msleep(60);
    }
    xdo({ "mouseup", "1" });
    QThread::msleep(1000);
    second = lineButton(display.screenshot(dir.filePath("2.png")), top);
    // The drag is the window system's and the toolkit's: where it made no second row of
    // tool bars, there is nothing to check.
    if (second.isNull() || second.top() <= line.bottom() || second.left() >= line.left() - 20)
      GTEST_SKIP() << "the drag did not put the Draw tool bar into a row of its own";

    vexil.focusMainWindow();
    vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
    for (const char* name : { "Standard", "Modify", "Layers" }) {
      vexil.type("TBHIDE");
      vexil.type(QString::fromLatin1(name));
      QThread::msleep(500);
    }
    QThread::msleep(800);
    alone = lineButton(display.screenshot(dir.filePath("3.png")), top);
    ASSERT_FALSE(alone.isNull());
    EXPECT_LT(alone.top(), second.top()) << "the first row hidden whole did not let Draw up";
    vexil.quit();
  }
  // Modify shown again comes back into the first row, above Draw, which is in its second row
  // as the user left it.
  Vexil again(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(again.started("rows"));
  again.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  again.type("TBSHOW");
  again.type("Modify");
  ASSERT_TRUE(again.waitForOutput("Tool bar position: 3")) << again.output().toStdString();
  QThread::msleep(800);
  const QRect shown = lineButton(display.screenshot(dir.filePath("4.png")), top);
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(shown.top(), alone.bottom())
      << "the Draw tool bar is still in the first row (at " << shown.top() << ", the first row ends at "
      << alone.bottom() << "): a hidden tool bar moved it into another row";
  again.quit();
}
