// Running object snaps in the whole program on a virtual display, as a new user draws: with
// OSMODE set to end points, midpoints, centres and intersections, LINE's prompts show the snap
// marker when the mouse comes near an end, a crossing, a circle and a midpoint, and a click there
// draws to the exact point, as ezdxf reads the saved drawing back. With polar tracking at 45
// degrees a click near the diagonal draws exactly along it; with object-snap tracking the point
// level with one acquired end and plumb with another is their exact crossing. FROm takes a
// snapped base and a typed offset; at 30 degrees a typed distance goes exactly along the path.
// Two lines that stop short of each other meet where their extensions cross, running or through
// the INT override.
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
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
using redsquare::ScreenMap;

const char* const kPython = "/usr/bin/python3";

// A red square of lines from (0,0) to (100,100) (it tells where drawing points are on the
// screen), a line from (10,50) to (60,50), two lines crossing at (30,25) and a circle of radius
// 10 about (70,70).
void MakeDrawing(const QString& path)
{
  redsquare::MakeDrawing(path, "m.add_line((10,50),(60,50))\n"
                               "m.add_line((20,10),(40,40))\n"
                               "m.add_line((20,40),(40,10))\n"
                               "m.add_circle((70,70),10)\n");
}

// The lines of a saved drawing as "x1 y1 x2 y2", to twelve decimals.
QStringList LinesOf(const QString& path)
{
  QProcess read;
  read.start(kPython, { "-c",
      "import ezdxf,sys\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
      "  print('%.12f %.12f %.12f %.12f'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n", path });
  if (!read.waitForFinished(vxe2e::kHangMs) || read.exitCode() != 0) {
    ADD_FAILURE() << "ezdxf could not read " << path.toStdString() << ": " << read.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Pixels of the snap marker's colour within a few pixels of the screen point.
int MarkerPixelsNear(const QImage& screen, QPoint at)
{
  int n = 0;
  for (int y = at.y() - 9; y <= at.y() + 9; ++y)
    for (int x = at.x() - 9; x <= at.x() + 9; ++x) {
      if (!screen.rect().contains(x, y))
        continue;
      const QColor c = screen.pixelColor(x, y);
      if (c.red() > 200 && c.green() > 150 && c.green() < 230 && c.blue() < 80)
        ++n;
    }
  return n;
}

// Pixels of the tracking paths' colour within a few pixels of the screen point: model space's
// tracking colour of a fresh profile, white (dotted). The points looked at lie on a path away
// from the entities, the rubber band and the crosshair, which are white too.
int TrackingPixelsNear(const QImage& screen, QPoint at)
{
  int n = 0;
  for (int y = at.y() - 6; y <= at.y() + 6; ++y)
    for (int x = at.x() - 6; x <= at.x() + 6; ++x) {
      if (!screen.rect().contains(x, y))
        continue;
      const QColor c = screen.pixelColor(x, y);
      if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
        ++n;
    }
  return n;
}

class ObjectSnapProcess : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(dir.isValid());
    drawing = dir.filePath("snaps.dxf");
    MakeDrawing(drawing);
    program = std::make_unique<vxe2e::Vexil>(display.name(), dir.filePath("home"), drawing);
    ASSERT_TRUE(program->started("snaps"));
    window = program->mainWindow();
    display.run("xdotool", { "windowfocus", "--sync", window });
    // File names are typed on the command line, not in the file dialog.
    display.type("FILEDIA 0", 1500);
  }
  QImage Screen(const QString& name)
  {
    display.run("xdotool", { "mousemove", "--sync", "2", "2" });
    display.settle();
    return display.screenshot(dir.filePath(name));
  }
  // Moves the mouse a few pixels off the drawing point; the screen then, with the marker if
  // one shows (moved again until it does, or a hang's limit passed).
  QImage Hover(const ScreenMap& map, double x, double y, QPoint offset, const QString& name, QPoint expectMarkerAt)
  {
    return HoverUntil(map, x, y, offset, name, [&](const QImage& screen) { return MarkerPixelsNear(screen, expectMarkerAt) > 0; });
  }
  // The same, until the screen shows what the test waits for.
  QImage HoverUntil(const ScreenMap& map, double x, double y, QPoint offset, const QString& name,
                    const std::function<bool(const QImage&)>& shown)
  {
    const QPoint p = map.toScreen(x, y) + offset;
    QImage screen;
    vxe2e::waitUntil([&] {
      display.run("xdotool", { "mousemove", "--sync", QString::number(p.x() + 1), QString::number(p.y()) });
      display.settle();
      display.run("xdotool", { "mousemove", "--sync", QString::number(p.x()), QString::number(p.y()) });
      display.settle();
      screen = display.screenshot(dir.filePath(name));
      return shown(screen);
    }, 100);
    return screen;
  }
  void ClickHere()
  {
    display.run("xdotool", { "click", "1" });
    display.settle();
  }
  void Type(const QString& text) { display.type(text, 1500); }
  // Waits until the program printed the text after what it printed before.
  bool WaitForOutput(const QByteArray& text)
  {
    vxe2e::waitUntil([&] {
      program->process().waitForReadyRead(200);
      output += program->process().readAllStandardError();
      return output.contains(text) || program->process().state() == QProcess::NotRunning;
    }, 0);
    const bool seen = output.contains(text);
    if (seen)
      output.remove(0, output.indexOf(text) + text.size());
    return seen;
  }
  // The lines of the drawing saved under a new name.
  QStringList SaveAndReadLines()
  {
    const QString saved = dir.filePath("saved.dxf");
    Type("SAVEAS");
    Type(saved);
    vxe2e::waitUntil([&] { return QFile::exists(saved); }, 200);
    return LinesOf(saved);
  }

  vxtest::VirtualDisplay display;
  QTemporaryDir dir;
  QString drawing;
  QString window;
  std::unique_ptr<vxe2e::Vexil> program;
  QByteArray output;
};

