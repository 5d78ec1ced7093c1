// -PRINT to a PDF file: the page is the paper asked for, the drawing's lines and text are in it,
// placed at the scale asked for; an unknown printer is refused by name and a failed print
// leaves an older PDF as it was.
#include "CommandHarness.h"

#include "CFxDbExtension.h"
#include "OdDbCircle.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbPlotSettings.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdStaticRxObject.h"
#include "CFxPlPlotEngine.h"
#include "CFxPlPreviewEngine.h"
#include "CFxPreviewDialog.h"
#include "PrintCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// What a Poppler tool prints about the file; empty when the tool is missing or fails.
QString poppler(const QString& tool, const QStringList& args)
{
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class PrintCommandTest : public CommandHarness
{
protected:
  void Draw()
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(100, 50, 0));
    space->appendOdDbEntity(line);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(50, 25, 0));
    circle->setRadius(20);
    space->appendOdDbEntity(circle);
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(10, 40, 0));
    text->setHeight(5);
    text->setTextString(OdString(u"Kitchen"));
    space->appendOdDbEntity(text);
  }
  // The lines the plotter draws for the drawing on a landscape A4 page, a pixel a millimetre.
  // space: the block printed (null: the active layout's).
  std::vector<QLineF> PrintedLines(const CFxPlotterPreview::Settings& settings, const OdDbObjectId& space = OdDbObjectId())
  {
    CFxPlotterPreview plotter(db.get(), settings);
    plotter.SetSpace(space);
    std::vector<QLineF> lines;
    std::vector<QPointF> dots;
    plotter.SetRecorder(&lines, &dots);
    QImage page(297, 210, QImage::Format_RGB32);
    QPainter painter(&page);
    plotter.Paint(painter, QRectF(0, 0, 297, 210), 1.0);
    painter.end();
    return lines;
  }
  // The PDF's page rasterised at 10 pixels a millimetre (254 dpi; 25.4 would be too coarse),
  // and the box of its dark pixels; false when pdftoppm cannot be run.
  bool Rasterise(const QString& pdf, QImage& page, QRect& ink)
  {
    const QString base = pdf + QStringLiteral(".page");
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), QStringLiteral("-gray"), pdf, base });
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
      return false;
    page = QImage(base + QStringLiteral(".png"));
    ink = QRect();
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128)
          ink = ink.united(QRect(x, y, 1, 1));
    return true;
  }
  QTemporaryDir dir;
};

} // namespace

TEST(PrintSettings, PaperNamesAndScales)
{
  EXPECT_EQ(PrintCommand::PaperByName(QStringLiteral("a4")).id(), QPageSize::A4);
  EXPECT_EQ(PrintCommand::PaperByName(QStringLiteral("A1")).id(), QPageSize::A1);
  EXPECT_EQ(PrintCommand::PaperByName(QStringLiteral("Letter")).id(), QPageSize::Letter);
  EXPECT_FALSE(PrintCommand::PaperByName(QStringLiteral("B99")).isValid());
  EXPECT_FALSE(PrintCommand::PaperByName(QString()).isValid());
  const struct { const char* text; double scale; } scales[] = {
    { "Fit", 0.0 }, { "f", 0.0 }, { "1:50", 0.02 }, { "2:1", 2.0 }, { "1 : 4", 0.25 },
    { "0:5", -1.0 }, { "1:0", -1.0 }, { "1:-2", -1.0 }, { "50", -1.0 }, { "1:x", -1.0 }, { "1:1e400", -1.0 },
  };
  for (const auto& c : scales)
    EXPECT_DOUBLE_EQ(PrintCommand::ParseScale(QString::fromLatin1(c.text)), c.scale) << c.text;
}

TEST_F(PrintCommandTest, APdfOnThePaperAskedForWithTheDrawingInIt)
{
  Draw();
  const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
  run("-PRINT", { "PDF", pdf, "A3", "Landscape", "Extents", "Fit", "No" });
  ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(output.join('\n'));
  const QString info = poppler(QStringLiteral("pdfinfo"), { pdf });
  if (info.isEmpty())
    GTEST_SKIP() << "pdfinfo is not installed";
  // A3 landscape: 420 x 297 mm, 1190.55 x 841.89 points.
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
  ASSERT_TRUE(size.hasMatch()) << qPrintable(info);
  EXPECT_NEAR(size.captured(1).toDouble(), 1190.55, 2.0);
  EXPECT_NEAR(size.captured(2).toDouble(), 841.89, 2.0);
  EXPECT_TRUE(poppler(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }).contains(QLatin1String("Kitchen")));
}

