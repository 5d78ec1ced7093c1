// The tool bars of the shipped customisation in the whole program on a virtual display, used as
// a new user would: a click on Line runs LINE; a press held on the Zoom flyout opens it, the
// command released on runs and becomes the button's face; a tool bar dragged out to float comes
// back floating there at the next start.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>

namespace {

using vxe2e::changedPixels;
using vxe2e::boxOf;
using vxe2e::Vexil;

// The colours the shipped icons are drawn in: Line's orange and the zoom icons' teal.
const QColor kLineOrange(235, 130, 0);
const QColor kZoomTeal(20, 140, 140);

// The box of the colour's pixels inside an area of the screen.
QRect boxIn(const QImage& screen, const QRect& area, QColor colour, int* count)
{
  const QRect box = boxOf(screen.copy(area), colour, count);
  return box.translated(area.topLeft());
}

// The rows of an area that hold the colour, gathered into runs; the centre row of each run.
QList<int> runsOf(const QImage& screen, const QRect& area, QColor colour)
{
  QList<int> centres;
  int start = -1;
  for (int y = area.top(); y <= area.bottom() + 1; ++y) {
    int n = 0;
    if (y <= area.bottom())
      boxOf(screen.copy(QRect(area.left(), y, area.width(), 1)), colour, &n);
    if (n > 0 && start < 0)
      start = y;
    if (n == 0 && start >= 0) {
      if (y - start > 3)
        centres << (start + y - 1) / 2;
      start = -1;
    }
  }
  return centres;
}

void xdo(const vxtest::VirtualDisplay& display, const QStringList& args) { display.run("xdotool", args); }

} // namespace

TEST(ToolbarProcess, LineRunsLineAndAFlyoutTakesTheCommandChosenAsItsFace)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  Vexil vexil(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(vexil.started("NONAME"));
  const QRect frame = vexil.mainWindowGeometry();
  const QRect top(frame.left(), frame.top(), frame.width(), 120);

  const QImage opened = display.screenshot(dir.filePath("opened.png"));
  int red = 0;
  const QRect line = boxIn(opened, top, kLineOrange, &red);
  ASSERT_GT(red, 10) << "no Line button under the menu bar";

  vexil.click(line.center());
  EXPECT_TRUE(vexil.waitForOutput("Specify first point")) << vexil.output().toStdString();
  vexil.key("Escape");

  // The Zoom flyout shows Zoom Window (a teal magnifier) until another command is chosen.
  int teal = 0;
  const QRect face = boxIn(opened, top, kZoomTeal, &teal);
  ASSERT_GT(teal, 10) << "no Zoom flyout on the Standard tool bar";
  const QRect faceArea = face.adjusted(-3, -3, 3, 3);
  xdo(display, { "mousemove", "--sync", QString::number(face.center().x()), QString::number(face.center().y()) });
  QThread::msleep(300);
  xdo(display, { "mousedown", "1" });
  QThread::msleep(1500);
  const QImage open = display.screenshot(dir.filePath("flyout.png"));
  // The flyout opens below the button: three teal icons in a column.
  const QRect column(face.left() - 12, face.bottom() + 4, face.width() + 24, 160);
  const QList<int> icons = runsOf(open, column, kZoomTeal);
  ASSERT_GE(icons.size(), 3) << "the flyout did not open below the button";
  xdo(display, { "mousemove", QString::number(face.center().x()), QString::number(icons.at(1)) });
  QThread::msleep(400);
  xdo(display, { "mousemove", QString::number(face.center().x() + 1), QString::number(icons.at(1)) });
  QThread::msleep(300);
  xdo(display, { "mouseup", "1" });
  EXPECT_TRUE(vexil.waitForOutput("_ZOOM")) << vexil.output().toStdString();
  QThread::msleep(800);
  xdo(display, { "mousemove", QString::number(frame.center().x()), QString::number(frame.center().y()) });
  QThread::msleep(800);
  const QImage after = display.screenshot(dir.filePath("face.png"));
  EXPECT_GT(changedPixels(opened, after, faceArea), 20) << "the button still shows Zoom Window";
  // The program is ended when the test's program object goes.
}

TEST(ToolbarProcess, AToolbarFloatedComesBackFloatingThereAtTheNextStart)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  QPoint floated;
  {
    Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME"));
    const QRect frame = vexil.mainWindowGeometry();
    const QRect top(frame.left(), frame.top(), frame.width(), 120);
    int red = 0;
    const QRect line = boxIn(display.screenshot(dir.filePath("1.png")), top, kLineOrange, &red);
    ASSERT_GT(red, 10);
    // The Draw tool bar's handle lies just before its first button: dragged down into the view.
    const QPoint handle(line.left() - 9, line.center().y());
    const QPoint target(frame.center().x(), frame.center().y());
    xdo(display, { "mousemove", "--sync", QString::number(handle.x()), QString::number(handle.y()) });
    QThread::msleep(300);
    xdo(display, { "mousedown", "1" });
    for (int i = 1; i <= 10; ++i) {
      const QPoint p = handle + (target - handle) * i / 10;
      xdo(display, { "mousemove", QString::number(p.x()), QString::number(p.y()) });
      QThread::msleep(60);
    }
    xdo(display, { "mouseup", "1" });
    QThread::msleep(1000);
    const QRect moved = boxOf(display.screenshot(dir.filePath("2.png")), kLineOrange, &red);
    ASSERT_GT(red, 10);
    ASSERT_GT(moved.top(), top.bottom()) << "the Draw tool bar did not leave the dock area";
    floated = moved.center();
    vexil.quit();
  }
  Vexil again(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(again.started("NONAME"));
  int red = 0;
  const QRect back = boxOf(display.screenshot(dir.filePath("3.png")), kLineOrange, &red);
  ASSERT_GT(red, 10);
  EXPECT_LE((back.center() - floated).manhattanLength(), 12) << "the Draw tool bar is not where it was left";
  again.quit();
}
