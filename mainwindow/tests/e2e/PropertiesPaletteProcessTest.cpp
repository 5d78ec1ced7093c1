// The properties palette of the whole program on a virtual display, used as a new user would:
// PROPERTIES shows it; a click on a line selects it and the palette shows its rows; a new End X
// typed with Enter moves the line's end in the view and in the saved file. Three circles,
// selected with PSELECT, take one new radius together, and one U gives each its own radius back.
//
// The palette's text fields are found on the screen as the white boxes of its dock (the
// editable fields; combo boxes and read-only fields are not white), in the order the protocol
// lists the rows: for a line Hyperlink, Linetype scale, Thickness, then End X; for a circle
// the same three, then Area, Center X, Center Y, Center Z, Circumference, Diameter, Radius.
#include "TestSupport.h"
#include "VexilOnDisplay.h"
#include "VirtualDisplay.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool near(QColor c, QColor want, int tolerance = 40)
{
  return qAbs(c.red() - want.red()) < tolerance && qAbs(c.green() - want.green()) < tolerance &&
         qAbs(c.blue() - want.blue()) < tolerance;
}

QRect boxOf(const QImage& image, QColor colour, const QRect& area)
{
  QRect box;
  for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
      if (near(image.pixelColor(x, y), colour))
        box = box.united(QRect(x, y, 1, 1));
  return box;
}

// The white fields right of x, top to bottom: rows with a white run of at least 25 pixels,
// joined into boxes.
std::vector<QRect> whiteFields(const QImage& image, int fromX)
{
  std::vector<QRect> fields;
  QRect current;
  for (int y = 0; y < image.height(); ++y) {
    int bestStart = -1, bestLength = 0, start = -1;
    for (int x = fromX; x <= image.width(); ++x) {
      const bool white = x < image.width() && image.pixelColor(x, y) == QColor(Qt::white);
      if (white && start < 0)
        start = x;
      if (!white && start >= 0) {
        if (x - start > bestLength) {
          bestLength = x - start;
          bestStart = start;
        }
        start = -1;
      }
    }
    if (bestLength >= 25) {
      const QRect row(bestStart, y, bestLength, 1);
      current = current.isNull() ? row : current.united(row);
    } else if (!current.isNull()) {
      if (current.height() >= 8)
        fields.push_back(current);
      current = QRect();
    }
  }
  return fields;
}

// The red square once the view has settled (the palette's dock widens the first time it is
// shown, and the view follows): the same box on two pictures in a row.
QRect settledSquare(const vxtest::VirtualDisplay& display, const QString& file)
{
  QRect last, box;
  vxe2e::waitUntil([&] {
    display.settle();
    box = boxOf(display.screenshot(file), Qt::red, QRect(0, 0, 1600, 1000));
    const bool settled = box == last && box.width() > 100;
    last = box;
    return settled;
  }, 300);
  return box;
}

// Waits (up to 15 s) until the palette shows at least that many fields right of x.
std::vector<QRect> waitForFields(const vxtest::VirtualDisplay& display, const QString& file, int fromX, size_t count)
{
  std::vector<QRect> fields;
  vxe2e::waitUntil([&] {
    fields = whiteFields(display.screenshot(file), fromX);
    return !(fields.size() < count);
  }, 500);
  return fields;
}

void makeDrawing(const QString& path, const char* more)
{
  QProcess make;
  make.start("/usr/bin/python3", { "-c",
    QStringLiteral("import ezdxf,sys\n"
                   "d=ezdxf.new('R2010')\n"
                   "m=d.modelspace()\n"
                   "pts=[(0,0),(100,0),(100,100),(0,100),(0,0)]\n"
                   "[m.add_line(pts[i],pts[i+1],dxfattribs={'color':1}) for i in range(4)]\n"
                   "d.set_modelspace_vport(height=200, center=(50,50))\n"
                   "%1\n"
                   "d.saveas(sys.argv[1])\n").arg(QString::fromLatin1(more)), path });
  ASSERT_TRUE(make.waitForFinished(vxe2e::kHangMs));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
}

// The entities of the saved drawing as ezdxf reads them ("LINE x1,y1 x2,y2", "CIRCLE r").
QStringList entitiesOf(const QString& path)
{
  QProcess read;
  read.start("/usr/bin/python3", { "-c",
    QStringLiteral("import ezdxf,sys\n"
                   "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                   "  if e.dxftype()=='LINE':\n"
                   "    s,t=e.dxf.start,e.dxf.end\n"
                   "    print('LINE %g,%g %g,%g'%(s.x,s.y,t.x,t.y))\n"
                   "  elif e.dxftype()=='CIRCLE': print('CIRCLE %g'%e.dxf.radius)\n"
                   "  else: print(e.dxftype())\n"), path });
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0)
    return { QStringLiteral("unreadable: ") + QString::fromLocal8Bit(read.readAllStandardError()) };
  QStringList lines = QString::fromLocal8Bit(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  lines.sort();
  return lines;
}

using vxe2e::Vexil;