TEST_F(PrintCommandTest, AScaleOfOneToOnePutsAHundredUnitsOnAHundredMillimetres)
{
  Draw();
  const QString pdf = dir.filePath(QStringLiteral("scaled.pdf"));
  run("-PRINT", { "PDF", pdf, "A4", "Landscape", "Extents", "1:1", "No" });
  ASSERT_TRUE(QFile::exists(pdf));
  QImage page;
  QRect ink;
  if (!Rasterise(pdf, page, ink))
    GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(page.width(), 2970, 3);
  // The dark pixels' box: the drawing's extents, 100 x 50 units, are 100 x 50 mm, centred.
  EXPECT_NEAR(ink.width(), 1000, 15);
  EXPECT_NEAR(ink.height(), 500, 15);
  EXPECT_NEAR(ink.center().x(), page.width() / 2, 15);
  EXPECT_NEAR(ink.center().y(), page.height() / 2, 15);
  // The circle is round: its topmost dark pixel lies above the centre by its radius (200 px).
  int top = page.height();
  for (int y = 0; y < page.height(); ++y)
    if (qGray(page.pixel(page.width() / 2, y)) < 128) {
      top = y;
      break;
    }
  EXPECT_NEAR(ink.center().y() - top, 200, 12);
}

// A window prints what lies inside it and nothing of the drawing around it, even where the page
// at 1:1 has room for more: the line and circle run on beyond the window's right edge.
TEST_F(PrintCommandTest, AWindowPrintsOnlyWhatLiesInsideIt)
{
  Draw();
  const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
  run("-PRINT", { "PDF", pdf, "A4", "Landscape", "Window", "0,0", "30,50", "1:1", "No" });
  ASSERT_TRUE(QFile::exists(pdf));
  QImage page;
  QRect ink;
  if (!Rasterise(pdf, page, ink))
    GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_FALSE(page.isNull());
  // Ten pixels a millimetre: the window is 30 x 50 mm, and something of the line, the circle and
  // the text shows in it.
  ASSERT_FALSE(ink.isEmpty()) << "nothing of the window was printed";
  EXPECT_LE(ink.width(), 305);
  EXPECT_LE(ink.height(), 505);
  EXPECT_GT(ink.width(), 200);
}

// Not centred, the area's lower left corner lies at the origin from the printable area's lower
// left whichever way the drawing is turned: a page setup of another program with a quarter
// turn printed a blank page, the drawing turned about its corner off the paper.
TEST_F(PrintCommandTest, AnAreaAtTheOriginStaysOnThePaperWhicheverWayItIsTurned)
{
  Draw();  // extents 0,0 to 100,50 (the line; the circle and the text lie inside)
  const struct { int rotation; double width, height; } cases[] = {
    { 0, 100, 50 }, { 1, 50, 100 }, { 2, 100, 50 }, { 3, 50, 100 },
  };
  for (const auto& c : cases) {
    CFxPlotterPreview::Settings settings;
    settings.paper = QPageSize(QPageSize::A4);
    settings.margins = QMarginsF(10, 10, 10, 10);
    settings.scale = 1.0;  // 1:1, a unit a millimetre
    settings.rotation = c.rotation;
    settings.centred = false;
    settings.origin = QPointF(5, 3);
    const std::vector<QLineF> lines = PrintedLines(settings);
    ASSERT_FALSE(lines.empty()) << "rotation " << c.rotation;
    QRectF ink;
    for (const QLineF& l : lines)
      ink = ink.united(QRectF(l.p1(), l.p2()).normalized());
    // The printable area runs from 10,10 to 287,200; the origin is 5 mm right and 3 mm up.
    EXPECT_NEAR(ink.left(), 15, 1) << "rotation " << c.rotation;
    EXPECT_NEAR(ink.bottom(), 197, 1) << "rotation " << c.rotation;
    EXPECT_NEAR(ink.width(), c.width, 1) << "rotation " << c.rotation;
    EXPECT_NEAR(ink.height(), c.height, 1) << "rotation " << c.rotation;
  }
}

