// What a drafter notices in the whole program on a virtual display, driven by keys and clicks:
// clipped block references (XCLIP) show, are picked and print only inside their boundaries
// (inverted ones only outside), and the drawing keeps their clips when saved; a grip dragged
// shows the line or circle as it will be; Escape clears the grips after a palette field was
// used; the command window keeps its font after the last drawing closes; points typed for ZOOM
// and SETVAR are in the user coordinate system; Ctrl+C and Ctrl+V copy and paste the selection.
//
// Where the drawing lies on the screen is read from a blue square of known corners.
#include "TestSupport.h"
#include "VexilOnDisplay.h"
#include "VirtualDisplay.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

using vxe2e::Vexil;

bool near(QColor c, QColor want, int tolerance = 40)
{
  return qAbs(c.red() - want.red()) < tolerance && qAbs(c.green() - want.green()) < tolerance
         && qAbs(c.blue() - want.blue()) < tolerance;
}

int countIn(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
  int n = 0;
  for (int y = std::max(0, area.top()); y <= area.bottom() && y < image.height(); ++y)
    for (int x = std::max(0, area.left()); x <= area.right() && x < image.width(); ++x)
      n += test(image.pixelColor(x, y));
  return n;
}

bool isEntity(QColor c)
{
  return near(c, Qt::green) || near(c, Qt::red);
}

// Drawing points on the screen, from the blue square's box and its corners in the drawing.
struct Screen
{
  QRect square;
  QPointF low, high;   // the square's corners in the drawing

  QPoint At(double x, double y) const
  {
    const double fx = (x - low.x()) / (high.x() - low.x()), fy = (y - low.y()) / (high.y() - low.y());
    return QPoint(int(std::lround(square.left() + fx * square.width())),
                  int(std::lround(square.bottom() - fy * square.height())));
  }
  // The pixels of a rectangle of the drawing, less a margin all round.
  QRect Area(double x0, double y0, double x1, double y1, int margin) const
  {
    return QRect(At(x0, y1), At(x1, y0)).normalized().adjusted(margin, margin, -margin, -margin);
  }
};

// The blue square once the view shows it and has settled (two pictures in a row agree).
Screen waitForSquare(const vxtest::VirtualDisplay& display, const QString& file, QPointF low, QPointF high)
{
  QRect last, box;
  vxe2e::waitUntil([&] {
    int count = 0;
    box = vxe2e::boxOf(display.screenshot(file), QColor(0, 0, 255), &count);
    const bool settled = box == last && box.width() > 50;
    last = box;
    return settled;
  }, 300);
  return { box, low, high };
}

// Runs python3 with ezdxf on the lines; what it printed (or why it failed).
QString python(const QString& code, const QStringList& args)
{
  QProcess p;
  p.start("/usr/bin/python3", QStringList{ "-c", code } + args);
  if (!p.waitForFinished(vxe2e::kHangMs) || p.exitCode() != 0)
    return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// What ezdxf reads of a clipped drawing: references, how many keep a clip, the filters, the
// inverted marks and what its audit finds.
QString clipsOf(const QString& path)
{
  return python(QStringLiteral(
      "import ezdxf,sys\n"
      "d=ezdxf.readfile(sys.argv[1])\n"
      "a=d.audit()\n"
      "ins=[e for e in d.modelspace() if e.dxftype()=='INSERT']\n"
      "clipped=sum(1 for e in ins if e.has_extension_dict and 'ACAD_FILTER' in e.get_extension_dict())\n"
      "filters=sum(1 for o in d.objects if o.dxftype()=='SPATIAL_FILTER')\n"
      "inv=sum(1 for o in d.objects if o.dxftype()=='XRECORD' and any(t.value=='ACAD_INVERTEDCLIP_ROUNDTRIP' for t in o.tags))\n"
      "print('inserts %d clipped %d filters %d inverted %d audit %d'%(len(ins),clipped,filters,inv,len(a.errors)))\n"),
      { path });
}

// What ezdxf reads of the clips once it begins with the expected text (a hang's limit passed).
QString waitForClips(const QString& path, const QString& expectedStart)
{
  QString read;
  vxe2e::waitUntil([&] {
    if (QFile::exists(path))
      read = clipsOf(path);
    return read.startsWith(expectedStart);
  }, 500);
  return read;
}

// A printed entity's pixel: dark, or of a strong colour (the page's own light frame is neither).
bool isInk(QColor c)
{
  return qGray(c.rgb()) < 100 || c.hsvSaturation() > 120;
}

// The box of what is printed (any pixel that is not near white) on the PDF's first page,
// rasterised at 2 pixels a millimetre, and the page itself.
QRect inkOf(const QString& pdf, const QString& base, QImage* page)
{
  QProcess raster;
  raster.start(QStringLiteral("pdftoppm"), { "-r", "50.8", "-png", "-singlefile", pdf, base });
  if (!raster.waitForFinished(vxe2e::kHangMs) || raster.exitCode() != 0)
    return QRect();
  *page = QImage(base + QStringLiteral(".png"));
  QRect ink;
  for (int y = 0; y < page->height(); ++y)
    for (int x = 0; x < page->width(); ++x)
      if (isInk(page->pixelColor(x, y)))
        ink = ink.united(QRect(x, y, 1, 1));
  return ink;
}

// Prints the window of the drawing to a PDF with -PRINT, at 1:1, and waits for the file.
bool printWindow(Vexil& vexil, const QString& pdf, const QString& from, const QString& to)
{
  for (const QString& answer : { QStringLiteral("-PRINT"), QStringLiteral("PDF"), pdf, QStringLiteral("A4"),
                                 QStringLiteral("Landscape"), QStringLiteral("Window"), from, to,
                                 QStringLiteral("1:1"), QStringLiteral("No") })
    vexil.type(answer);
  return vxe2e::waitUntil([&] { return QFile::exists(pdf); });
}

} // namespace

