// A drawing's text shows in the program's view on a virtual display: a text in the drawing font
// and one of characters only a fallback font holds, both set and drawn through the engine's
// text hooks, and gone from the screen once erased.
#include "TestSupport.h"
#include "VexilOnDisplay.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using vxe2e::Vexil;

// Pixels of the screen near the colour, waited for (a screenshot after another) until the count
// passes the test or a hang's limit passes; the last count.
template <typename Test>
int waitForPixels(const vxtest::VirtualDisplay& display, const QString& file, QColor colour, Test passes)
{
  int count = 0;
  vxe2e::waitUntil([&] {
    vxe2e::boxOf(display.screenshot(file), colour, &count);
    return passes(count);
  }, 300);
  return count;
}

} // namespace

TEST(ViewTextProcess, ADrawingsTextIsDrawnInTheView)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("lettering.dxf");
  // Yellow capitals, and magenta mathematical script capitals (U+1D49C) that the drawing font
  // lacks.
  vxe2e::writeWithEzdxf(drawing, QStringLiteral(
    "m.add_text('PLAN',dxfattribs={'height':30,'insert':(0,0),'color':2})\n"
    "m.add_text('\\U0001D49C\\U0001D49C\\U0001D49C',dxfattribs={'height':30,'insert':(0,-60),'color':6})\n"));
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("lettering"));
  vexil.type("ZOOM");
  vexil.type("E");
  const QString shot = dir.filePath("screen.png");
  const QColor yellow(255, 255, 0), magenta(255, 0, 255);
  EXPECT_GT(waitForPixels(display, shot, yellow, [](int n) { return n > 2000; }), 2000) << vexil.output().toStdString();
  EXPECT_GT(waitForPixels(display, shot, magenta, [](int n) { return n > 1000; }), 1000) << vexil.output().toStdString();

  // Erased, the texts leave nothing behind, the script capitals' tops above cap height included.
  vexil.type("ERASE");
  vexil.type("ALL");
  vexil.type("");
  EXPECT_LT(waitForPixels(display, shot, yellow, [](int n) { return n < 20; }), 20) << vexil.output().toStdString();
  EXPECT_LT(waitForPixels(display, shot, magenta, [](int n) { return n < 20; }), 20);
  vexil.quit(1);
}
