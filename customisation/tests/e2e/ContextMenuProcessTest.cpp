// The right mouse button in the program on a virtual display, as a new user meets it: during
// LINE the context menu lists the prompt's keywords and its "Close" closes the lines; with an
// entity selected the edit menu's Erase erases it; at idle the default menu opens and Escape
// closes it; a double click on a line runs its double-click action; Shift+right opens the
// object-snap menu, whose snap applies; the options tool bar answers the prompt; nothing opens
// while the view pans. Driven with synthetic X events; the saved drawing is read back with
// ezdxf.
#include "VexilOnDisplay.h"

#include <QTemporaryDir>
#include <memory>

using namespace vxe2e;

namespace {

// The lines of the saved drawing as ezdxf reads them: "LINE x1,y1 x2,y2" rounded to whole
// units, or exact: "x1,y1 x2,y2" as the file holds them.
QStringList linesOf(const QString& path, bool exact = false)
{
  QProcess read;
  const QString print = exact ? QStringLiteral("  print('%r,%r %r,%r'%(s.x,s.y,t.x,t.y))\n")
                              : QStringLiteral("  print('LINE %g,%g %g,%g'%(round(s.x),round(s.y),round(t.x),round(t.y)))\n");
  read.start("/usr/bin/python3", { "-c", QStringLiteral("import ezdxf,sys\n"
                                                        "d=ezdxf.readfile(sys.argv[1])\n"
                                                        "for e in d.modelspace().query('LINE'):\n"
                                                        "  s,t=e.dxf.start,e.dxf.end\n")
                                             + print,
                                     path });
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
    return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
  return QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Saves and waits until the saved drawing holds the expected number of lines.
QStringList savedLines(Vexil& vexil, const QString& drawing, int expected, bool exact = false)
{
  vexil.type("QSAVE");
  QStringList lines;
  vxe2e::waitUntil([&] {
    lines = linesOf(drawing, exact);
    return lines.size() == expected;
  }, 500);
  return lines;
}

void rightClick(const vxtest::VirtualDisplay& display, const QPoint& at)
{
  display.run("xdotool", { "mousemove", QString::number(at.x()), QString::number(at.y()) });
  display.settle();
  display.run("xdotool", { "click", "3" });
  display.settle();
}

}  // namespace

// The program started on a drawing that ezdxf writes (the python lines run with d, the new
// drawing, and m, its model space), in a folder kept with VX_KEEP_TEST_FILES.
class ContextMenuProcess : public ::testing::Test
{
protected:
  void Start(const QString& name, const QString& ezdxfLines)
  {
    ASSERT_TRUE(display.ok());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP_TEST_FILES"));
    drawing = dir.filePath(name + ".dxf");
    writeWithEzdxf(drawing, ezdxfLines);
    program = std::make_unique<Vexil>(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(program->started(name));
  }

  // The program on a red square of four lines, 100 units a side, seen whole.
  void StartOnTheSquare()
  {
    ASSERT_NO_FATAL_FAILURE(Start("plan", "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                                          "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                                          "d.set_modelspace_vport(height=400, center=(50,50))\n"));
    int red = 0;
    square = boxOf(display.screenshot(dir.filePath("opened.png")), Qt::red, &red);
    ASSERT_GT(red, 200) << "the red square is not drawn";
  }

  // The screen point of a point of the square's drawing units.
  QPoint AtOnTheSquare(double x, double y) const
  {
    return QPoint(square.left() + int(x / 100.0 * square.width()), square.bottom() - int(y / 100.0 * square.height()));
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir dir;
  QString drawing;
  std::unique_ptr<Vexil> program;
  QRect square;
};

TEST_F(ContextMenuProcess, KeywordsDuringLineEraseWithASelectionAndTheDefaultMenuAtIdle)
{
  ASSERT_NO_FATAL_FAILURE(StartOnTheSquare());
  Vexil& vexil = *program;
  const auto at = [&](double x, double y) { return AtOnTheSquare(x, y); };

  // At idle with nothing selected the default menu opens at the pointer; Escape closes it.
  const QImage before = display.screenshot(dir.filePath("before-menu.png"));
  rightClick(display, at(50, 50));
  const QImage menu = display.screenshot(dir.filePath("default-menu.png"));
  const QRect beside(at(50, 50), QSize(60, 60));
  EXPECT_GT(changedPixels(before, menu, beside), 200) << "no menu beside the pointer";
  vexil.key("Escape");

  // LINE with three points, then the menu's last entry, the prompt's keyword "Close".
  vexil.type("LINE");
  vexil.click(at(20, 20));
  vexil.click(at(80, 20));
  vexil.click(at(50, 80));
  rightClick(display, at(50, 50));
  display.screenshot(dir.filePath("command-menu.png"));
  vexil.key("Up");
  vexil.key("Return");
  QStringList lines = savedLines(vexil, drawing, 7);
  ASSERT_EQ(lines.size(), 7) << lines.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
  EXPECT_TRUE(lines.contains("LINE 50,80 20,20")) << "not closed: " << lines.join(" | ").toStdString();

  // The square's bottom edge picked, then the edit menu's Erase (its mnemonic E).
  vexil.click(at(50, 0));
  rightClick(display, at(50, 0));
  display.screenshot(dir.filePath("edit-menu.png"));
  vexil.key("e");
  lines = savedLines(vexil, drawing, 6);
  EXPECT_EQ(lines.size(), 6) << lines.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
  EXPECT_FALSE(lines.contains("LINE 0,0 100,0")) << lines.join(" | ").toStdString();

  // With DBLCLKEDIT 1 (the default) a double click on a line runs the line's double-click
  // action, the properties palette.
  const qsizetype printed = vexil.output().size();
  display.run("xdotool", { "mousemove", QString::number(at(0, 50).x()), QString::number(at(0, 50).y()) });
  display.settle();
  display.run("xdotool", { "click", "--repeat", "2", "--delay", "80", "1" });
  const bool shown = vxe2e::waitUntil([&] {
    return vexil.output().mid(printed).contains("PROPERTIES") || vexil.process().state() == QProcess::NotRunning;
  }) && vexil.output().mid(printed).contains("PROPERTIES");
  EXPECT_TRUE(shown) << vexil.output().mid(printed).toStdString();
  display.screenshot(dir.filePath("double-click.png"));

  // The keys go back to the command line with a click in the view beside every entity.
  vexil.key("Escape");
  vexil.click(at(150, 150));
  vexil.key("Escape");
  vexil.quit();
}


// An entry of a context menu that starts a command which waits for points (the edit menu's
// "Add Line", the command menu's "Pan") runs once the menu has closed: the menu, deleted when it
// closes, was still below the command, and the command returned into it when it ended.
TEST_F(ContextMenuProcess, ACommandStartedFromAContextMenuEndsWithoutHarm)
{
  ASSERT_NO_FATAL_FAILURE(StartOnTheSquare());
  Vexil& vexil = *program;
  const auto at = [&](double x, double y) { return AtOnTheSquare(x, y); };

  // The edit menu's "Add Line" (its mnemonic L) draws a line by two clicks and Enter.
  vexil.click(at(50, 0));
  rightClick(display, at(50, 0));
  vexil.key("l");
  vexil.click(at(20, 20));
  vexil.click(at(80, 60));
  vexil.key("Return");
  // During LINE the command menu's transparent Pan, ended by Escape, then LINE ended too.
  vexil.type("LINE");
  vexil.click(at(30, 70));
  rightClick(display, at(50, 50));
  vexil.key("p");
  vexil.key("Escape");
  vexil.key("Escape");
  const QStringList lines = savedLines(vexil, drawing, 5);
  EXPECT_EQ(lines.size(), 5) << lines.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
  EXPECT_TRUE(lines.contains("LINE 20,20 80,60")) << lines.join(" | ").toStdString();
  EXPECT_FALSE(vexil.output().contains("crashed")) << vexil.output().toStdString();
  vexil.quit();
}


// Shift+right in the view during a point prompt opens the object-snap menu at the pointer; its
// Endpoint makes the next click near a line's end take that end exactly.
TEST_F(ContextMenuProcess, ShiftRightOpensTheSnapMenuAndItsEndpointSnapsTheNextClick)
{
  // Two red lines; the bottom one's end (100,0) is no whole pixel of the view.
  ASSERT_NO_FATAL_FAILURE(Start("snap", "m.add_line((0,0),(100,0),dxfattribs={'color':1})\n"
                                        "m.add_line((0,100),(100,100),dxfattribs={'color':1})\n"
                                        "d.set_modelspace_vport(height=400, center=(50,50))\n"));
  Vexil& vexil = *program;
  int red = 0;
  const QRect lines = boxOf(display.screenshot(dir.filePath("opened.png")), Qt::red, &red);
  ASSERT_GT(red, 100) << "the red lines are not drawn";
  const auto at = [&](double x, double y) {
    return QPoint(lines.left() + int(x / 100.0 * lines.width()), lines.bottom() - int(y / 100.0 * lines.height()));
  };

  // Running object snaps off: only the menu's snap can put the point on the end.
  vexil.type("OSMODE");
  vexil.type("0");
  vexil.type("LINE");
  ASSERT_TRUE(vexil.waitForOutput("first point")) << vexil.output().toStdString();
  const QImage before = display.screenshot(dir.filePath("before-snap-menu.png"));
  const QPoint inside = at(50, 50);
  display.run("xdotool", { "mousemove", QString::number(inside.x()), QString::number(inside.y()) });
  display.settle();
  display.run("xdotool", { "keydown", "shift" });
  display.run("xdotool", { "click", "3" });
  display.run("xdotool", { "keyup", "shift" });
  QImage menu;
  const QRect beside(inside, QSize(80, 120));
  vxe2e::waitUntil([&] {
    menu = display.screenshot(dir.filePath("snap-menu.png"));
    return changedPixels(before, menu, beside) > 200;
  }, 300);
  ASSERT_GT(changedPixels(before, menu, beside), 200) << "no snap menu beside the pointer\n" << vexil.output().toStdString();

  // The first entry, Endpoint; then a click a few pixels off the bottom line's right end.
  const qsizetype printed = vexil.output().size();
  vexil.key("Down");
  vexil.key("Return");
  vxe2e::waitUntil([&] {
    return vexil.output().mid(printed).contains("of ") || vexil.process().state() == QProcess::NotRunning;
  });
  ASSERT_TRUE(vexil.output().mid(printed).contains("of ")) << "Endpoint did not ask for its point\n"
                                                           << vexil.output().mid(printed).toStdString();
  const QPoint nearEnd = at(100, 0) + QPoint(-4, -3);
  vexil.click(nearEnd);
  vexil.click(at(50, 60));
  vexil.key("Escape");

  const QStringList saved = savedLines(vexil, drawing, 3, true);
  ASSERT_EQ(saved.size(), 3) << saved.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
  EXPECT_TRUE(saved.back().startsWith("100.0,0.0 ")) << "the new line does not start at the end exactly: "
                                                     << saved.join(" | ").toStdString();
  vexil.quit();
}

namespace {

// Pixels of the area lighter than the view's black and its red lines (a menu's face).
int light(const QImage& image, const QRect& area)
{
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && qGray(image.pixel(x, y)) > 180)
        ++n;
  return n;
}

// The first row from the top, in the middle column, where the black view begins.
int viewTop(const QImage& image)
{
  for (int y = 0; y < image.height(); ++y)
    if (qGray(image.pixel(image.width() / 2, y)) < 20 && qGray(image.pixel(image.width() / 3, y)) < 20)
      return y;
  return -1;
}

// The runs of columns with dark (text) pixels in the band of rows, each as its first and last
// column; runs closer than 8 pixels are one.
std::vector<std::pair<int, int>> textRuns(const QImage& image, int top, int bottom)
{
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.width() / 2; ++x) {
    bool dark = false;
    for (int y = top; y <= bottom && !dark; ++y)
      dark = image.valid(x, y) && qGray(image.pixel(x, y)) < 110;
    if (!dark)
      continue;
    if (!runs.empty() && x - runs.back().second < 8)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

}  // namespace

// The options tool bar, shown from the tool-bar area's menu, says "No command options
// available" at idle and shows the prompt's keywords as buttons during LINE; its Close answers
// the prompt. No context menu opens while a transparent PAN waits, nor while the middle button
// pans the view.
TEST_F(ContextMenuProcess, TheOptionsToolbarAnswersThePromptAndNoMenuOpensWhilePanning)
{
  ASSERT_NO_FATAL_FAILURE(Start("options", "m.add_line((0,0),(100,0),dxfattribs={'color':1})\n"
                                           "d.set_modelspace_vport(height=400, center=(50,50))\n"));
  Vexil& vexil = *program;
  QImage shot = display.screenshot(dir.filePath("opened.png"));
  const int top = viewTop(shot);
  ASSERT_GT(top, 20) << "no view below the tool bars";

  // The tool-bar area's menu: its third entry shows the options tool bar.
  rightClick(display, QPoint(700, top / 2 + 8));
  display.screenshot(dir.filePath("toolbar-menu.png"));
  for (int i = 0; i < 3; ++i)
    vexil.key("Down");
  vexil.key("Return");
  QImage idle;
  int barTop = 0;
  vxe2e::waitUntil([&] {
    idle = display.screenshot(dir.filePath("options-idle.png"));
    barTop = viewTop(idle);
    return barTop > top + 15;
  }, 300);
  ASSERT_GT(barTop, top + 15) << "the options tool bar is not shown";
  const int bandTop = barTop - 22, bandBottom = barTop - 3;
  std::vector<std::pair<int, int>> runs = textRuns(idle, bandTop, bandBottom);
  ASSERT_FALSE(runs.empty());
  EXPECT_GT(runs.back().second - runs.front().first, 120) << "no \"No command options available\"";

  // LINE with three points: the keywords Undo and Close as two buttons; Close closes.
  vexil.type("LINE");
  const QRect view(0, barTop, idle.width(), 500);
  const auto at = [&](int x, int y) { return QPoint(view.left() + x, view.top() + y); };
  vexil.click(at(500, 350));
  vexil.click(at(800, 350));
  vexil.click(at(650, 150));
  QImage prompt;
  vxe2e::waitUntil([&] {
    prompt = display.screenshot(dir.filePath("options-line.png"));
    runs = textRuns(prompt, bandTop, bandBottom);
    return runs.size() == 2;
  }, 300);
  ASSERT_EQ(runs.size(), 2u) << "not two keyword buttons";
  vexil.click(QPoint((runs[1].first + runs[1].second) / 2, (bandTop + bandBottom) / 2));
  QStringList lines = savedLines(vexil, drawing, 4);
  ASSERT_EQ(lines.size(), 4) << lines.join(" | ").toStdString() << "\n" << vexil.output().toStdString();
  const QImage after = display.screenshot(dir.filePath("options-after.png"));
  EXPECT_EQ(changedPixels(idle, after, QRect(0, bandTop, idle.width() / 2, bandBottom - bandTop)), 0)
      << "the label is not back once the prompt is answered";

  // A transparent PAN during LINE: the right button opens nothing.
  vexil.type("LINE");
  vexil.click(at(300, 400));
  vexil.type("'PAN");
  ASSERT_TRUE(vexil.waitForOutput("base point")) << vexil.output().toStdString();
  const QPoint pointer = at(900, 300);
  // Past the crosshair's lines through the pointer, where a menu opened there would show.
  const QRect beside(pointer + QPoint(5, 5), QSize(80, 80));
  display.run("xdotool", { "mousemove", QString::number(pointer.x()), QString::number(pointer.y()) });
  display.settle();
  const QImage beforePan = display.screenshot(dir.filePath("before-pan-click.png"));
  rightClick(display, pointer);
  shot = display.screenshot(dir.filePath("pan-click.png"));
  EXPECT_LT(light(shot, beside), 50) << "a menu opened during PAN";
  EXPECT_LT(changedPixels(beforePan, shot, beside), 50);
  vexil.key("Escape");
  vexil.key("Escape");

  // The middle button held pans the view: a right click meanwhile opens nothing.
  display.run("xdotool", { "mousemove", QString::number(pointer.x()), QString::number(pointer.y()) });
  display.run("xdotool", { "mousedown", "2" });
  display.settle();
  display.run("xdotool", { "mousemove", QString::number(pointer.x() + 30), QString::number(pointer.y() + 15) });
  display.settle();
  display.run("xdotool", { "click", "3" });
  display.settle();
  shot = display.screenshot(dir.filePath("middle-pan-click.png"));
  display.run("xdotool", { "mouseup", "2" });
  EXPECT_LT(light(shot, QRect(pointer + QPoint(35, 20), QSize(80, 80))), 50) << "a menu opened while panning";
  display.settle();
  shot = display.screenshot(dir.filePath("middle-pan-released.png"));
  EXPECT_LT(light(shot, QRect(pointer + QPoint(35, 20), QSize(80, 80))), 50) << "a menu opened after the pan";
  vexil.key("Escape");
  vexil.quit();
}