// Two references of one block (a green filled square 100 units wide, a red line across it): the
// first clipped to its middle square (25..75), the second with that square's clip inverted.
// On the screen nothing of either shows on the hidden side of its boundary; a pick there finds
// nothing while a pick on what shows takes the reference; printed, the first inks only its
// middle square and the second leaves that square blank; saved, ezdxf finds both clips, the
// inverted mark, and nothing its audit refuses.
TEST(DrafterHabitsProcess, ClippedBlockReferencesShowArePickedAndPrintOnlyWhereTheirBoundariesLetThem)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("clipped.dxf");
  QProcess make;
  make.start("/usr/bin/python3", { QStringLiteral(VX_TEST_DATA_DIR "/../../../platform/engine/tests/data/make_clipped_blocks.py"), drawing, "0,0,1,0,rect:25:25:75:75",
                                   "150,0,1,0,rect:25:25:75:75:inverted" });
  ASSERT_TRUE(make.waitForFinished(vxe2e::kHangMs));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  ASSERT_EQ(clipsOf(drawing), "inserts 2 clipped 2 filters 2 inverted 1 audit 0");

  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("clipped"));
  const Screen screen = waitForSquare(display, dir.filePath("opened.png"), QPointF(0, 150), QPointF(100, 250));
  ASSERT_GT(screen.square.width(), 50) << "the blue square is not drawn";
  int green = 0;
  vxe2e::waitForColour(display, dir.filePath("green.png"), Qt::green, true, &green);
  const QImage shown = display.screenshot(dir.filePath("shown.png"));

  // The first reference: its middle shows, the bands left and right of it stay background.
  EXPECT_GT(countIn(shown, screen.Area(30, 30, 70, 45, 2), [](QColor c) { return near(c, Qt::green); }), 50);
  EXPECT_GT(countIn(shown, screen.Area(30, 45, 70, 55, 1), [](QColor c) { return near(c, Qt::red); }), 5);
  EXPECT_EQ(countIn(shown, screen.Area(0, 0, 25, 100, 3), isEntity), 0) << "drawn left of the boundary";
  EXPECT_EQ(countIn(shown, screen.Area(75, 0, 100, 100, 3), isEntity), 0) << "drawn right of the boundary";
  EXPECT_EQ(countIn(shown, screen.Area(25, 0, 75, 25, 3), isEntity), 0) << "drawn below the boundary";
  // The inverted one: its middle stays background, the rest shows.
  EXPECT_EQ(countIn(shown, screen.Area(175, 25, 225, 75, 3), isEntity), 0) << "drawn inside the inverted boundary";
  EXPECT_GT(countIn(shown, screen.Area(152, 2, 172, 98, 2), [](QColor c) { return near(c, Qt::green); }), 50);
  EXPECT_GT(countIn(shown, screen.Area(228, 45, 248, 55, 1), [](QColor c) { return near(c, Qt::red); }), 5);

  // Printed at 1:1 (2 pixels a millimetre), the first reference inks its middle square alone
  // (50 units, 100 pixels, wide) and the second all of its 100 units but its middle.
  QImage page;
  ASSERT_TRUE(printWindow(vexil, dir.filePath("printed.pdf"), "0,0", "250,100"));
  inkOf(dir.filePath("printed.pdf"), dir.filePath("printed"), &page);
  ASSERT_FALSE(page.isNull()) << "pdftoppm could not read the printed file";
  const auto greenBox = [&page](const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom() && y < page.height(); ++y)
      for (int x = area.left(); x <= area.right() && x < page.width(); ++x)
        if (near(page.pixelColor(x, y), Qt::green))
          box = box.united(QRect(x, y, 1, 1));
    return box;
  };
  const QRect first = greenBox(QRect(0, 0, page.width() / 2, page.height()));
  EXPECT_NEAR(first.width(), 100, 4) << "printed beyond the boundary";
  EXPECT_NEAR(first.height(), 100, 4) << "printed beyond the boundary";
  const QRect second = greenBox(QRect(page.width() / 2, 0, page.width() / 2, page.height()));
  EXPECT_NEAR(second.width(), 200, 4);
  EXPECT_NEAR(second.height(), 200, 4);
  const QRect hole = QRect(second.left() + 56, second.top() + 56, 88, 88);
  EXPECT_EQ(countIn(page, hole, isInk), 0) << "printed inside the inverted boundary";

  // Picks on the red line where it is hidden find nothing.
  for (const char* hidden : { "10,50", "200,50" }) {
    vexil.type("ERASE");
    vexil.type("SI");
    vexil.type(hidden);
  }
  vexil.type("SETVAR");
  vexil.type("FILEDIA");
  vexil.type("0");
  const QString kept = dir.filePath("kept.dxf");
  vexil.type("SAVEAS");
  vexil.type(kept);
  EXPECT_EQ(waitForClips(kept, "inserts 2 clipped 2 filters 2 inverted 1 audit 0"),
            "inserts 2 clipped 2 filters 2 inverted 1 audit 0");
  // Picks where it shows take each reference.
  for (const char* shownThere : { "50,50", "160,50" }) {
    vexil.type("ERASE");
    vexil.type("SI");
    vexil.type(shownThere);
  }
  vexil.type("QSAVE");
  EXPECT_EQ(waitForClips(kept, "inserts 0 ").section(' ', 0, 1), "inserts 0");
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

