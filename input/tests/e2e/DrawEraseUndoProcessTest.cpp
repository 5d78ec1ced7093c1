// The whole program on a virtual display, driven by synthetic mouse clicks and keys as a drafter
// draws: a line by two clicks and Enter, a circle by a click and a typed radius; one is erased by
// a pick, the other by a window; two undos bring both back, one command at a time. A point typed
// at LINE's prompt is recalled with Up at the next LINE's. The screen shows each step, and the
// drawing saved at the end is read back with ezdxf.
#include "TestSupport.h"
#include "VexilOnDisplay.h"
#include "VirtualDisplay.h"
#include "RedSquareDrawing.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {
using redsquare::MakeDrawing;
using redsquare::ScreenMap;

// The entities of a saved drawing, one line each: "LINE x1 y1 x2 y2 colour" or "CIRCLE x y r".
QStringList EntitiesOf(const QString& path)
{
  QProcess read;
  read.start("/usr/bin/python3", { "-c",
      "import ezdxf,sys\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
      "  t=e.dxftype()\n"
      "  if t=='LINE': print('LINE %.6f %.6f %.6f %.6f %d'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y,e.dxf.color))\n"
      "  elif t=='CIRCLE': print('CIRCLE %.6f %.6f %.6f'%(e.dxf.center.x,e.dxf.center.y,e.dxf.radius))\n"
      "  else: print(t)\n", path });
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0) {
    ADD_FAILURE() << "ezdxf could not read " << path.toStdString() << ": " << read.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Pixels near the screen point that differ clearly from the background colour.
int InkNear(const QImage& screen, QPoint at, QColor background)
{
  int ink = 0;
  for (int y = at.y() - 2; y <= at.y() + 2; ++y)
    for (int x = at.x() - 2; x <= at.x() + 2; ++x) {
      if (!screen.rect().contains(x, y))
        continue;
      const QColor c = screen.pixelColor(x, y);
      if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
            + std::abs(c.blue() - background.blue()) > 120)
        ++ink;
    }
  return ink;
}

class DrawEraseUndoProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(dir.isValid());
    drawing = dir.filePath("plan.dxf");
    MakeDrawing(drawing);
    program = std::make_unique<vxe2e::Vexil>(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(program->started("plan"));
    window = program->mainWindow();
    display.run("xdotool", { "windowfocus", "--sync", window });
    // File names are typed on the command line, not in the file dialog.
    display.type("FILEDIA 0", 1500);
  }
  // Moves the mouse off the view, so that no cursor lines are in the picture.
  QImage Screen(const QString& name)
  {
    display.run("xdotool", { "mousemove", "--sync", "2", "2" });
    display.settle();
    return display.screenshot(dir.filePath(name));
  }
  void Click(const ScreenMap& map, double x, double y)
  {
    const QPoint p = map.toScreen(x, y);
    display.click(p.x(), p.y(), 900);
  }
  void Type(const QString& text) { display.type(text, 1500); }
  // The drawing saved with SAVEAS and read back, an entity a line (see EntitiesOf).
  QStringList EntitiesSaved()
  {
    const QString saved = dir.filePath("saved.dxf");
    Type("SAVEAS");
    Type(saved);
    vxe2e::waitUntil([&] { return QFile::exists(saved); });
    return EntitiesOf(saved);
  }
  // Of the entities saved, the circles: one is expected, the one of radius 15 whose centre was
  // clicked at (50,60); the number found.
  int CirclesClickedAt5060(const ScreenMap& map, const QStringList& entities)
  {
    const double tolerance = 2 * map.unitsPerPixel();
    int circles = 0;
    for (const QString& entity : entities) {
      const QStringList f = entity.split(' ');
      if (f[0] != "CIRCLE")
        continue;
      ++circles;
      EXPECT_EQ(f.size(), 4);
      if (f.size() != 4)
        continue;
      EXPECT_NEAR(f[1].toDouble(), 50, tolerance);
      EXPECT_NEAR(f[2].toDouble(), 60, tolerance);
      EXPECT_DOUBLE_EQ(f[3].toDouble(), 15.0);
    }
    return circles;
  }
  // The drawing saved with SAVEAS and read back: the sides of the square left, sorted, each
  // "x=..." (upright) or "y=..." (level).
  QStringList SidesSaved()
  {
    QStringList sides;
    for (const QString& entity : EntitiesSaved()) {
      const QStringList f = entity.split(' ');
      if (f.size() != 6) {
        ADD_FAILURE() << "not a side of the square: " << entity.toStdString();
        continue;
      }
      sides << (f[1].toDouble() == f[3].toDouble() ? QStringLiteral("x=%1").arg(f[1].toDouble())
                                                   : QStringLiteral("y=%1").arg(f[2].toDouble()));
    }
    sides.sort();
    return sides;
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir dir;
  QString drawing;
  QString window;
  std::unique_ptr<vxe2e::Vexil> program;
};

