// The program on a virtual display, as a new user meets it: with a drawing the menu bar shows
// the drawing menus; closing the last drawing brings the start-up menu; Ctrl+N and File > New
// make a drawing and the drawing menus appear again. Driven with synthetic X events.
#include "TestSupport.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Dark (text) pixels of the menu bar: the strip below the window's top edge.
int MenuBarInk(const QImage& screen, const QRect& window)
{
  int ink = 0;
  for (int y = window.top(); y < window.top() + 24 && y < screen.height(); ++y)
    for (int x = window.left(); x <= window.right() && x < screen.width(); ++x)
      if (qGray(screen.pixel(x, y)) < 100)
        ++ink;
  return ink;
}

// The left end of the first title on the menu bar.
int FirstTitleX(const QImage& screen, const QRect& window)
{
  for (int x = window.left(); x < window.right() && x < screen.width(); ++x)
    for (int y = window.top() + 2; y < window.top() + 20 && y < screen.height(); ++y)
      if (qGray(screen.pixel(x, y)) < 100)
        return x;
  return window.left();
}

QRect Geometry(const vxtest::VirtualDisplay& display, const QString& window)
{
  QRect r;
  for (const QString& line : display.run("xdotool", { "getwindowgeometry", "--shell", window }).split('\n')) {
    const int v = line.section('=', 1).toInt();
    if (line.startsWith("X="))
      r.moveLeft(v);
    else if (line.startsWith("Y="))
      r.moveTop(v);
    else if (line.startsWith("WIDTH="))
      r.setWidth(v);
    else if (line.startsWith("HEIGHT="))
      r.setHeight(v);
  }
  return r;
}

TEST(MenuProcess, DrawingMenusStartupMenuAndBackAgain)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  QProcess vexil;
  display.startProgram(vexil, dir.filePath("home"), { "-nologo" });
  ASSERT_TRUE(vexil.waitForStarted());

  QString window;
  for (int i = 0; i < 150 && window.isEmpty(); ++i) {
    QThread::msleep(200);
    window = display.run("xdotool", { "search", "--onlyvisible", "--classname", "vexil" }).section('\n', 0, 0);
  }
  ASSERT_FALSE(window.isEmpty()) << vexil.readAllStandardError().toStdString();
  QThread::msleep(2000);
  const QRect frame = Geometry(display, window);
  ASSERT_GT(frame.width(), 200);
  auto title = [&] { return display.run("xdotool", { "getwindowname", window }); };
  auto typed = [&](const QString& text) {
    display.run("xdotool", { "windowfocus", "--sync", window });
    display.type(text, 2000);
  };
  auto keys = [&](const QString& keys) {
    display.run("xdotool", { "windowfocus", "--sync", window });
    display.run("xdotool", QStringList{ "key", "--delay", "200" } + keys.split(' '));
    QThread::msleep(2000);
  };

  // The program starts with a new drawing: the drawing menus.
  const int drawing = MenuBarInk(display.screenshot(dir.filePath("1-drawing.png")), frame);
  EXPECT_TRUE(title().contains(".dwg")) << title().toStdString();

  // Closing the last drawing shows the start-up menu: far fewer titles.
  typed("CLOSE");
  const QImage closed = display.screenshot(dir.filePath("2-startup.png"));
  const int startup = MenuBarInk(closed, frame);
  EXPECT_FALSE(title().contains(".dwg")) << title().toStdString();
  EXPECT_GT(startup, 20) << "no start-up menu on the menu bar";
  EXPECT_LT(startup * 2, drawing) << "the drawing menus are still there";

  // Ctrl+N makes a drawing and the drawing menus come back.
  keys("ctrl+n");
  EXPECT_TRUE(title().contains(".dwg")) << title().toStdString();
  EXPECT_NEAR(MenuBarInk(display.screenshot(dir.filePath("3-ctrl-n.png")), frame), drawing, drawing / 10);

  typed("CLOSE");
  const QImage closedAgain = display.screenshot(dir.filePath("4-closed.png"));
  EXPECT_NEAR(MenuBarInk(closedAgain, frame), startup, startup / 10);

  // File > New by the menu: open File with the mouse, take its first entry with the keys.
  display.click(FirstTitleX(closedAgain, frame) + 8, frame.top() + 9, 800);
  display.run("xdotool", { "key", "--delay", "200", "Down", "Return" });
  QThread::msleep(2000);
  display.run("xdotool", { "mousemove", "--sync", QString::number(frame.center().x()), QString::number(frame.center().y()) });
  QThread::msleep(500);
  EXPECT_TRUE(title().contains(".dwg")) << title().toStdString();
  EXPECT_NEAR(MenuBarInk(display.screenshot(dir.filePath("5-menu-new.png")), frame), drawing, drawing / 10);

  vexil.kill();
  vexil.waitForFinished(10000);
}

} // namespace