namespace {

// The inked pixels' box of a grey page, and the longest inked run down a narrow band about a
// column (the arrow's shaft of the sheet below).
struct Ink
{
  QRect box;
  int shaftTop = -1;
  int shaftBottom = -1;
};

Ink inkOf(const QImage& page, int column)
{
  Ink ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 200)
        ink.box = ink.box.united(QRect(x, y, 1, 1));
  int runTop = -1;
  for (int y = 0; y <= page.height(); ++y) {
    bool dark = false;
    for (int dx = -3; dx <= 3 && y < page.height(); ++dx)
      dark = dark || qGray(page.pixel(std::clamp(column + dx, 0, page.width() - 1), y)) < 200;
    if (dark && runTop < 0)
      runTop = y;
    if (!dark && runTop >= 0) {
      if (y - runTop > ink.shaftBottom - ink.shaftTop) {
        ink.shaftTop = runTop;
        ink.shaftBottom = y - 1;
      }
      runTop = -1;
    }
  }
  return ink;
}

} // namespace

// A sheet whose page setup ezdxf wrote (A3 filed as 420 x 297 mm with a quarter turn, the
// sheet's limits 420 x 297) prints as the sheet shows: a landscape page with the drawing
// upright, as it does when the paper is filed as the device takes it (297 x 420, turned). Only
// the upside-down turns turn the drawing. The sheet holds a frame 20,20..400,277 and an arrow
// up its middle from 210,60 to 210,250: upright, the shaft's top lies nearer the frame's top.
TEST_F(PrintCommandTest, ASheetFiledWithAQuarterTurnPrintsUprightOnThePageItShows)
{
  const struct
  {
    const char* what;
    const char* setup;  // Python statements on the layout's DXF attributes "d"
    bool upsideDown;
  } cases[] = {
    { "ezdxf's own page setup", "", false },
    { "the paper filed as the device takes it", "d.paper_width = 297; d.paper_height = 420", false },
    { "no turn", "d.plot_rotation = 0", false },
    { "three quarter turns", "d.plot_rotation = 3", true },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString dxf = dir.filePath(QStringLiteral("sheet.dxf"));
    QFile::remove(dxf);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral(
        "import ezdxf, sys\n"
        "doc = ezdxf.new('R2010')\n"
        "sheet = doc.layouts.get('Layout1')\n"
        "for vp in list(sheet.viewports()): sheet.delete_entity(vp)\n"
        "sheet.add_lwpolyline([(20, 20), (400, 20), (400, 277), (20, 277)], close=True)\n"
        "sheet.add_line((210, 60), (210, 250))\n"
        "sheet.add_line((210, 250), (190, 220))\n"
        "sheet.add_line((210, 250), (230, 220))\n"
        "d = sheet.dxf_layout.dxf\n"
        "exec(sys.argv[2])\n"
        "doc.saveas(sys.argv[1])\n"), dxf, QString::fromLatin1(c.setup) });
    if (!py.waitForFinished(60000) || py.exitCode() != 0)
      GTEST_SKIP() << "ezdxf is not installed: " << py.readAllStandardError().toStdString();
    db = OdDbDatabase::createObject();
    db->readFile(OdString(dxf));
    ASSERT_FALSE(db.isNull());
    db->setCurrentLayout(db->findLayoutNamed(OdString(u"Layout1")));
    context = AnsweringCommandContext::create(db.get(), &answers, &output);

    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QFile::remove(pdf);
    run("-PRINT", { "PDF", pdf, "", "", "Extents", "Fit", "No" });
    EXPECT_TRUE(output.join('\n').contains(QLatin1String("Orientation [Portrait/Landscape] <Landscape>")))
        << qPrintable(output.join('\n'));
    const QString info = poppler(QStringLiteral("pdfinfo"), { pdf });
    if (info.isEmpty())
      GTEST_SKIP() << "pdfinfo is not installed";
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << qPrintable(info);
    EXPECT_NEAR(size.captured(1).toDouble(), 1190.55, 2.0) << "A3 landscape is 420 mm wide";
    EXPECT_NEAR(size.captured(2).toDouble(), 841.89, 2.0);

    // Four pixels a millimetre.
    const QString base = dir.filePath(QStringLiteral("sheet"));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("101.6"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), QStringLiteral("-gray"), pdf, base });
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
      GTEST_SKIP() << "pdftoppm is not installed";
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // ezdxf's page setup is not centred: the extents (the frame, 380 x 257 units at 1:1, which
    // fits the printable height exactly: 297 less margins of 20 mm above and below) lie at the
    // printable area's lower left corner, 7.5 mm from the left edge. On its side the frame
    // would be higher than wide.
    EXPECT_NEAR(page.width(), 4 * 420, 4);
    Ink ink = inkOf(page, 4 * (7.5 + 190));
    EXPECT_NEAR(ink.box.width(), 4 * 380, 8);
    EXPECT_NEAR(ink.box.height(), 4 * 257, 8);
    EXPECT_NEAR(ink.box.left(), 4 * 7.5, 6);
    EXPECT_NEAR(ink.box.bottom(), 4 * 277, 6);
    // The shaft runs 190 units; 27 units lie between its tip and the frame, 40 below it.
    ASSERT_NEAR(ink.shaftBottom - ink.shaftTop, 4 * 190, 12);
    const int above = ink.shaftTop - ink.box.top(), below = ink.box.bottom() - ink.shaftBottom;
    EXPECT_NEAR(c.upsideDown ? below : above, 4 * 27, 12);
    EXPECT_NEAR(c.upsideDown ? above : below, 4 * 40, 12);
  }
}

