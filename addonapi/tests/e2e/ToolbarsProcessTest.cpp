// An add-on's tool bar calls in the program on a virtual display: a C add-on hides the
// Standard tool bar and shows it again; the band of the window where it docks loses the tool
// bar and gets it back, and the add-on reads the hidden and the docked position. Its tool bar
// configuration runs as a command call.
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
  const QImage shown = display.screenshot(dir.filePath("shown.png"));
  // The band under the menu bar, where the tool bars dock at the top.
  const QRect band(0, 0, shown.width(), 120);

  vexil.type("TBHIDE");
  vexil.type("Standard");
  ASSERT_TRUE(vexil.waitForOutput("Tool bar position: -1")) << vexil.output().toStdString();
  QImage hidden;
  vxe2e::waitUntil([&] { return changedPixels(shown, hidden = display.screenshot(dir.filePath("hidden.png")), band) > 500; }, 300);
  EXPECT_GT(changedPixels(shown, hidden, band), 500) << "the tool bar did not go";

  vexil.type("TBSHOW");
  vexil.type("standard");
  ASSERT_TRUE(vexil.waitForOutput("Tool bar position: 3")) << vexil.output().toStdString();
  QImage again;
  vxe2e::waitUntil([&] { return changedPixels(hidden, again = display.screenshot(dir.filePath("again.png")), band) > 500; }, 300);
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