// A drawing of ezdxf's with the blue square from (0,0) to (100,100) and more (python lines
// adding to model space m of drawing d); the view shows (-10,-10)..(110,110) and more.
void makeDrawing(const QString& path, const QString& more)
{
  vxe2e::writeWithEzdxf(path, QStringLiteral("m.add_lwpolyline([(0,0),(100,0),(100,100),(0,100)],close=True,dxfattribs={'color':5})\n"
                                             "d.set_modelspace_vport(height=140, center=(50,50))\n")
                                  + more);
}

// Pixels of the preview's colour (white) in a small square about a point of the screen.
int whiteAround(const QImage& image, const QPoint& at, int half = 3)
{
  return countIn(image, QRect(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1),
                 [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; });
}

// A line's end grip and a circle's quadrant grip dragged: while the stretch point is asked, the
// view shows the line from its kept start to the cursor and the circle at the cursor's radius,
// not only the rubber band from the grip; the click there changes them so.
TEST(DrafterHabitsProcess, AGripDragShowsTheChangedLineAndCircle)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("grips.dxf");
  makeDrawing(drawing, "m.add_line((10,20),(90,20),dxfattribs={'color':3})\n"
                       "m.add_circle((50,60),15,dxfattribs={'color':3})\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("grips"));
  const Screen screen = waitForSquare(display, dir.filePath("opened.png"), QPointF(0, 0), QPointF(100, 100));
  ASSERT_GT(screen.square.width(), 50) << "the blue square is not drawn";
  const auto hover = [&](const QPoint& at) {
    for (int i = 0; i < 3; ++i) {
      display.run("xdotool", { "mousemove", QString::number(at.x() + i % 2), QString::number(at.y()) });
      display.settle();
    }
  };

  // The line: selected, its end grip taken and the cursor held up and to the right.
  display.click(screen.At(50, 20).x(), screen.At(50, 20).y(), 900);
  display.click(screen.At(90, 20).x(), screen.At(90, 20).y(), 900);
  hover(screen.At(90, 80));
  const QImage line = display.screenshot(dir.filePath("line.png"));
  EXPECT_GT(whiteAround(line, screen.At(50, 50)), 0) << "no line from the kept start to the cursor (see line.png)";
  EXPECT_GT(whiteAround(line, screen.At(30, 35)), 0) << "no line from the kept start to the cursor (see line.png)";
  display.click(screen.At(90, 80).x(), screen.At(90, 80).y(), 900);
  vexil.key("Escape");
  vexil.key("Escape");

  // The circle: selected, its right quadrant taken and the cursor held ten units further out.
  display.click(screen.At(50, 75).x(), screen.At(50, 75).y(), 900);
  display.click(screen.At(65, 60).x(), screen.At(65, 60).y(), 900);
  hover(screen.At(75, 60));
  const QImage circle = display.screenshot(dir.filePath("circle.png"));
  EXPECT_GT(whiteAround(circle, screen.At(50, 85)), 0) << "no circle at the cursor's radius (see circle.png)";
  EXPECT_GT(whiteAround(circle, screen.At(25, 60)), 0) << "no circle at the cursor's radius (see circle.png)";
  display.click(screen.At(75, 60).x(), screen.At(75, 60).y(), 900);
  vexil.key("Escape");
  vexil.key("Escape");

  vexil.type("QSAVE");
  QString read;
  vxe2e::waitUntil([&] {
    read = python(QStringLiteral("import ezdxf,sys\n"
                                 "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                 "  if e.dxftype()=='LINE': print('LINE %.0f,%.0f %.0f,%.0f'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n"
                                 "  if e.dxftype()=='CIRCLE': print('CIRCLE %.0f'%e.dxf.radius)\n"),
                  { drawing });
    return read.contains("CIRCLE 25");
  }, 500);
  EXPECT_TRUE(read.contains("LINE 10,20 90,80")) << read.toStdString();
  EXPECT_TRUE(read.contains("CIRCLE 25")) << read.toStdString();
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

// The palette's text fields right of x, top to bottom (white runs of 25 pixels or more, joined).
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
        if (x - start > bestLength)
          bestLength = x - start, bestStart = start;
        start = -1;
      }
    }
    const QRect row = bestLength >= 25 ? QRect(bestStart, y, bestLength, 1) : QRect();
    if (!row.isNull() && !current.isNull() && current.bottom() == y - 1 && qAbs(current.left() - row.left()) < 3)
      current = current.united(row);
    else {
      if (!current.isNull() && current.height() >= 8)
        fields.push_back(current);
      current = row;
    }
  }
  if (!current.isNull() && current.height() >= 8)
    fields.push_back(current);
  return fields;
}