// A sheet prints what its viewports show of model space, not only their frames.
TEST_F(PrintCommandTest, ASheetPrintsModelSpaceThroughItsViewports)
{
  Draw();  // model space: a line from 0,0 to 100,50 and a circle of radius 20 at 50,25
  // A viewport over sheet 100..200 x 50..150 showing model 0..100 x 0..100 at 1:1.
  OdSmartPtr<OdDbViewport> vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(150, 100, 0));
  vp->setWidth(100);
  vp->setHeight(100);
  vp->setNumber(2);
  vp->setStatus(2);
  vp->setViewCenter(OdGePoint2d(50, 50));
  vp->setViewHeight(100);
  OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(vp);
  db->setTILEMODE(false);

  CFxPlotterPreview::Settings settings;
  settings.paper = QPageSize(QPageSize::A4);
  settings.margins = QMarginsF(0, 0, 0, 0);
  settings.area = CFxPlotterPreview::Layout;
  settings.scale = 1.0;
  settings.centred = false;
  const std::vector<QLineF> lines = PrintedLines(settings);
  bool lineSeen = false;
  QRectF ink;
  for (const QLineF& l : lines) {
    ink = ink.united(QRectF(l.p1(), l.p2()).normalized());
    // A segment of the diagonal (slope -1/2 on the page) longer than a millimetre.
    if (l.length() > 1 && std::abs(l.dx()) > 0 && std::abs(l.dy() / l.dx() + 0.5) < 0.01)
      lineSeen = true;
  }
  EXPECT_TRUE(lineSeen) << "model space is missing from the printed sheet";
  // The model's ink lies inside the viewport's square on the page, 100 mm a side.
  EXPECT_LE(ink.width(), 100.5);
  EXPECT_LE(ink.height(), 100.5);
}

TEST_F(PrintCommandTest, AnUnknownPrinterIsRefusedByNameAndAnOlderPdfStays)
{
  Draw();
  const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
  {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
  }
  run("-PRINT", { "No Such Printer" });
  EXPECT_TRUE(output.join('\n').contains(QLatin1String("No Such Printer"))) << qPrintable(output.join('\n'));
  // A PDF into a folder that does not exist fails and says so.
  run("-PRINT", { "PDF", dir.filePath(QStringLiteral("missing/plan.pdf")), "", "", "", "", "" });
  EXPECT_TRUE(output.join('\n').contains(QLatin1String("Nothing was printed"))) << qPrintable(output.join('\n'));
  QFile old(pdf);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("older"));
}

TEST_F(PrintCommandTest, APageSetupMadeWithPageLayoutIsWhatPrintOffersAndPrints)
{
  Draw();
  // A3 portrait, the extents at 1:1, centred: filed in the model layout's page setup.
  run("-PAGELAYOUT", { "PDF", "A3", "Portrait", "Extents", "1:1", "Yes" });
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(PrintCommand::CurrentPageSetup(db.get()).openObject());
  ASSERT_FALSE(setup.isNull());
  double w = 0, h = 0;
  setup->getPlotPaperSize(w, h);
  EXPECT_NEAR(w, 297, 0.5);
  EXPECT_NEAR(h, 420, 0.5);
  EXPECT_FALSE(setup->isScaledToFit());

  // -PRINT offers the page setup: every answer but the file name is the default.
  const QString pdf = dir.filePath(QStringLiteral("setup.pdf"));
  run("-PRINT", { "", pdf, "", "", "", "", "" });
  const QString prompts = output.join('\n');
  EXPECT_TRUE(prompts.contains(QLatin1String("Paper size <A3>"))) << qPrintable(prompts);
  EXPECT_TRUE(prompts.contains(QLatin1String("Orientation [Portrait/Landscape] <Portrait>"))) << qPrintable(prompts);
  EXPECT_TRUE(prompts.contains(QLatin1String("Scale (Fit or 1:n) <1:1>"))) << qPrintable(prompts);
  ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(prompts);
  const QString info = poppler(QStringLiteral("pdfinfo"), { pdf });
  if (info.isEmpty())
    GTEST_SKIP() << "pdfinfo is not installed";
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
  ASSERT_TRUE(size.hasMatch()) << qPrintable(info);
  EXPECT_NEAR(size.captured(1).toDouble(), 841.89, 2.0) << "A3 portrait is 297 mm wide";
  EXPECT_NEAR(size.captured(2).toDouble(), 1190.55, 2.0);
  EXPECT_TRUE(poppler(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }).contains(QLatin1String("Kitchen")));

  // -PRINT changed nothing of the page setup; answers of another paper do not stay.
  run("-PRINT", { "", pdf, "A4", "Landscape", "", "Fit", "" });
  setup = OdDbPlotSettings::cast(PrintCommand::CurrentPageSetup(db.get()).openObject());
  setup->getPlotPaperSize(w, h);
  EXPECT_NEAR(h, 420, 0.5);
}