// Types into the field at the box: a click, everything selected, the text and Enter.
void enter(const vxtest::VirtualDisplay& display, Vexil& vexil, const QRect& field, const QString& text)
{
  display.click(field.center().x(), field.center().y(), 800);
  vexil.key("ctrl+a");
  display.run("xdotool", { "type", "--delay", "40", "--", text });
  vexil.key("Return");
}

// Gives the keyboard back to the drawing (and so to the command line): a click on a blank
// spot of the view and Escape, which ends the window that click started.
void backToDrawing(const vxtest::VirtualDisplay& display, Vexil& vexil, const QPoint& blank)
{
  display.click(blank.x(), blank.y(), 400);
  vexil.key("Escape");
  vexil.key("Escape");
}

// Saves and waits until ezdxf reads what is expected (a loaded machine may be slow).
QStringList savedAs(Vexil& vexil, const QString& drawing, const QStringList& expected)
{
  vexil.type("QSAVE");
  QStringList entities;
  vxe2e::waitUntil([&] {
    entities = entitiesOf(drawing);
    return !(entities != expected);
  }, 500);
  return entities;
}

TEST(PropertiesPaletteProcess, ANewEndXTypedInThePaletteMovesTheLineInTheViewAndTheFile)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("plan.dxf");
  makeDrawing(drawing, "");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("plan"));

  vexil.type("PROPERTIES");
  const QRect square = settledSquare(display, dir.filePath("shown.png"));
  ASSERT_GT(square.width(), 100) << "the red square is not drawn";

  // A click on the square's bottom edge selects that line.
  display.click(square.center().x(), square.bottom());
  const std::vector<QRect> fields = waitForFields(display, dir.filePath("selected.png"), square.right() + 40, 4);
  ASSERT_GE(fields.size(), 4u) << "no rows in the palette (see selected.png)";

  enter(display, vexil, fields[3], "150");
  backToDrawing(display, vexil, QPoint(square.left() - 40, square.center().y()));
  // The line's end went right: the square's box widens by half its width.
  QRect moved;
  vxe2e::waitUntil([&] {
    moved = boxOf(display.screenshot(dir.filePath("moved.png")), Qt::red, QRect(0, 0, square.right() + 30 + square.width(), 1000));
    return moved.width() > square.width() * 1.3;
  }, 300);
  EXPECT_NEAR(moved.width(), square.width() * 1.5, square.width() * 0.1) << "the end did not move in the view";

  EXPECT_EQ(savedAs(vexil, drawing, { "LINE 0,0 150,0", "LINE 0,100 0,0", "LINE 100,0 100,100", "LINE 100,100 0,100" }),
            (QStringList{ "LINE 0,0 150,0", "LINE 0,100 0,0", "LINE 100,0 100,100", "LINE 100,100 0,100" }));
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

// A click into a field, a value and Enter: the next command typed goes to the command line, not
// into the field (no click elsewhere between them).
TEST(PropertiesPaletteProcess, AfterAClickIntoAFieldTheNextTypedCommandGoesToTheCommandLine)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("plan.dxf");
  makeDrawing(drawing, "");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("plan"));

  vexil.type("PROPERTIES");
  const QRect square = settledSquare(display, dir.filePath("shown.png"));
  ASSERT_GT(square.width(), 100) << "the red square is not drawn";
  display.click(square.center().x(), square.bottom());
  std::vector<QRect> fields = waitForFields(display, dir.filePath("selected.png"), square.right() + 40, 4);
  // The rows as they stay (a loaded machine lays the palette out in steps).
  vxe2e::waitUntil([&] {
    display.settle();
    const std::vector<QRect> again = whiteFields(display.screenshot(dir.filePath("selected.png")), square.right() + 40);
    const bool settled = again == fields;
    fields = again;
    return settled;
  }, 300);
  ASSERT_GE(fields.size(), 4u) << "no rows in the palette (see selected.png)";
  enter(display, vexil, fields[3], "150");
  vexil.type("CIRCLE");
  vexil.type("50,50");
  vexil.type("10");
  EXPECT_EQ(savedAs(vexil, drawing, { "CIRCLE 10", "LINE 0,0 150,0", "LINE 0,100 0,0", "LINE 100,0 100,100", "LINE 100,100 0,100" }),
            (QStringList{ "CIRCLE 10", "LINE 0,0 150,0", "LINE 0,100 0,0", "LINE 100,0 100,100", "LINE 100,100 0,100" }))
      << vexil.output().toStdString();
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