// The lines of a drawing as their start and end.
struct Segment
{
  double x1, y1, x2, y2;
};
std::vector<Segment> SegmentsOf(const QStringList& lines)
{
  std::vector<Segment> out;
  for (const QString& line : lines) {
    const QStringList f = line.split(' ');
    if (f.size() == 4)
      out.push_back({ f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble() });
  }
  return out;
}

}  // namespace

TEST_F(ObjectSnapProcess, MarkersShowNearSnapPointsAndClicksTakeTheExactPoint)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Type("OSMODE");
  Type("39");  // end points, midpoints, centres, intersections

  Type("LINE");
  const QImage nearEnd = Hover(map, 60, 50, QPoint(3, -3), "1-near-end.png", map.toScreen(60, 50));
  EXPECT_GT(MarkerPixelsNear(nearEnd, map.toScreen(60, 50)), 0) << "no marker at the end point";
  EXPECT_EQ(MarkerPixelsNear(nearEnd, map.toScreen(30, 25)), 0);
  ClickHere();
  const QImage nearCrossing = Hover(map, 30, 25, QPoint(-3, 2), "2-near-crossing.png", map.toScreen(30, 25));
  EXPECT_GT(MarkerPixelsNear(nearCrossing, map.toScreen(30, 25)), 0) << "no marker at the crossing";
  ClickHere();
  Type(QString());

  Type("LINE");
  // On the circle's rim: the marker is at its centre.
  const QImage onCircle = Hover(map, 80, 70, QPoint(1, 1), "3-on-circle.png", map.toScreen(70, 70));
  EXPECT_GT(MarkerPixelsNear(onCircle, map.toScreen(70, 70)), 0) << "no marker at the centre";
  ClickHere();
  const QImage nearMiddle = Hover(map, 50, 0, QPoint(2, -3), "4-near-middle.png", map.toScreen(50, 0));
  EXPECT_GT(MarkerPixelsNear(nearMiddle, map.toScreen(50, 0)), 0) << "no marker at the midpoint";
  ClickHere();
  Type(QString());

  const QString saved = dir.filePath("saved.dxf");
  Type("SAVEAS");
  Type(saved);
  vxe2e::waitUntil([&] { return QFile::exists(saved); }, 200);
  const QStringList lines = LinesOf(saved);
  const auto drawn = [&](double x1, double y1, double x2, double y2) {
    for (const QString& line : lines) {
      const QStringList f = line.split(' ');
      if (f.size() == 4 && std::fabs(f[0].toDouble() - x1) <= 1e-9 && std::fabs(f[1].toDouble() - y1) <= 1e-9
          && std::fabs(f[2].toDouble() - x2) <= 1e-9 && std::fabs(f[3].toDouble() - y2) <= 1e-9)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(drawn(60, 50, 30, 25)) << lines.join('\n').toStdString();
  EXPECT_TRUE(drawn(70, 70, 50, 0)) << lines.join('\n').toStdString();
}

TEST_F(ObjectSnapProcess, PolarAndObjectSnapTrackingGiveExactAlignedPoints)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  // Polar tracking every 45 degrees, no running snaps.
  Type("OSMODE");
  Type("0");
  Type("POLARANG");
  Type("45");
  Type("DYNASNAP");
  Type("8");
  output += program->process().readAllStandardError();
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  display.run("xdotool", { "mousemove", "--sync", QString::number(map.toScreen(15, 60).x()), QString::number(map.toScreen(15, 60).y()) });
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  // Near the diagonal from the first point, a little off it: the path shows, and a click there
  // draws along it.
  // The path runs on past the cursor, where nothing else is drawn.
  const QImage onPath = HoverUntil(map, 35.4, 79.3, QPoint(0, 0), "5-polar.png",
                                   [&](const QImage& screen) { return TrackingPixelsNear(screen, map.toScreen(45, 90)) > 0; });
  EXPECT_GT(TrackingPixelsNear(onPath, map.toScreen(45, 90)), 0) << "no polar tracking path shows";
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  // Further along the diagonal, a typed 10 goes exactly 10 along it.
  HoverUntil(map, 46, 89.6, QPoint(0, 0), "6-polar-again.png",
             [&](const QImage& screen) { return TrackingPixelsNear(screen, map.toScreen(43, 88)) > 0; });
  Type("10");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type(QString());

  // Object-snap tracking from end points: rest on the end (20,10), then on the end (60,50);
  // near (60,10) the point is level with the one and plumb with the other.
  Type("OSMODE");
  Type("1");
  Type("DYNASNAP");
  Type("16");
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  Hover(map, 20, 10, QPoint(2, -2), "7-acquire-1.png", map.toScreen(20, 10));
  Hover(map, 60, 50, QPoint(2, 2), "8-acquire-2.png", map.toScreen(60, 50));
  const QImage aligned = HoverUntil(map, 60, 10, QPoint(3, -2), "9-aligned.png",
                                    [&](const QImage& screen) { return TrackingPixelsNear(screen, map.toScreen(50, 10)) > 0; });
  EXPECT_GT(TrackingPixelsNear(aligned, map.toScreen(50, 10)), 0) << "no tracking path shows";
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  display.run("xdotool", { "mousemove", "--sync", QString::number(map.toScreen(85, 30).x()), QString::number(map.toScreen(85, 30).y()) });
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type(QString());

  const std::vector<Segment> lines = SegmentsOf(SaveAndReadLines());
  const auto from = [&](double x, double y, double tolerance) -> const Segment* {
    for (const Segment& s : lines)
      if (std::fabs(s.x1 - x) <= tolerance && std::fabs(s.y1 - y) <= tolerance)
        return &s;
    return nullptr;
  };
  // The first diagonal: from the clicked point exactly at 45 degrees.
  const Segment* first = from(15, 60, 1.0);
  ASSERT_TRUE(first) << "no line from the first click";
  EXPECT_NEAR(first->x2 - first->x1, first->y2 - first->y1, 1e-9);
  EXPECT_GT(first->x2 - first->x1, 15);
  // The typed distance along it.
  const Segment* second = from(first->x2, first->y2, 1e-12);
  ASSERT_TRUE(second) << "no line on from the diagonal";
  EXPECT_NEAR(second->x2 - second->x1, 10 * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(second->y2 - second->y1, 10 * std::sqrt(0.5), 1e-9);
  // The tracked point.
  EXPECT_TRUE(from(60, 10, 1e-9)) << "no line from the point aligned with both ends";
}

// FROm typed at LINE's first prompt: the base taken with the end-point snap (a click beside the
// end) and the offset @5,7 give the exact point 5 right and 7 up of the end. Then polar
// tracking every 30 degrees: a typed 10 with the mouse near the 30-degree path from the line's
// first point goes exactly 10 along it.
TEST_F(ObjectSnapProcess, FromAndThirtyDegreePolarTrackingGiveExactPoints)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Type("OSMODE");
  Type("1");
  Type("DYNASNAP");
  Type("0");
  output += program->process().readAllStandardError();
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  Type("FRO");
  ASSERT_TRUE(WaitForOutput("Base point")) << output.toStdString();
  const QImage nearEnd = Hover(map, 60, 50, QPoint(3, 2), "10-from-base.png", map.toScreen(60, 50));
  EXPECT_GT(MarkerPixelsNear(nearEnd, map.toScreen(60, 50)), 0) << "no marker at the base's end point";
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Offset")) << output.toStdString();
  Type("@5,7");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type("@10,0");
  Type(QString());

  Type("OSMODE");
  Type("0");
  Type("POLARANG");
  Type("30");
  Type("DYNASNAP");
  Type("8");
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  display.run("xdotool", { "mousemove", "--sync", QString::number(map.toScreen(12, 62).x()), QString::number(map.toScreen(12, 62).y()) });
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  // About 20 units along 30 degrees, a little off the path: the path shows.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const QImage onPath = HoverUntil(map, 12 + 20 * c, 62 + 20 * s + 0.6, QPoint(0, 0), "11-polar-30.png", [&](const QImage& screen) {
    return TrackingPixelsNear(screen, map.toScreen(12 + 14 * c, 62 + 14 * s)) > 0;
  });
  EXPECT_GT(TrackingPixelsNear(onPath, map.toScreen(12 + 14 * c, 62 + 14 * s)), 0) << "no 30-degree path shows";
  Type("10");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type(QString());

  const std::vector<Segment> lines = SegmentsOf(SaveAndReadLines());
  const auto from = [&](double x, double y, double tolerance) -> const Segment* {
    for (const Segment& l : lines)
      if (std::fabs(l.x1 - x) <= tolerance && std::fabs(l.y1 - y) <= tolerance)
        return &l;
    return nullptr;
  };
  const Segment* offset = from(65, 57, 1e-9);
  ASSERT_TRUE(offset) << "no line from the end point offset by 5,7";
  EXPECT_NEAR(offset->x2, 75, 1e-9);
  EXPECT_NEAR(offset->y2, 57, 1e-9);
  const Segment* polar = from(12, 62, 1.5);
  ASSERT_TRUE(polar) << "no line from the clicked point";
  EXPECT_NEAR(polar->x2 - polar->x1, 10 * c, 1e-9);
  EXPECT_NEAR(polar->y2 - polar->y1, 10 * s, 1e-9);
}