// Grip pixels in an area of the screen (about the drawing, away from tool bar icons).
int gripPixels(const QImage& image, const QRect& area)
{
  return countIn(image, area, [](QColor c) { return near(c, QColor(30, 90, 230), 25); });
}

// A line selected by a click shows its grips and the palette, opened wide enough to read its
// values, its rows; a new End X typed in the palette with Enter moves it, the keyboard staying
// in the palette; Escape then clears the grips as it does from the command line.
TEST(DrafterHabitsProcess, EscapeClearsTheGripsAfterAPaletteFieldWasUsed)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("palette.dxf");
  makeDrawing(drawing, "m.add_line((10,20),(90,20),dxfattribs={'color':3})\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("palette"));
  vexil.type("PROPERTIES");
  const Screen screen = waitForSquare(display, dir.filePath("opened.png"), QPointF(0, 0), QPointF(100, 100));
  ASSERT_GT(screen.square.width(), 50) << "the blue square is not drawn";

  display.click(screen.At(50, 20).x(), screen.At(50, 20).y(), 1200);
  std::vector<QRect> fields;
  vxe2e::waitUntil([&] {
    fields = whiteFields(display.screenshot(dir.filePath("selected.png")), screen.square.right() + 40);
    return fields.size() >= 4;
  }, 300);
  ASSERT_GE(fields.size(), 4u) << "no rows in the palette (see selected.png)";
  // On a screen of 1600 by 1000 the palette opens wide enough to read its values.
  for (const QRect& field : fields)
    EXPECT_GE(field.width(), 120) << "a value field " << field.width() << " pixels wide at y " << field.y()
                                  << " (see selected.png)";
  display.click(fields[3].center().x(), fields[3].center().y(), 800);
  vexil.key("ctrl+a");
  display.run("xdotool", { "type", "--delay", "40", "--", "80" });
  vexil.key("Return");
  int before = 0;
  vxe2e::waitUntil([&] {
    before = gripPixels(display.screenshot(dir.filePath("used.png")), screen.square.adjusted(-15, -15, 15, 15));
    return before > 0;
  }, 300);
  ASSERT_GT(before, 0) << "no grips after the palette changed the line (see used.png)";

  vexil.key("Escape");
  int after = before;
  vxe2e::waitUntil([&] {
    after = gripPixels(display.screenshot(dir.filePath("escaped.png")), screen.square.adjusted(-15, -15, 15, 15));
    return after == 0;
  }, 300);
  EXPECT_EQ(after, 0) << "the grips stay after Escape (see escaped.png)";
  vexil.type("QUIT");
  vexil.type("N");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

// In a drawing whose user coordinate system has its origin at (100,50) and is turned a quarter
// turn (its X axis is the world's Y), points typed for SETVAR and ZOOM are in that system as
// every other typed point: LASTPOINT set to 5,0 and then @0,3 holds (5,3) in it, and ZOOM's
// window from 0,0 to 10,10 shows the world's (90..100, 50..60), which the saved view tells.
TEST(DrafterHabitsProcess, SetvarAndZoomTakeTypedPointsInTheUcs)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("turned.dxf");
  makeDrawing(drawing, "d.header['$UCSORG']=(100,50,0)\n"
                       "d.header['$UCSXDIR']=(0,1,0)\n"
                       "d.header['$UCSYDIR']=(-1,0,0)\n");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("turned"));

  vexil.type("SETVAR");
  vexil.type("LASTPOINT");
  vexil.type("5,0");
  vexil.type("SETVAR");
  vexil.type("LASTPOINT");
  vexil.type("@0,3");
  vexil.type("SETVAR");
  vexil.type("LASTPOINT");
  ASSERT_FALSE(vexil.waitForAnyOutput({ "New value for LASTPOINT <5.0000,3.0000,0.0000>", "New value for LASTPOINT <5,3,0>" })
                 .isEmpty())
    << vexil.output().toStdString();
  vexil.type("");

  vexil.type("ZOOM");
  vexil.type("W");
  vexil.type("0,0");
  vexil.type("10,10");
  vexil.type("SETVAR");
  vexil.type("FILEDIA");
  vexil.type("0");
  const QString saved = dir.filePath("saved.dxf");
  vexil.type("SAVEAS");
  vexil.type(saved);
  QString view;
  vxe2e::waitUntil([&] {
    if (QFile::exists(saved))
      view = python(QStringLiteral("import ezdxf,sys\n"
                                   "v=ezdxf.readfile(sys.argv[1]).viewports.get('*Active')[0]\n"
                                   "print('%.3f %.3f %.3f'%(v.dxf.center[0],v.dxf.center[1],v.dxf.height))\n"),
                    { saved });
    return !view.isEmpty() && !view.startsWith("failed");
  }, 500);
  const QStringList numbers = view.split(' ');
  ASSERT_EQ(numbers.size(), 3) << view.toStdString();
  EXPECT_NEAR(numbers[0].toDouble(), 95.0, 1e-3) << view.toStdString();
  EXPECT_NEAR(numbers[1].toDouble(), 55.0, 1e-3) << view.toStdString();
  EXPECT_GE(numbers[2].toDouble(), 10.0 - 1e-6) << view.toStdString();
  EXPECT_LT(numbers[2].toDouble(), 20.0) << view.toStdString();
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