namespace {
// A database-library hook that hears the page-setup values passed to it and lets the extended
// validator check and set them, as the program's hook does.
class HearingValidatorHook : public CFxDbExtension
{
public:
  bool saving = false;
  OdString path;
  bool& savingFlag() override { return saving; }
  OdString& savingPath() override { return path; }
  QStringList heard;
  static OdDbPlotSettingsValidatorEx* Extended(OdRxObject* v) { return dynamic_cast<OdDbPlotSettingsValidatorEx*>(v); }
  OdResult plotValidatorCall1(OdRxObject* v, OdDbPlotSettings* s, OdInt32 a) override
  {
    heard << QStringLiteral("type %1").arg(a);
    return Extended(v)->applyPlotType(s, a);
  }
  OdResult plotValidatorCall2(OdRxObject* v, OdDbPlotSettings* s, double a, double b) override
  {
    heard << QStringLiteral("origin %1 %2").arg(a).arg(b);
    return Extended(v)->applyPlotOrigin(s, a, b);
  }
  OdResult plotValidatorCall3(OdRxObject* v, OdDbPlotSettings* s, double a, double b, double c, double d) override
  {
    heard << QStringLiteral("window %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d);
    return Extended(v)->applyPlotWindowArea(s, a, b, c, d);
  }
  OdResult plotValidatorCall4(OdRxObject* v, OdDbPlotSettings* s, OdInt32 a) override
  {
    heard << QStringLiteral("rotation %1").arg(a);
    return Extended(v)->applyPlotRotation(s, a);
  }
};
} // namespace

// The plot area, its window, the rotation and the origin that -PAGELAYOUT files go through the
// drawing's plot-settings validator, whose checks the database library's hook reaches.
TEST_F(PrintCommandTest, PageLayoutFilesThePlotAreaThroughThePlotSettingsValidator)
{
  OdStaticRxObject<OdDbHostAppServices> host;
  db->setAppServices(&host);
  HearingValidatorHook hook;
  SetFxDbExtension(&hook);
  run("-PAGELAYOUT", { "PDF", "A3", "Portrait", "Window", "10,10", "60,40", "1:1", "Yes" });
  SetFxDbExtension(nullptr);
  db->setAppServices(nullptr);
  ASSERT_EQ(hook.heard.size(), 4) << qPrintable(hook.heard.join(", ") + '\n' + output.join('\n'));
  EXPECT_EQ(hook.heard[0], QStringLiteral("type 4"));
  EXPECT_EQ(hook.heard[1], QStringLiteral("window 10 10 60 40"));
  EXPECT_TRUE(hook.heard[2].startsWith(QLatin1String("rotation ")));
  EXPECT_TRUE(hook.heard[3].startsWith(QLatin1String("origin ")));
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(PrintCommand::CurrentPageSetup(db.get()).openObject());
  ASSERT_FALSE(setup.isNull());
  EXPECT_EQ(setup->plotType(), OdDbPlotSettings::kWindow);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  setup->getPlotWindowArea(xmin, ymin, xmax, ymax);
  EXPECT_EQ(QList<double>({xmin, ymin, xmax, ymax}), (QList<double>{10, 10, 60, 40}));
}

TEST_F(PrintCommandTest, PageLayoutRefusesAnUnknownPrinterOrAnEmptyWindowAndKeepsThePageSetup)
{
  // A refusal of -PAGELAYOUT says the page setup stays as it was: it never was to print.
  const struct { const char* what; QStringList answers; const char* told; } cases[] = {
    { "unknown printer", { "No Such Printer" }, "No Such Printer" },
    { "window without area", { "PDF", "A3", "Portrait", "Window", "10,10", "10,40" }, "no area" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run("-PAGELAYOUT", c.answers);
    const QString said = output.join('\n');
    EXPECT_TRUE(said.contains(QLatin1String(c.told))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String("the page setup is unchanged"))) << qPrintable(said);
    EXPECT_FALSE(said.contains(QLatin1String("printed"))) << qPrintable(said);
    OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(PrintCommand::CurrentPageSetup(db.get()).openObject());
    ASSERT_FALSE(setup.isNull());
    EXPECT_EQ(setup->getPlotCfgName(), OdString(u"none_device"));
  }
}

// ---- The export library's plot engines ----------------------------------------------------

namespace {
// A preview window that counts what it was shown.
class CountingPreview : public CFxPreviewDialog
{
public:
  int ShowPreview(void* data) override
  {
    ++shown;
    plotter = static_cast<CFxPlotterPreview*>(data);
    return 2;
  }
  int shown = 0;
  CFxPlotterPreview* plotter = nullptr;
};

// Runs every step of a one-sheet job; the first step that fails names itself.
QString runJob(CFxPlPlotEngine* engine, CFxPlPlotInfo& info, int copies, bool toFile, const QString& file)
{
  CFxPlPlotPageInfo page;
  if (engine->StartJob(nullptr, nullptr) != eOk)
    return QStringLiteral("StartJob");
  if (engine->StartDocument(info, CFxString(), nullptr, copies, toFile, CFxString(file), 1) != eOk)
    return QStringLiteral("StartDocument");
  if (engine->StartSheet(page, info, true, nullptr) != eOk)
    return QStringLiteral("StartSheet");
  if (engine->StartGraphics(nullptr) != eOk || engine->FinishGraphics(nullptr) != eOk)
    return QStringLiteral("graphics");
  if (engine->FinishSheet(nullptr) != eOk)
    return QStringLiteral("FinishSheet");
  if (engine->FinishDocument(nullptr) != eOk || engine->FinishJob(nullptr) != eOk)
    return QStringLiteral("finish");
  return QString();
}
} // namespace

TEST_F(PrintCommandTest, APublishEnginePlotsTheNamedLayoutToAPdfAndIsTheOnlyEngineMeanwhile)
{
  Draw();
  CFxPlPlotInfo info;
  info.setLayout(db->findLayoutNamed(OdString(u"Model")));
  CFxPlPlotInfoValidator validator;
  validator.setMediaMatchingPolicy(2);
  ASSERT_EQ(validator.validate(info), eOk);

  CFxPlPlotEngine* engine = nullptr;
  ASSERT_EQ(CFxPlPlotFactory::createPublishEngine(engine), eOk);
  CFxPlPlotEngine* second = nullptr;
  EXPECT_NE(CFxPlPlotFactory::createPreviewEngine(second, 1, false, CFxString()), eOk) << "two engines at once";
  EXPECT_EQ(second, nullptr);
  const QString pdf = dir.filePath(QStringLiteral("model.pdf"));
  EXPECT_EQ(runJob(engine, info, 3, true, pdf), QString()) << qPrintable(engine->LastError());
  engine->Destroy();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
  // Ended, the engine makes room for the next.
  ASSERT_EQ(CFxPlPlotFactory::createPublishEngine(engine), eOk);
  engine->Destroy();
  EXPECT_FALSE(CFxPlPlotFactory::IsEngineInUse());
}

TEST_F(PrintCommandTest, PlotStepsOutOfOrderAndRequestsThatCannotPlotAreRefused)
{
  Draw();
  CFxPlPlotInfo info;
  info.setLayout(db->findLayoutNamed(OdString(u"Model")));
  CFxPlPlotInfoValidator validator;
  // Not validated yet, no copies, no file name, steps skipped.
  const struct { const char* label; bool validate; int copies; bool toFile; const char* file; const char* fails; } cases[] = {
    { "unvalidated request", false, 1, true, "a.pdf", "StartDocument" },
    { "no copies", true, 0, true, "a.pdf", "StartDocument" },
    { "no file name", true, 1, true, "", "StartDocument" },
  };
  for (const auto& c : cases) {
    CFxPlPlotInfo request = info;
    if (c.validate)
      ASSERT_EQ(validator.validate(request), eOk);
    CFxPlPlotEngine* engine = nullptr;
    ASSERT_EQ(CFxPlPlotFactory::createPublishEngine(engine), eOk);
    const QString file = *c.file ? dir.filePath(QString::fromLatin1(c.file)) : QString();
    EXPECT_EQ(runJob(engine, request, c.copies, c.toFile, file),
              QString::fromLatin1(c.fails))
        << c.label;
    EXPECT_FALSE(engine->LastError().isEmpty()) << c.label;
    engine->Destroy();
  }
  CFxPlPlotEngine* engine = nullptr;
  ASSERT_EQ(CFxPlPlotFactory::createPublishEngine(engine), eOk);
  EXPECT_NE(engine->FinishSheet(nullptr), eOk) << "a sheet finished outside a job";
  EXPECT_NE(engine->StartGraphics(nullptr), eOk) << "graphics outside a sheet";
  EXPECT_EQ(engine->StartJob(nullptr, nullptr), eOk);
  EXPECT_NE(engine->StartJob(nullptr, nullptr), eOk) << "a job inside a job";
  engine->Destroy();

  // What does not open as a layout, and devices the library does not know.
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line);
  for (const OdDbObjectId& id : { OdDbObjectId(), line->objectId() }) {
    CFxPlPlotInfo bad;
    bad.setLayout(id);
    EXPECT_EQ(validator.validate(bad), eInvalidInput);
  }
  CFxPlPlotConfigManager* configs = GetPlotConfigManager();
  for (const char* known : { "PDF", "pdf", "", "none_device", "DWG to PDF.pc3" })
    EXPECT_NE(configs->FindConfig(CFxString(known)), nullptr) << known;
  EXPECT_EQ(configs->FindConfig(CFxString("No Such Printer 4711")), nullptr);
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::cast(db->findLayoutNamed(OdString(u"Model")).openObject(OdDb::kForWrite));
  setup->setPlotCfgName(OdString(u"No Such Printer 4711"));
  setup.release();
  EXPECT_EQ(validator.validate(info), eInvalidInput) << "a layout set up for a printer the system lacks";
}

