// Keys typed while the program regenerates a large drawing: the regeneration looks at the
// waiting input, holds it back and delivers it afterwards. A shortcut key (F8) must then act as
// the shortcut it is, and plain typing after it must follow in the order it was typed. Driven
// with synthetic X events on a virtual display.
#include "VexilOnDisplay.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace vxe2e;

TEST(RegenAbortProcess, AShortcutKeyTypedDuringARegenerationActsAsTheShortcutAfterwards)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("large.dxf");
  // 100,000 short lines on a grid of 1000 columns.
  writeWithEzdxf(drawing, "for i in range(100000):\n"
                          "  x,y=i%1000,i//1000\n"
                          "  m.add_line((x,y),(x+0.7,y+0.3))\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("large"));
  vexil.focusMainWindow();

  // REGEN; as soon as it says that it regenerates, F8 and a line of plain typing, which wait in
  // the queue while the regeneration runs.
  const qsizetype printed = vexil.output().size();
  display.run("xdotool", { "type", "--delay", "40", "--", "REGEN" });
  display.run("xdotool", { "key", "Return" });
  QElapsedTimer clock;
  clock.start();
  while (!vexil.output().mid(printed).contains("Regenerating model.") && clock.elapsed() < 20000)
    vexil.process().waitForReadyRead(5);
  display.run("xdotool", { "key", "--delay", "5", "F8", "N", "O", "S", "U", "C", "H", "Return" });
  ASSERT_TRUE(vexil.waitForOutput("Unrecognized command NOSUCH")) << vexil.output().mid(printed).toStdString();
  const QByteArray after = vexil.output().mid(printed);
  const qsizetype regen = after.indexOf("Regenerating model."), ortho = after.indexOf("<Ortho On>"),
                  typed = after.indexOf("Unrecognized command NOSUCH");
  EXPECT_GE(regen, 0) << after.toStdString();
  EXPECT_GT(ortho, regen) << "F8 did not toggle ortho after the regeneration:\n" << after.toStdString();
  EXPECT_GT(typed, ortho) << "the typing overtook the shortcut:\n" << after.toStdString();
  vexil.quit(1);   // F8 changed the drawing (ORTHOMODE)
}