// The rows of text in an area of the screen (each band of rows with pixels unlike the area's
// most common colour), bottom first, with the rightmost such pixel of each.
std::vector<std::pair<QRect, int>> textBands(const QImage& image, const QRect& area)
{
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      ++counts[image.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > most)
      most = it.value(), background = it.key();
  std::vector<std::pair<QRect, int>> bands;
  QRect band;
  int right = -1;
  for (int y = area.bottom(); y >= area.top(); --y) {
    int rowRight = -1;
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) - qGray(background) > 60 || qGray(background) - qGray(image.pixel(x, y)) > 60)
        rowRight = x;
    if (rowRight >= 0) {
      band = band.isNull() ? QRect(area.left(), y, area.width(), 1) : band.united(QRect(area.left(), y, area.width(), 1));
      right = std::max(right, rowRight);
    } else if (!band.isNull()) {
      if (band.height() > 2)   // a frame's line is no text
        bands.emplace_back(band, right);
      band = QRect();
      right = -1;
    }
  }
  return bands;
}

// With the last drawing closed, the command window's history still shows in its fixed-width
// font: two unknown commands of as many letters, one of narrow I and one of wide M, take as
// much room on their lines.
TEST(DrafterHabitsProcess, TheCommandWindowKeepsItsFixedFontAfterTheLastDrawingCloses)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString drawing = dir.filePath("font.dxf");
  makeDrawing(drawing, "");
  Vexil vexil(display.name(), dir.filePath("home"), drawing);
  ASSERT_TRUE(vexil.started("font"));
  vexil.type("CLOSE");
  vexil.type("IIIIIIIIIIIIIIIIIIII");
  vexil.type("MMMMMMMMMMMMMMMMMMMM");
  const QRect window = vexil.mainWindowGeometry();
  // The command window lies along the bottom of the main window, above its status bar.
  const QRect area(window.left() + 4, window.bottom() - 260, window.width() - 40, 230);
  // The lines typed show once the command window has laid them out.
  decltype(textBands(QImage(), area)) bands;
  vxe2e::waitUntil([&] {
    bands = textBands(display.screenshot(dir.filePath("closed.png")), area);
    return bands.size() >= 5;
  }, 300);
  std::string told;
  for (const auto& b : bands)
    told += std::to_string(b.first.top()) + ":" + std::to_string(b.second) + " ";
  // Bottom up: the line with its prompt, then for M and I each the answer and the echo.
  ASSERT_GE(bands.size(), 5u) << told;
  EXPECT_NEAR(bands[1].second, bands[3].second, 3) << told;
  EXPECT_NEAR(bands[2].second, bands[4].second, 3) << told;
  vexil.type("QUIT");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}

