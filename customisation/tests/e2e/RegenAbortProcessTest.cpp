// Keys typed while the program regenerates a large drawing: the regeneration looks at the
// waiting input, holds it back and delivers it afterwards. A shortcut key (F8) must then act as
// the shortcut it is, and plain typing after it must follow in the order it was typed. Driven
// with synthetic X events on a virtual display.
#include "VexilOnDisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace vxe2e;

TEST(RegenAbortProcess, AShortcutKeyTypedDuringARegenerationActsAsTheShortcutAfterwards)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
  const QString drawing = dir.filePath("large.dxf");
  // 100,000 short lines on a grid of 1000 columns, written here: a helper program would take
  // its own time on a busy machine.
  {
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "0\nSECTION\n2\nENTITIES\n";
    text.reserve(100000 * 80);
    for (int i = 0; i < 100000; ++i) {
      const int x = i % 1000, y = i / 1000;
      text += "0\nLINE\n5\n" + QByteArray::number(0x100 + i, 16) + "\n8\n0\n10\n" + QByteArray::number(x) + "\n20\n"
              + QByteArray::number(y) + "\n30\n0\n11\n" + QByteArray::number(x + 0.7) + "\n21\n" + QByteArray::number(y + 0.3)
              + "\n31\n0\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(file.write(text), text.size());
  }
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
  while (!vexil.output().mid(printed).contains("Regenerating model.") && clock.elapsed() < kHangMs
         && vexil.process().state() != QProcess::NotRunning)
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
