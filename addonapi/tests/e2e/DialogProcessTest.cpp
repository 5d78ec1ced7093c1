// An add-on's dialog in the program on a virtual display: the C add-on kvt_dialog, loaded with
// ADDONLOAD, shows the door dialog of a dialog-definition file over the main window; the user
// types a width into the focused edit box and presses Enter, which works the OK button; the
// add-on's action reads the tiles and closes the dialog, and the add-on prints what it read.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>

using namespace vxe2e;

namespace {

const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_dialog.so");
const QString kDoor = QStringLiteral(VX_TEST_DATA_DIR "/door.dcl");

} // namespace

TEST(DialogProcess, AnAddOnsDialogIsShownTypedIntoAndClosedByItsAction)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("hinge.dxf");
  writeWithEzdxf(drawing, "m.add_line((0,0),(100,100))\n");
  qputenv("KVT_DIALOG_FILE", QFile::encodeName(kDoor));
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  qunsetenv("KVT_DIALOG_FILE");
  ASSERT_TRUE(vexil.started("hinge"));

  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  vexil.type("DOORDIALOG");
  QString window;
  vxe2e::waitUntil([&] {
    window = display.run("xdotool", { "search", "--onlyvisible", "--name", "^Door$" }).section('\n', 0, 0);
    return !(window.isEmpty());
  }, 200);
  ASSERT_FALSE(window.isEmpty()) << "the dialog was not shown; the program said:\n" << vexil.output().toStdString();
  display.settle();
  const QImage shown = display.screenshot(dir.filePath("dialog.png"));
  // The preview image of the file, 10 characters by 4 lines, is green (colour 3).
  int green = 0;
  const QRect preview = boxOf(shown, Qt::green, &green);
  EXPECT_GT(green, 1000) << "no green preview in the dialog";
  EXPECT_GT(preview.width(), preview.height());

  // The width has the focus (the file's initial focus): replace it, and Enter works OK. The
  // keys go as a keyboard's do, to the window with the focus.
  display.run("xdotool", { "windowfocus", "--sync", window });
  display.run("xdotool", { "key", "ctrl+a" });
  display.run("xdotool", { "type", "--delay", "40", "1200" });
  display.settle();
  display.run("xdotool", { "key", "Return" });
  ASSERT_TRUE(vexil.waitForOutput("DOOR status=2 width=1200 style=Glass key=accept data=door"))
    << vexil.output().toStdString();
  ASSERT_TRUE(vexil.waitForOutput("stale=-5001")) << vexil.output().toStdString();
  // The dialog is gone.
  EXPECT_TRUE(display.run("xdotool", { "search", "--onlyvisible", "--name", "^Door$" }).trimmed().isEmpty());
  vexil.quit();
}