namespace {
// The X clipboard's targets, as another program asks for them, once they hold the type (10 s).
QStringList clipboardTargets(const vxtest::VirtualDisplay& display, const QString& wanted)
{
  QStringList targets;
  vxe2e::waitUntil([&] {
    targets = display.run("xclip", { "-selection", "clipboard", "-t", "TARGETS", "-o" }).split('\n', Qt::SkipEmptyParts);
    return targets.contains(wanted);
  }, 250);
  return targets;
}

// Pixels of the selection's and the paste preview's marking (dashed amber outlines).
int amberIn(const QImage& image, const QRect& area)
{
  return countIn(image, area, [](QColor c) { return near(c, QColor(255, 200, 0), 30); });
}

// What ezdxf reads of a drawing's model space: per line and circle its kind and points.
QString entitiesOf(const QString& path)
{
  return python(QStringLiteral("import ezdxf,sys\n"
                               "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                               "  t=e.dxftype()\n"
                               "  if t=='LINE': print('LINE %g,%g %g,%g'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y))\n"
                               "  elif t=='CIRCLE': print('CIRCLE %g,%g %g'%(e.dxf.center.x,e.dxf.center.y,e.dxf.radius))\n"
                               "  elif t!='LWPOLYLINE': print(t)\n"),
                { path });
}
} // namespace

