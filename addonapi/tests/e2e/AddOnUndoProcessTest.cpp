// What U takes back after an add-on in the program on a virtual display: the line an add-on's
// function typed at the prompt made, and not the user's command before it; after an add-on's
// command that changes nothing, that command, and nothing of the user's.
#include "VexilOnDisplay.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vxe2e;

namespace {
const QString kAddOn = vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_records.so");
} // namespace

TEST(AddOnUndoProcess, UTakesBackTheAddOnsStepAloneAndAReadOnlyCommandIsAStepOfItsOwn)
{
  ASSERT_TRUE(QFile::exists(kAddOn)) << kAddOn.toStdString();
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("undo.dxf");
  writeWithEzdxf(drawing, "m.add_line((0,0),(50,50))\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("undo"));

  vexil.type(QStringLiteral("ADDONLOAD \"%1\"").arg(kAddOn));
  ASSERT_TRUE(vexil.waitForOutput("RECORDS LOADED")) << vexil.output().toStdString();
  // A change of the user's just before: the add-on's line must not join its undo step.
  vexil.type("LTSCALE");
  vexil.type("2");
  vexil.type("(records-line)");
  ASSERT_TRUE(vexil.waitForOutput("RECORDS-LINE 5100 2")) << vexil.output().toStdString();
  vexil.type("U");
  vexil.type("RECLOOK");
  ASSERT_TRUE(vexil.waitForOutput("RECLOOK 1")) << "U did not take back the add-on's line: "
                                                 << vexil.output().toStdString();
  EXPECT_FALSE(vexil.output().contains("Undo LTSCALE")) << "U took back the command before the add-on's line too";

  // U after the command that changed nothing takes back that command alone.
  vexil.type("U");
  ASSERT_TRUE(vexil.waitForOutput("Undo RECLOOK")) << vexil.output().toStdString();
  EXPECT_FALSE(vexil.output().contains("Undo LTSCALE")) << "U took back the user's change before the command";
  vexil.type("LTSCALE");
  EXPECT_TRUE(vexil.waitForOutput("LTSCALE <2")) << vexil.output().toStdString();
  vexil.key("Escape");
  vexil.quit(1);
}
