// The tool matrix in the whole program on a virtual display, used as a new user would: shown
// from the tool-bar menu, the Draw tool bar dragged onto it becomes a block whose Line button
// runs LINE, and the matrix with its block is there again at the next start.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>

namespace {

using vxe2e::boxOf;
using vxe2e::Vexil;

// Line's icon is drawn in orange.
const QColor kLineOrange(235, 130, 0);

QRect boxIn(const QImage& screen, const QRect& area, QColor colour, int* count)
{
  return boxOf(screen.copy(area), colour, count).translated(area.topLeft());
}

void xdo(const vxtest::VirtualDisplay& display, const QStringList& args) { display.run("xdotool", args); }

// Waits until the area shows the colour; its box there.
QRect waitForColourIn(const vxtest::VirtualDisplay& display, const QString& file, const QRect& area, QColor colour,
                      int* count)
{
  QRect box;
  vxe2e::waitUntil([&] {
    box = boxIn(display.screenshot(file), area, colour, count);
    return *count > 10;
  }, 300);
  return box;
}

} // namespace

TEST(MatrixProcess, ADraggedToolbarBecomesABlockThatRunsItsCommandsAndStaysAcrossAStart)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  QRect left;
  {
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME"));
    const QRect frame = vexil.mainWindowGeometry();
    const QRect top(frame.left(), frame.top(), frame.width(), 120);
    int orange = 0;
    const QRect line = waitForColourIn(display, dir.filePath("1.png"), top, kLineOrange, &orange);
    ASSERT_GT(orange, 10) << "no Line button under the menu bar";

    // The tool-bar menu, opened on the Draw tool bar's handle, shows the Tool Matrix dock: the
    // fourth entry after the properties, the command window and the options tool bar.
    const QPoint handle(line.left() - 9, line.center().y());
    // Each step waits for what it shows: a loaded machine may take seconds to open the menu or
    // the dock, and keys typed before the menu is up would go to the drawing.
    xdo(display, { "mousemove", "--sync", QString::number(handle.x()), QString::number(handle.y()) });
    display.settle();
    const QImage beforeMenu = display.screenshot(dir.filePath("2-before-menu.png"));
    xdo(display, { "click", "3" });
    const QRect menuArea(handle.x(), handle.y(), 200, 160);
    ASSERT_TRUE(vxe2e::waitForChange(display, dir.filePath("2-menu.png"), menuArea, beforeMenu))
        << "the tool-bar menu did not open";
    display.settle();
    const QImage beforeDock = display.screenshot(dir.filePath("2-before-dock.png"));
    for (int i = 0; i < 4; ++i)
      vexil.key("Down");
    vexil.key("Return");
    const QRect dockArea(frame.left(), frame.top() + 60, 120, frame.height() - 260);
    ASSERT_TRUE(vxe2e::waitForChange(display, dir.filePath("2-matrix.png"), dockArea, beforeDock))
        << "the tool matrix did not appear on the window's left";
    display.settle();

    // The Draw tool bar dragged by its handle onto the matrix, on the window's left.
    const QPoint target(frame.left() + 60, frame.top() + frame.height() / 3);
    xdo(display, { "mousemove", "--sync", QString::number(handle.x()), QString::number(handle.y()) });
    display.settle();
    xdo(display, { "mousedown", "1" });
    for (int i = 1; i <= 12; ++i) {
      const QPoint p = handle + (target - handle) * i / 12;
      xdo(display, { "mousemove", QString::number(p.x()), QString::number(p.y()) });
      display.settle();
    }
    display.settle();
    xdo(display, { "mouseup", "1" });
    // The matrix's dock on the left, below the tool bars' row.
    left = QRect(frame.left(), frame.top() + 60, 260, frame.height() - 260);
    // Until the drop is taken the tool bar still floats under the pointer at the target, alone
    // or beside the new block; the block itself sits at the matrix's top, well above the target.
    QRect block;
    vxe2e::waitUntil([&] {
      block = waitForColourIn(display, dir.filePath("3-block.png"), left, kLineOrange, &orange);
      return orange > 10 && block.bottom() < target.y() - 60;
    }, 300);
    ASSERT_GT(orange, 10) << "no Line button in the tool matrix";
    ASSERT_LT(block.bottom(), target.y() - 60) << "the dragged tool bar still floats over the matrix";
    int still = 0;
    boxIn(display.screenshot(dir.filePath("4.png")), line.adjusted(-4, -4, 4, 4), kLineOrange, &still);
    EXPECT_LT(still, 10) << "the Draw tool bar is still where it was docked";

    vexil.click(block.center());
    EXPECT_TRUE(vexil.waitForOutput("Specify first point")) << vexil.output().toStdString();
    vexil.key("Escape");
    vexil.quit();
  }
  Vexil again(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(again.started("NONAME"));
  int orange = 0;
  const QRect block = waitForColourIn(display, dir.filePath("5-again.png"), left, kLineOrange, &orange);
  ASSERT_GT(orange, 10) << "the tool matrix and its Draw block did not come back";
  again.click(block.center());
  EXPECT_TRUE(again.waitForOutput("Specify first point")) << again.output().toStdString();
  again.key("Escape");
  again.quit();
}