// Objects chosen with a window go to the X clipboard with Ctrl+C (DXF, SVG and PNG, as other
// programs ask for them), without being asked for again; Ctrl+V in another drawing shows them
// at the cursor while it asks where, and puts the same objects there.
TEST(DrafterHabitsProcess, CopyPasteWithCtrlCAndCtrlVTakesTheSelectionAndShowsWhereItGoes)
{
  vxtest::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  QTemporaryDir dir;
  const QString source = dir.filePath("source.dxf");
  makeDrawing(source, "m.add_line((10,20),(60,20),dxfattribs={'color':3})\n"
                      "m.add_circle((50,60),10,dxfattribs={'color':3})\n"
                      "m.add_line((10,90),(90,90),dxfattribs={'color':1})\n");
  const QString target = dir.filePath("target.dxf");
  makeDrawing(target, "");
  Vexil vexil(display.name(), dir.filePath("home"), source);
  ASSERT_TRUE(vexil.started("source"));
  const Screen screen = waitForSquare(display, dir.filePath("opened.png"), QPointF(0, 0), QPointF(100, 100));
  ASSERT_GT(screen.square.width(), 50) << "the blue square is not drawn";

  // A window from (5,5) to (75,80) takes the green line and circle, not the red line nor the
  // blue square; Ctrl+C copies them at once.
  display.click(screen.At(5, 5).x(), screen.At(5, 5).y(), 900);
  display.click(screen.At(75, 80).x(), screen.At(75, 80).y(), 1200);
  const qsizetype before = vexil.output().size();
  vexil.key("ctrl+c");
  const QStringList targets = clipboardTargets(display, "image/png");
  for (const char* type : { "image/vnd.dxf", "image/svg+xml", "image/png" })
    EXPECT_TRUE(targets.contains(QLatin1String(type))) << type << " not in " << targets.join(' ').toStdString()
                                                       << "; the program said:\n" << vexil.output().mid(before).toStdString();
  EXPECT_FALSE(vexil.output().mid(before).contains("Select objects")) << "asked again for what was selected";
  QProcess dxf;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display.name());
  dxf.setProcessEnvironment(env);
  dxf.setStandardOutputFile(dir.filePath("clip.dxf"));
  dxf.start("xclip", { "-selection", "clipboard", "-t", "image/vnd.dxf", "-o" });
  ASSERT_TRUE(dxf.waitForFinished(vxe2e::kHangMs));
  EXPECT_EQ(entitiesOf(dir.filePath("clip.dxf")), "LINE 10,20 60,20\nCIRCLE 50,60 10");

  // Another drawing (the first closed, so that its square is not seen): Ctrl+V asks where,
  // showing the two at the cursor (their lower left corner, (10,20), on it), and puts them there.
  vexil.type("SETVAR");
  vexil.type("FILEDIA");
  vexil.type("0");
  vexil.type("CLOSE");
  vexil.type("OPEN");
  vexil.type(target);
  ASSERT_FALSE(vexil.waitForTitle("target").isEmpty());
  const Screen other = waitForSquare(display, dir.filePath("other.png"), QPointF(0, 0), QPointF(100, 100));
  ASSERT_GT(other.square.width(), 50);
  const QRect whole = other.Area(-5, -5, 105, 105, 0);
  EXPECT_EQ(amberIn(display.screenshot(dir.filePath("unmarked.png")), whole), 0);
  vexil.key("ctrl+v");
  for (int i = 0; i < 3; ++i) {
    display.run("xdotool", { "mousemove", QString::number(other.At(30, 30).x() + i % 2), QString::number(other.At(30, 30).y()) });
    display.settle();
  }
  int shown = 0;
  vxe2e::waitUntil([&] {
    shown = amberIn(display.screenshot(dir.filePath("preview.png")), other.Area(35, 27, 75, 33, -2));
    return shown > 0;
  }, 300);
  EXPECT_GT(shown, 0) << "the pasted line is not shown at the cursor (see preview.png)";
  EXPECT_GT(amberIn(display.screenshot(dir.filePath("preview.png")), other.Area(60, 66, 80, 90, -2)), 0)
      << "the pasted circle is not shown at the cursor (see preview.png)";
  vexil.type("30,30");
  vexil.type("QSAVE");
  QString read;
  vxe2e::waitUntil([&] {
    read = entitiesOf(target);
    return read.contains("CIRCLE");
  }, 500);
  EXPECT_EQ(read, "LINE 30,30 80,30\nCIRCLE 70,70 10");
  vexil.type("QUIT");
  vexil.type("N");
  ASSERT_TRUE(vexil.process().waitForFinished(vxe2e::kHangMs)) << "the program did not end";
}