TEST_F(PrintCommandTest, APreviewEngineShowsTheSheetInTheProgramsPreviewOrFailsWithoutOne)
{
  Draw();
  CFxPlPlotInfo info;
  info.setLayout(db->findLayoutNamed(OdString(u"Model")));
  ASSERT_EQ(CFxPlPlotInfoValidator().validate(info), eOk);
  CFxPreviewDialog* before = CFxPlPreviewEngine::GetPreviewDialog();
  CFxPlPreviewEngine::SetPreviewDialog(nullptr);
  CFxPlPlotEngine* engine = nullptr;
  ASSERT_EQ(CFxPlPlotFactory::createPreviewEngine(engine, 1, false, CFxString()), eOk);
  EXPECT_EQ(runJob(engine, info, 1, false, QString()), QStringLiteral("FinishSheet"));
  engine->Destroy();

  CountingPreview preview;
  CFxPlPreviewEngine::SetPreviewDialog(&preview);
  ASSERT_EQ(CFxPlPlotFactory::createPreviewEngine(engine, 1, false, CFxString()), eOk);
  EXPECT_EQ(runJob(engine, info, 1, false, QString()), QString());
  engine->Destroy();
  CFxPlPreviewEngine::SetPreviewDialog(before);
  EXPECT_EQ(preview.shown, 1);
}