// Two lines that stop short of each other, (76,8)-(82,11) and (94,10)-(93,12): their extensions
// cross at (91.2,15.6). With end points and extensions running, resting on both ends acquires
// the lines, and near the crossing the marker shows there and a click takes the exact point.
// The INT override takes it too, from a pick on each line ("of ", then "and ").
TEST_F(ObjectSnapProcess, ExtendedLinesMeetWhereTheirExtensionsCross)
{
  const ScreenMap map(Screen("0-opened.png"));
  ASSERT_TRUE(map.ok()) << "the red square is not on the screen";
  Type("OSMODE");
  Type("0");
  Type("DYNASNAP");
  Type("0");
  for (const char* const ends : { "76,8 82,11", "94,10 93,12" }) {
    Type("LINE");
    for (const QString& point : QString::fromLatin1(ends).split(QLatin1Char(' ')))
      Type(point);
    Type(QString());
  }
  const double x = 91.2, y = 15.6;
  Type("OSMODE");
  Type("4097");  // end points and extensions
  output += program->process().readAllStandardError();
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  Hover(map, 82, 11, QPoint(2, 2), "12-acquire-first.png", map.toScreen(82, 11));
  Hover(map, 93, 12, QPoint(-2, 2), "13-acquire-second.png", map.toScreen(93, 12));
  const QImage nearCrossing = Hover(map, x, y, QPoint(3, -2), "14-extended.png", map.toScreen(x, y));
  EXPECT_GT(MarkerPixelsNear(nearCrossing, map.toScreen(x, y)), 0) << "no marker where the extensions cross";
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type("95,30");
  Type(QString());

  // The override: a pick on each line, away from their ends.
  Type("OSMODE");
  Type("0");
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  Type("INT");
  ASSERT_TRUE(WaitForOutput("of ")) << output.toStdString();
  display.run("xdotool", { "mousemove", "--sync", QString::number(map.toScreen(79, 9.5).x()), QString::number(map.toScreen(79, 9.5).y()) });
  ClickHere();
  ASSERT_TRUE(WaitForOutput("and ")) << output.toStdString();
  display.run("xdotool", { "mousemove", "--sync", QString::number(map.toScreen(93.5, 11).x()), QString::number(map.toScreen(93.5, 11).y()) });
  ClickHere();
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type("60,90");
  Type(QString());

  const std::vector<Segment> lines = SegmentsOf(SaveAndReadLines());
  const auto drawn = [&](double x2, double y2) {
    for (const Segment& l : lines)
      if (std::fabs(l.x1 - x) <= 1e-9 && std::fabs(l.y1 - y) <= 1e-9 && l.x2 == x2 && l.y2 == y2)
        return true;
    return false;
  };
  QStringList all;
  for (const Segment& l : lines)
    all << QStringLiteral("%1,%2 %3,%4").arg(l.x1, 0, 'g', 17).arg(l.y1, 0, 'g', 17).arg(l.x2).arg(l.y2);
  EXPECT_TRUE(drawn(95, 30)) << "the running extension snap: " << all.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(drawn(60, 90)) << "the INT override: " << all.join(QLatin1Char('\n')).toStdString();
}

