// The program on a virtual display, as a new user meets it: with a drawing the menu bar shows
// the drawing menus; closing the last drawing brings the start-up menu; Ctrl+N and File > New
// make a drawing and the drawing menus appear again. Driven with synthetic X events.
#include "TestSupport.h"
#include "VexilOnDisplay.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QProcess>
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

// The program started as a new user on the display, with its main window found.
class Program
{
public:
  explicit Program(const vxtest::VirtualDisplay& display)
  {
    display.startProgram(process, dir.filePath("home"), { "-nologo" });
    if (!process.waitForStarted())
      return;
    vxe2e::waitUntil([&] {
      window = display.run("xdotool", { "search", "--onlyvisible", "--classname", "vexil" }).section('\n', 0, 0);
      return !(window.isEmpty());
    }, 200);
    display.settle();
  }
  ~Program()
  {
    process.kill();
    process.waitForFinished(10000);
  }

  QTemporaryDir dir;
  QProcess process;
  QString window;
};

// Pixels that differ between two pictures inside a rectangle.
int Changed(const QImage& a, const QImage& b, const QRect& area)
{
  int changed = 0;
  for (int y = area.top(); y <= area.bottom() && y < a.height() && y < b.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < a.width() && x < b.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        ++changed;
  return changed;
}

TEST(MenuProcess, DrawingMenusStartupMenuAndBackAgain)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  Program vexil(display);
  QTemporaryDir& dir = vexil.dir;
  const QString& window = vexil.window;
  ASSERT_FALSE(window.isEmpty()) << vexil.process.readAllStandardError().toStdString();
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
    display.settle();
  };

  // The program starts with a new drawing: the drawing menus.
  const int drawing = MenuBarInk(display.screenshot(dir.filePath("1-drawing.png")), frame);
  EXPECT_TRUE(title().contains(".dwg")) << title().toStdString();

  // Closing the last drawing shows the start-up menu: far fewer titles.
  typed("CLOSE");
  vxe2e::waitUntil([&] { return !title().contains(".dwg"); });
  display.settle();
  const QImage closed = display.screenshot(dir.filePath("2-startup.png"));
  const int startup = MenuBarInk(closed, frame);
  EXPECT_FALSE(title().contains(".dwg")) << title().toStdString();
  EXPECT_GT(startup, 20) << "no start-up menu on the menu bar";
  EXPECT_LT(startup * 2, drawing) << "the drawing menus are still there";

  // Ctrl+N makes a drawing and the drawing menus come back.
  keys("ctrl+n");
  vxe2e::waitUntil([&] { return title().contains(".dwg"); });
  display.settle();
  EXPECT_TRUE(title().contains(".dwg")) << title().toStdString();
  EXPECT_NEAR(MenuBarInk(display.screenshot(dir.filePath("3-ctrl-n.png")), frame), drawing, drawing / 10);

  typed("CLOSE");
  vxe2e::waitUntil([&] { return !title().contains(".dwg"); });
  display.settle();
  const QImage closedAgain = display.screenshot(dir.filePath("4-closed.png"));
  EXPECT_NEAR(MenuBarInk(closedAgain, frame), startup, startup / 10);

  // File > New by the menu: open File with the mouse, take its first entry with the keys.
  display.click(FirstTitleX(closedAgain, frame) + 8, frame.top() + 9, 800);
  display.run("xdotool", { "key", "--delay", "200", "Down", "Return" });
  display.settle();
  display.run("xdotool", { "mousemove", "--sync", QString::number(frame.center().x()), QString::number(frame.center().y()) });
  display.settle();
  vxe2e::waitUntil([&] { return title().contains(".dwg"); });
  EXPECT_TRUE(title().contains(".dwg")) << title().toStdString();
  EXPECT_NEAR(MenuBarInk(display.screenshot(dir.filePath("5-menu-new.png")), frame), drawing, drawing / 10);
}

// Tools > Ortho runs "^O", which switches the drawing's ORTHOMODE; its label is a DIESEL
// string that checks the entry while ORTHOMODE is on, so the open menu shows the mark after.
TEST(MenuProcess, TheOrthoEntryFollowsORTHOMODE)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  Program vexil(display);
  ASSERT_FALSE(vexil.window.isEmpty()) << vexil.process.readAllStandardError().toStdString();
  const QRect frame = Geometry(display, vexil.window);
  // Opened by its mnemonic, with its first entry highlighted.
  auto openTools = [&](const char* picture) {
    display.run("xdotool", { "windowfocus", "--sync", vexil.window });
    display.run("xdotool", { "key", "alt+t" });
    display.settle();
    return display.screenshot(vexil.dir.filePath(picture));
  };
  const QRect menus(frame.left(), frame.top() + 20, frame.width(), 160);
  const QImage before = openTools("1-tools.png");
  display.run("xdotool", { "key", "Escape", "Escape" });
  display.settle();
  const QImage again = openTools("2-tools-again.png");
  EXPECT_LT(Changed(before, again, menus), 10) << "the same menu shows the same";
  // Ortho is the last entry.
  display.run("xdotool", { "key", "--delay", "200", "Up", "Return" });
  display.settle();
  const QImage after = openTools("3-tools-after.png");
  display.run("xdotool", { "key", "Escape", "Escape" });
  EXPECT_GT(Changed(before, after, menus), 20) << "no check mark at Ortho";
}

} // namespace