TEST_F(DrawEraseUndoProcess, DrawByClicksEraseByPickAndWindowUndoOneCommandAtATime)
{
  const QImage opened = Screen("0-opened.png");
  const ScreenMap map(opened);
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  const QColor background = opened.pixelColor(map.toScreen(90, 90));
  // Where the line and the circle show: how many of these places have ink.
  const QList<QPoint> onLine = { map.toScreen(35, 22.5), map.toScreen(50, 25), map.toScreen(65, 27.5) };
  const QList<QPoint> onCircle = { map.toScreen(65, 60), map.toScreen(50, 75), map.toScreen(35, 60), map.toScreen(50, 45) };
  const auto inked = [&](const QImage& screen, const QList<QPoint>& points) {
    int n = 0;
    for (const QPoint& p : points)
      n += InkNear(screen, p, background) > 0 ? 1 : 0;
    return n;
  };
  // The screen once it shows the line and the circle as expected, or after some seconds (a
  // loaded machine repaints late).
  struct Shown { int line, circle; };
  const auto screenShowing = [&](const QString& name, bool line, bool circle) {
    Shown shown{};
    for (int attempt = 0; attempt < 10; ++attempt) {
      const QImage screen = Screen(name);
      shown = { inked(screen, onLine), inked(screen, onCircle) };
      if (shown.line == (line ? onLine.size() : 0) && shown.circle == (circle ? onCircle.size() : 0))
        break;
    }
    return shown;
  };
  ASSERT_EQ(inked(opened, onLine), 0);
  ASSERT_EQ(inked(opened, onCircle), 0);

  // A line by two clicks and Enter; a circle by a click and a typed radius.
  Type("LINE");
  Click(map, 20, 20);
  Click(map, 80, 30);
  Type(QString());
  Type("CIRCLE");
  Click(map, 50, 60);
  Type("15");
  const Shown drawn = screenShowing("1-drawn.png", true, true);
  EXPECT_EQ(drawn.line, onLine.size()) << "the line is not drawn";
  EXPECT_EQ(drawn.circle, onCircle.size()) << "the circle is not drawn";

  // The line erased by a pick on it, the circle by a window drawn left to right around it.
  Type("ERASE");
  Click(map, 50, 25);
  Type(QString());
  Type("ERASE");
  Click(map, 30, 40);
  Click(map, 70, 80);
  Type(QString());
  const Shown erased = screenShowing("2-erased.png", false, false);
  EXPECT_EQ(erased.line, 0) << "the line is still drawn";
  EXPECT_EQ(erased.circle, 0) << "the circle is still drawn";

  // Each undo takes back one command: the window's erase first, then the pick's.
  Type("U");
  const Shown undoneOnce = screenShowing("3-undone-once.png", false, true);
  EXPECT_EQ(undoneOnce.line, 0) << "one undo brought the line back too";
  EXPECT_EQ(undoneOnce.circle, onCircle.size()) << "the circle is not back";
  Type("U");
  const Shown undoneTwice = screenShowing("4-undone-twice.png", true, true);
  EXPECT_EQ(undoneTwice.line, onLine.size()) << "the line is not back";
  EXPECT_EQ(undoneTwice.circle, onCircle.size());

  // A line of typed points; the next LINE starts at its end point, recalled with Up at the
  // first prompt and sent with Enter.
  Type("LINE");
  Type("10,90");
  Type("40,90");
  Type(QString());
  Type("LINE");
  display.run("xdotool", { "key", "Up" });
  display.settle();
  Type(QString());
  Type("70,90");
  Type(QString());

  // The drawing as saved: the square, the clicked line, the circle of the typed radius and the
  // two typed lines.
  const QStringList entities = EntitiesSaved();
  const double tolerance = 2 * map.unitsPerPixel();
  int square = 0, lines = 0, circles = 0;
  QStringList typedLines;
  for (const QString& entity : entities) {
    const QStringList f = entity.split(' ');
    if (f[0] == "LINE" && f.size() == 6 && f[5] == "1") {
      ++square;
    } else if (f[0] == "LINE" && f.size() == 6 && f[2].toDouble() == 90.0) {
      typedLines << QStringLiteral("%1,%2 %3,%4").arg(f[1].toDouble()).arg(f[2].toDouble()).arg(f[3].toDouble())
                        .arg(f[4].toDouble());
    } else if (f[0] == "LINE" && f.size() == 6) {
      ++lines;
      EXPECT_NEAR(f[1].toDouble(), 20, tolerance);
      EXPECT_NEAR(f[2].toDouble(), 20, tolerance);
      EXPECT_NEAR(f[3].toDouble(), 80, tolerance);
      EXPECT_NEAR(f[4].toDouble(), 30, tolerance);
    } else if (f[0] == "CIRCLE" && f.size() == 4) {
      ++circles;
      EXPECT_NEAR(f[1].toDouble(), 50, tolerance);
      EXPECT_NEAR(f[2].toDouble(), 60, tolerance);
      EXPECT_DOUBLE_EQ(f[3].toDouble(), 15.0);
    } else {
      ADD_FAILURE() << "unexpected entity " << entity.toStdString();
    }
  }
  EXPECT_EQ(square, 4);
  EXPECT_EQ(lines, 1) << entities.join('\n').toStdString();
  EXPECT_EQ(circles, 1) << entities.join('\n').toStdString();
  typedLines.sort();
  EXPECT_EQ(typedLines, (QStringList{ "10,90 40,90", "40,90 70,90" })) << "Up did not recall the typed end point";
}