// Typed answers to the modifiers, as a drafter types them: each ends at its Enter. ".X" with
// 300,50 then 0,60 at "(need YZ)" is (300,60); FROm's base 300,60 and offset @20,0 give
// (320,60); M2P between 0,0 and 100,40 is (50,20); ".XY" with 7,8 then a typed 0 for Z alone
// is (7,8). The points are exact in the saved drawing.
TEST_F(ObjectSnapProcess, TypedFilterFromAndMidAnswersGiveExactPoints)
{
  Type("OSMODE");
  Type("0");
  output += program->process().readAllStandardError();
  Type("LINE");
  ASSERT_TRUE(WaitForOutput("Specify first point")) << output.toStdString();
  Type(".X");
  ASSERT_TRUE(WaitForOutput("of")) << output.toStdString();
  Type("300,50");
  ASSERT_TRUE(WaitForOutput("(need YZ)")) << output.toStdString();
  Type("0,60");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type("FROM");
  ASSERT_TRUE(WaitForOutput("Base point")) << output.toStdString();
  Type("300,60");
  ASSERT_TRUE(WaitForOutput("Offset")) << output.toStdString();
  Type("@20,0");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type("M2P");
  ASSERT_TRUE(WaitForOutput("First point of mid")) << output.toStdString();
  Type("0,0");
  ASSERT_TRUE(WaitForOutput("Second point of mid")) << output.toStdString();
  Type("100,40");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type(".XY");
  ASSERT_TRUE(WaitForOutput("of")) << output.toStdString();
  Type("7,8");
  ASSERT_TRUE(WaitForOutput("(need Z)")) << output.toStdString();
  Type("0");
  ASSERT_TRUE(WaitForOutput("Specify next point")) << output.toStdString();
  Type(QString());

  const std::vector<Segment> lines = SegmentsOf(SaveAndReadLines());
  const auto has = [&](double x1, double y1, double x2, double y2) {
    for (const Segment& l : lines)
      if (std::fabs(l.x1 - x1) <= 1e-9 && std::fabs(l.y1 - y1) <= 1e-9 && std::fabs(l.x2 - x2) <= 1e-9
          && std::fabs(l.y2 - y2) <= 1e-9)
        return true;
    return false;
  };
  EXPECT_TRUE(has(300, 60, 320, 60)) << "no line from the filtered point to the FROm point";
  EXPECT_TRUE(has(320, 60, 50, 20)) << "no line to the middle point";
  EXPECT_TRUE(has(50, 20, 7, 8)) << "no line to the point of the XY filter";
}