TEST(PropertiesPaletteProcess, ThreeCirclesTakeOneRadiusAndOneUndoGivesEachItsOwnBack)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("circles.dxf");
  makeDrawing(drawing, "[m.add_circle(c,r,dxfattribs={'color':3}) for c,r in (((20,50),5),((50,50),5),((80,50),7))]");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("circles"));

  vexil.type("PROPERTIES");
  const QRect square = settledSquare(display, dir.filePath("shown.png"));
  ASSERT_GT(square.width(), 100) << "the red square is not drawn";
  // PSELECT with a window around the three circles (typed corners) makes them the pickfirst set.
  vexil.type("PSELECT");
  vexil.type("10,40");
  vexil.type("92,60");
  vexil.type("");
  const std::vector<QRect> fields = waitForFields(display, dir.filePath("selected.png"), square.right() + 40, 10);
  ASSERT_GE(fields.size(), 10u) << "no circle rows in the palette (see selected.png)";

  enter(display, vexil, fields[9], "12");
  backToDrawing(display, vexil, QPoint(square.left() - 40, square.center().y()));
  EXPECT_EQ(savedAs(vexil, drawing, { "CIRCLE 12", "CIRCLE 12", "CIRCLE 12", "LINE 0,0 100,0", "LINE 0,100 0,0",
                                      "LINE 100,0 100,100", "LINE 100,100 0,100" }),
            (QStringList{ "CIRCLE 12", "CIRCLE 12", "CIRCLE 12", "LINE 0,0 100,0", "LINE 0,100 0,0",
                          "LINE 100,0 100,100", "LINE 100,100 0,100" }));
  vexil.type("U");
  EXPECT_EQ(savedAs(vexil, drawing, { "CIRCLE 5", "CIRCLE 5", "CIRCLE 7", "LINE 0,0 100,0", "LINE 0,100 0,0",
                                      "LINE 100,0 100,100", "LINE 100,100 0,100" }),
            (QStringList{ "CIRCLE 5", "CIRCLE 5", "CIRCLE 7", "LINE 0,0 100,0", "LINE 0,100 0,0",
                          "LINE 100,0 100,100", "LINE 100,100 0,100" }));
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

} // namespace

// The docks come back at the sizes they were left at: after PROPERTIES and a restart, the
// palette and the command window take the room they had, so the view (the black area between
// them) has the same place and size in both runs.
TEST(PropertiesPaletteProcess, ThePaletteAndTheCommandWindowKeepTheirSizesAcrossARestart)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The view's right and bottom edges: where the black run through the middle of the view ends
  // across (at a third of the height) and down (at a third of the width).
  const auto viewBox = [&](const QString& name) {
    const QImage screen = display.screenshot(dir.filePath(name));
    const auto black = [&](int x, int y) { return near(screen.pixelColor(x, y), QColor(Qt::black), 10); };
    const int y = screen.height() / 3, x = screen.width() / 3;
    int right = x, bottom = y;
    while (right + 1 < screen.width() && black(right + 1, y))
      ++right;
    while (bottom + 1 < screen.height() && black(x, bottom + 1))
      ++bottom;
    return QRect(QPoint(0, 0), QPoint(right, bottom));
  };
  // The view's box once the docks are laid out (the same on two pictures in a row).
  const auto settledViewBox = [&](const QString& name) {
    QRect last, box;
    vxe2e::waitUntil([&] {
      display.settle();
      box = viewBox(name);
      const bool settled = box == last;
      last = box;
      return settled;
    }, 300);
    return box;
  };
  QRect before;
  {
    vxe2e::Vexil vexil(display.name(), dir.filePath("home"), QString());
    ASSERT_TRUE(vexil.started("NONAME"));
    vexil.type("PROPERTIES");
    before = settledViewBox("1-before.png");
    vexil.quit();
  }
  ASSERT_GT(before.width(), 200);
  vxe2e::Vexil again(display.name(), dir.filePath("home"), QString());
  ASSERT_TRUE(again.started("NONAME"));
  const QRect after = settledViewBox("2-after.png");
  EXPECT_NEAR(after.right(), before.right(), 3) << "the properties palette came back at another width";
  EXPECT_NEAR(after.bottom(), before.bottom(), 3) << "the command window came back at another height";
  again.quit();
}

// Ctrl+1 shows the palette, as in every drafting program; a main window made as small as
// 900 x 600 takes the palette down to a third of its width, so that the drawing keeps most of
// the window.
TEST(PropertiesPaletteProcess, CtrlOneShowsThePaletteWhichGivesWayInASmallWindow)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("plan.dxf");
  makeDrawing(drawing, "");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("plan"));
  // The view's right edge: where the black run across the top of the view (above the drawing)
  // ends.
  const auto viewRight = [&](const QString& name) {
    const QImage screen = display.screenshot(dir.filePath(name));
    const int y = 62;
    int right = 5;
    while (right + 1 < screen.width() && near(screen.pixelColor(right + 1, y), QColor(Qt::black), 10))
      ++right;
    return right;
  };
  const int without = viewRight("1-without.png");
  vexil.key("ctrl+1");
  int with = without;
  vxe2e::waitUntil([&] {
    with = viewRight("2-palette.png");
    return !(with >= without - 50);
  }, 250);
  ASSERT_LT(with, without - 50) << "Ctrl+1 showed no palette beside the view\n" << vexil.output().toStdString();

  display.run("xdotool", { "windowsize", vexil.mainWindow(), "900", "600" });
  int small = with;
  vxe2e::waitUntil([&] {
    small = viewRight("3-small.png");
    return small >= 590 && small < 880;
  }, 250);
  EXPECT_GE(small, 590) << "the palette takes more than a third of a 900 pixel window (see 3-small.png)";
  EXPECT_LT(small, 880) << "the palette went away";
  vexil.quit();
}