// The selection keywords as a drafter types them at ERASE's prompt: a crossline through two
// sides of the square, one taken back with Undo before it is finished; then SIngle, which ends
// the selection with the first pick, without an Enter.
TEST_F(DrawEraseUndoProcess, SelectionKeywordsTypedAtThePromptSelect)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";

  // A crossline from left of the square down through its left and bottom sides; a third point
  // that would cross the right side is taken back.
  Type("ERASE");
  Type("CRossline");
  Type("-10,50");
  Type("50,-10");
  Type("150,50");
  Type("U");
  Type(QString());   // the crossline is finished
  Screen("1-crossline.png");  // what the drafter sees while the crossline is given
  Type(QString());   // the selection is finished: ERASE erases

  // SIngle: one pick on the top side selects it and ERASE goes on at once.
  Type("ERASE");
  Type("SI");
  Click(map, 50, 100);

  const QStringList entities = EntitiesSaved();
  ASSERT_EQ(entities.size(), 1) << entities.join('\n').toStdString();
  const QStringList f = entities.front().split(' ');
  ASSERT_EQ(f.size(), 6) << entities.front().toStdString();
  // The right side is what is left.
  EXPECT_DOUBLE_EQ(f[1].toDouble(), 100.0);
  EXPECT_DOUBLE_EQ(f[3].toDouble(), 100.0);
}