// A layout named is printed, not the one the drawing has active; a sheet of one horizontal
// line prints that line (its box has no height).
TEST_F(PrintCommandTest, APlotterPrintsTheSpaceItIsGivenWhateverIsActive)
{
  Draw();  // model space: a line, a circle and a text
  OdDbLinePtr alone = OdDbLine::createObject();
  alone->setStartPoint(OdGePoint3d(0, 0, 0));
  alone->setEndPoint(OdGePoint3d(10, 0, 0));
  OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(alone);
  ASSERT_TRUE(db->getTILEMODE());
  CFxPlotterPreview::Settings settings;
  settings.area = CFxPlotterPreview::Extents;
  const std::vector<QLineF> sheet = PrintedLines(settings, db->getPaperSpaceId());
  const std::vector<QLineF> model = PrintedLines(settings);
  ASSERT_EQ(sheet.size(), 1u) << "the sheet holds one line";
  EXPECT_GT(model.size(), 10u) << "the active model space holds a circle";
}

// Extents fitted to the page put the drawing's outline on the printable area's edge: the preview
// shows those lines as fully as a line inside the drawing, not cut in half by the margin.
TEST_F(PrintCommandTest, TheOutlineOfFittedExtentsIsShownWholeOnThePreview)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  const double xs[] = { 0, 50, 100 };   // the outline's sides and a line down the middle
  for (double x : xs) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x, 0, 0));
    line->setEndPoint(OdGePoint3d(x, 50, 0));
    space->appendOdDbEntity(line);
  }
  CFxPlotterPreview::Settings settings;   // A4 landscape, 5 mm margins, extents fitted
  CFxPlotterPreview plotter(db.get(), settings);
  const QImage page = plotter.RenderedPage(297 * 4);
  ASSERT_FALSE(page.isNull());
  // The ink of a band of columns about x over the rows about the page's middle.
  const auto ink = [&](int x) {
    long sum = 0;
    for (int y = page.height() / 2 - 100; y <= page.height() / 2 + 100; ++y)
      for (int c = x - 5; c <= x + 5; ++c)
        sum += 255 - qGray(page.pixel(c, y));
    return sum;
  };
  const int left = 5 * 4, right = page.width() - 5 * 4 - 1, middle = page.width() / 2;
  ASSERT_GT(ink(middle), 0) << "the middle line is not drawn";
  EXPECT_GT(ink(left), ink(middle) * 8 / 10) << "the left side is cut by the margin";
  EXPECT_GT(ink(right), ink(middle) * 8 / 10) << "the right side is cut by the margin";
}