// Clicks while no command runs select through the selection command: a pick on a side, an
// implied window to the right (wholly inside), Shift+click to take a side out again, an implied
// crossing to the left (touched); ERASE then erases what is selected, and the drawing saved
// holds the rest.
TEST_F(DrawEraseUndoProcess, IdleClicksSelectAndErasePicksTheSelectionUp)
{
  // Room around the square for the windows.
  Type("ZOOM");
  Type("0.6x");
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Click(map, 50, 0);       // the bottom side
  Click(map, -10, 110);    // a window around the top side
  Click(map, 110, 90);
  display.run("xdotool", { "keydown", "shift" });
  Click(map, 25, 0);       // the bottom side out again (beside its grips)
  display.run("xdotool", { "keyup", "shift" });
  Click(map, 110, 60);     // a crossing through the right side
  Click(map, 90, 40);
  Screen("1-selected.png");
  Type("ERASE");

  const QStringList sides = SidesSaved();
  EXPECT_EQ(sides, (QStringList{ "x=0", "y=0" })) << "the top and right sides were to be erased";
}

// A pick while no command runs is no command of the drafter's: its name is not printed, and
// Enter afterwards repeats the last command the drafter gave (here CIRCLE), not the pick.
TEST_F(DrawEraseUndoProcess, EnterAfterAnIdlePickRepeatsTheDraftersLastCommand)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Type("CIRCLE");
  Type("50,50");
  Type("10");
  Click(map, 60, 50);      // the circle picked at idle
  display.run("xdotool", { "key", "Escape" });
  display.settle();
  Type(QString());         // Enter on the empty command line
  display.run("xdotool", { "key", "Escape" });
  Type("(princ \"all-read\")");
  ASSERT_TRUE(program->waitForOutput("all-read")) << program->output().toStdString();
  EXPECT_EQ(program->output().count("Specify center point"), 2)
      << "Enter did not repeat CIRCLE:\n" << program->output().toStdString();
  EXPECT_FALSE(program->output().contains("MAINSELECT")) << program->output().toStdString();
}

// The opposite corner of a window started by a click while no command runs, typed on the
// command line: it selects as a click there would, and shows once, as the drafter typed it, not
// again as an answer given by a program.
TEST_F(DrawEraseUndoProcess, ACornerTypedAfterAnIdleClickSelectsAndIsShownOnce)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Click(map, 50, 50);
  ASSERT_TRUE(program->waitForOutput("Specify opposite corner")) << program->output().toStdString();
  Type("@-60,-60");        // a crossing to the lower left, through the left and bottom sides
  Type("ERASE");

  const QStringList sides = SidesSaved();
  EXPECT_EQ(sides, (QStringList{ "x=100", "y=100" })) << "the left and bottom sides were to be erased";
  // The command line shows what the drafter typed; the program's own output (mirrored on the
  // error stream, read up to a mark printed last) does not repeat it.
  Type("(princ \"all-read\")");
  ASSERT_TRUE(program->waitForOutput("all-read")) << program->output().toStdString();
  EXPECT_FALSE(program->output().contains("@-60,-60")) << program->output().toStdString();
}

// Two wheel notches while no command runs zoom the view and are one undo step: one U shows the
// view as it was and leaves the line drawn before; the next U takes the line back.
TEST_F(DrawEraseUndoProcess, AWheelRunIsOneUndoStep)
{
  const QImage opened = Screen("0-opened.png");
  const ScreenMap map(opened);
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  const QColor background = opened.pixelColor(map.toScreen(90, 90));
  Type("LINE");
  Type("20,50");
  Type("80,50");
  Type(QString());
  const QPoint centre = map.toScreen(50, 50);
  display.run("xdotool", { "mousemove", QString::number(centre.x()), QString::number(centre.y()) });
  display.settle();
  for (int notch = 0; notch < 2; ++notch) {
    display.run("xdotool", { "click", "5" });
    display.settle();
  }
  QRect zoomed;
  vxe2e::waitUntil([&] { return (zoomed = ScreenMap(Screen("1-zoomed.png")).box()) != map.box(); }, 300);
  ASSERT_NE(zoomed, map.box()) << "the wheel did not zoom";
  EXPECT_LT(zoomed.width(), map.box().width()) << "wheel back zooms out";

  Type("U");
  QRect undone;
  vxe2e::waitUntil([&] {
    undone = ScreenMap(Screen("2-undone.png")).box();
    return std::abs(undone.width() - map.box().width()) <= 2;
  }, 300);
  EXPECT_NEAR(undone.left(), map.box().left(), 2);
  EXPECT_NEAR(undone.top(), map.box().top(), 2);
  EXPECT_NEAR(undone.width(), map.box().width(), 2);
  EXPECT_NEAR(undone.height(), map.box().height(), 2);
  const QImage afterViewUndo = Screen("3-line-kept.png");
  EXPECT_GT(InkNear(afterViewUndo, map.toScreen(50, 50), background), 0) << "the U took the line back too";

  Type("U");
  int ink = 1;
  vxe2e::waitUntil([&] { return (ink = InkNear(Screen("4-line-undone.png"), map.toScreen(50, 50), background)) == 0; }, 300);
  EXPECT_EQ(ink, 0) << "the second U did not take the line back";
}

} // namespace

// An add-on's own prompts in the real window: RING, of an add-on built with gcc against kvt.h,
// asks for a centre, given by a click, and a radius, typed; the keyword Done, typed short, ends
// it. The circle is in the saved drawing where it was clicked.
TEST_F(DrawEraseUndoProcess, AnAddOnsPromptsTakeAClickAndATypedRadius)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  const QString steps = QDir::cleanPath(vxtest::binDir() + QStringLiteral("/../tests/addons/kvt_steps.so"));
  ASSERT_TRUE(QFile::exists(steps)) << steps.toStdString();
  Type("ADDONLOAD");
  Type(steps);
  Type("RING");
  Click(map, 50, 60);
  Type("15");
  Type("D");

  const QStringList entities = EntitiesSaved();
  EXPECT_EQ(CirclesClickedAt5060(map, entities), 1) << entities.join('\n').toStdString();
}

// A backslash in a menu macro (here a shortcut of a partial customisation file) hands that
// prompt to the user: the click gives the centre, and the rest of the macro, its ";" an Enter,
// gives the radius.
TEST_F(DrawEraseUndoProcess, AMenuMacroPauseWaitsForTheUsersClick)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  const QString partial = dir.filePath("paused.xml");
  QFile file(partial);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<ui><group name=\"Paused\" id=\"PAUSED\"><shortcut_keys>"
             "<shortcut uid=\"MA_P1\" definition_ref=\"ID_PAUSED\" name=\"Paused\" accelerator=\"Ctrl+Shift+K\"/>"
             "</shortcut_keys><definitions>"
             "<definition id=\"ID_PAUSED\" name=\"Paused circle\" command=\"^C^C_CIRCLE \\15;\"/>"
             "</definitions></group></ui>");
  file.close();
  Type("MENULOAD");
  Type(partial);
  display.run("xdotool", { "key", "ctrl+shift+k" });
  display.settle();
  Click(map, 50, 60);

  const QStringList entities = EntitiesSaved();
  EXPECT_EQ(CirclesClickedAt5060(map, entities), 1) << entities.join('\n').toStdString() << program->output().toStdString();
}

// PAUSE in a LISP command call hands that one prompt to the user: a click or a typed point
// answers it and the values after the pause answer the prompts after it; Esc at the pause
// cancels the call, and what followed the pause is dropped with it.
TEST_F(DrawEraseUndoProcess, ALispPauseWaitsForTheUsersClickOrTypedPoint)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Type("(command \"_.CIRCLE\" pause 15)");
  Click(map, 50, 60);
  Type("(command \"_.LINE\" \"10,10\" pause \"\")");
  Type("70,20");
  Type("(command \"_.CIRCLE\" pause 9)");
  display.run("xdotool", { "key", "Escape" });
  display.settle();

  const QStringList entities = EntitiesSaved();
  const QByteArray said = program->output();
  EXPECT_FALSE(said.contains("Unrecognized command")) << said.toStdString();
  int lines = 0;
  for (const QString& entity : entities) {
    const QStringList f = entity.split(' ');
    if (f[0] == "LINE" && f[5] != "1") {
      ++lines;
      EXPECT_EQ(entity, "LINE 10.000000 10.000000 70.000000 20.000000 256");
    }
  }
  EXPECT_EQ(CirclesClickedAt5060(map, entities), 1) << entities.join('\n').toStdString();
  EXPECT_EQ(lines, 1) << entities.join('\n').toStdString();
}