// PRINT's dialog with its Preview button: Close in the preview goes back to the dialog, set up as
// the drafter left it; Print in the preview then prints; cancelling the dialog prints nothing.
TEST_F(PrintCommandTest, ClosingThePreviewOfThePrintDialogGoesBackToTheDialogAsItWasLeft)
{
  Draw();
  class AnsweringPreview : public CFxPreviewDialog
  {
  public:
    QList<int> answers;   // 1 Print, 2 Close
    int ShowPreview(void*) override { return answers.isEmpty() ? 2 : answers.takeFirst(); }
  };
  struct Case {
    const char* label;
    QList<int> previews;    // the preview's answers, one for each time it is shown
    int dialogs;            // the times the dialog is shown
    bool printed;
    const char* said;
  };
  const Case cases[] = {
    { "closed, then printed from the second preview", { 2, 1 }, 2, true, "Printed." },
    { "closed twice, then the dialog cancelled", { 2, 2 }, 3, false, "Nothing was printed." },
  };
  CFxPreviewDialog* before = CFxPlPreviewEngine::GetPreviewDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AnsweringPreview preview;
    preview.answers = c.previews;
    CFxPlPreviewEngine::SetPreviewDialog(&preview);
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    QFile::remove(pdf);
    QList<CFxPrinterModule::DialogRequest> shown;
    auto dialog = [&](const CFxPrinterModule::DialogRequest& request, CFxPrinterModule::DialogAnswer& answer) {
      shown << request;
      if (shown.size() > c.previews.size())
        return int(CFxPrinterModule::Cancelled);
      // The drafter turns to A3 landscape the first time and asks for the preview each time.
      answer.settings = request.settings;
      if (shown.size() == 1) {
        answer.settings.paper = QPageSize(QPageSize::A3);
        answer.settings.orientation = QPageLayout::Landscape;
      }
      answer.settings.device = QStringLiteral("PDF");
      answer.pdfFile = pdf;
      answer.previewed = true;
      return int(CFxPrinterModule::Accepted);
    };
    OdEdCommandPtr print(static_cast<OdEdCommand*>(new OdRxObjectImpl<PrintDialogCommand>(dialog)), kOdRxObjAttach);
    output.clear();
    print->execute(context.get());
    ASSERT_EQ(shown.size(), c.dialogs);
    for (int i = 1; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].settings.paper.id(), QPageSize::A3) << "dialog " << i;
      EXPECT_EQ(shown[i].settings.orientation, QPageLayout::Landscape) << "dialog " << i;
      EXPECT_EQ(shown[i].pdfFile, pdf) << "dialog " << i;
    }
    EXPECT_EQ(QFileInfo::exists(pdf), c.printed);
    EXPECT_TRUE(printed(QString::fromLatin1(c.said))) << qPrintable(output.join('\n'));
  }
  CFxPlPreviewEngine::SetPreviewDialog(before);
}
