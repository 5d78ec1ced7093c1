// Drawings written by ezdxf (tests/data/kinds/make_kinds.py), one entity kind each at a known
// place, shown in the view: their pixels are where the drawing puts them, a window around each
// selects it, and ALL finds it.
#include "CFxGraphicsBuilder.h"
#include "CFxHatchPatterns.h"
#include "CFxLayerTable.h"
#include "CFxMTextLayout.h"
#include "CFxViewPickSource.h"
#include "RenderTestEnvironment.h"
#include "ViewFixture.h"
#include "VxFakeDisplayOptions.h"

#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDimension.h"
#include "OdDbHatch.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbSolid.h"

#include <QPainter>
#include <QPaintEngine>
#include <QPolygonF>
#include "OdDbText.h"
#include "OdMemoryStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {
OdDbDatabasePtr readKind(const char* file)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(QStringLiteral(VX_TEST_DATA_DIR "/kinds/") + QLatin1String(file)));
  return db;
}

const QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kCyan = 0x00FFFF;

std::vector<OdDbObjectId> modelIds(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  return ms->entityIds();
}
// The drawing written as DXF and read back.
OdDbDatabasePtr savedAndRead(OdDbDatabase* db)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  OdDbDatabasePtr back = OdDbDatabase::createObject();
  back->readDxf(out->data().constData(), std::size_t(out->data().size()));
  return back;
}

OdDbDimensionPtr firstDimension(OdDbDatabase* db)
{
  for (const OdDbObjectId& id : modelIds(db))
    if (OdDbDimensionPtr dim = OdDbDimension::cast(id.openObject()); !dim.isNull())
      return dim;
  return OdDbDimensionPtr();
}

int blockCount(OdDbDatabase* db)
{
  int n = 0;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    ++n;
  return n;
}
} // namespace

TEST(CFxEntityKindsTest, EachKindIsDrawnWhereItsDrawingPutsIt)
{
  // Pixels of the colour (0: any drawn) in the square of half-side r pixels around world (x, y):
  // present or absent.
  struct Case
  {
    const char* file;
    const char* what;
    double x, y;
    int r;
    QRgb colour;
    bool present;
  } cases[] = {
    { "mtext.dxf", "text glyphs in the box of 'Hello'", 14, 77.5, 6, kGreen, true },
    { "mtext.dxf", "the red group after 'Hello'", 33, 77.5, 12, kRed, true },
    { "mtext.dxf", "nothing above the box", 30, 85, 6, 0, false },
    { "mtext.dxf", "middle-centre text around its point", 50, 30, 4, kCyan, true },
    { "mtext.dxf", "middle-centre text not above its middle", 50, 35, 3, kCyan, false },
    { "mtext_wrap.dxf", "first line", 15, 87.5, 6, 0, true },
    { "mtext_wrap.dxf", "wrapped to a third line", 15, 70.5, 6, 0, true },
    { "mtext_wrap.dxf", "nothing past the width", 50, 87.5, 10, 0, false },
    { "dimension.dxf", "dimension line (its block)", 35, 30, 2, 0, true },
    { "dimension.dxf", "extension line", 20, 20, 2, 0, true },
    { "dimension_noblock.dxf", "dimension line from its points", 35, 30, 2, 0, true },
    { "dimension_noblock.dxf", "extension line from its points", 20, 20, 2, 0, true },
    { "dimension_noblock.dxf", "measurement text above the line", 50, 33, 6, 0, true },
    { "hatch_solid.dxf", "solid area", 30, 30, 3, kRed, true },
    { "hatch_solid.dxf", "island left empty", 50, 50, 3, 0, false },
    { "hatch_pattern.dxf", "stripes in the area", 30, 30, 6, kGreen, true },
    { "hatch_pattern.dxf", "island left empty", 50, 50, 6, 0, false },
    { "hatch_pattern.dxf", "nothing outside", 10, 50, 6, 0, false },
    { "hatch_unknown.dxf", "boundary of an unknown pattern", 20, 50, 2, kYellow, true },
    { "hatch_unknown.dxf", "no fill of an unknown pattern", 50, 50, 6, 0, false },
    { "insert_array.dxf", "copy 1,1", 12, 10, 2, kRed, true },
    { "insert_array.dxf", "copy 2,1", 42, 10, 2, kRed, true },
    { "insert_array.dxf", "copy 3,3", 72, 70, 2, kRed, true },
    { "insert_array.dxf", "copy 1,3", 12, 70, 2, kRed, true },
    { "insert_array.dxf", "attribute of copy 3,3", 70.5, 76, 3, kGreen, true },
    { "insert_array.dxf", "nothing between copies", 25, 25, 4, 0, false },
    { "leader.dxf", "leader line", 30, 30, 2, kYellow, true },
    { "leader.dxf", "leader's last segment", 50, 40, 2, kYellow, true },
    { "mleader.dxf", "leader line of the multileader", 30, 30, 6, 0, true },
    { "mleader.dxf", "its text", 58, 50, 14, 0, true },
    { "faces.dxf", "3D face edge", 25, 10, 2, kRed, true },
    { "faces.dxf", "3D face not filled", 25, 25, 3, kRed, false },
    { "faces.dxf", "solid filled", 75, 25, 3, kGreen, true },
    { "faces.dxf", "trace filled", 75, 75, 3, kBlue, true },
    { "faces.dxf", "line outside the wipeout", 5, 75, 2, kRed, true },
    { "faces.dxf", "line masked by the wipeout", 25, 75, 3, kRed, false },
    { "points.dxf", "arm of the point's cross (PDMODE 3)", 52, 52, 1, kRed, true },
  };
  QString last;
  std::unique_ptr<ViewFixture> f;
  QImage image;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    if (last != QLatin1String(c.file))
    {
      f = std::make_unique<ViewFixture>(readKind(c.file));
      f->Show();
      image = f->Grab();
      last = QLatin1String(c.file);
    }
    const int n = c.colour ? f->Count(image, c.x, c.y, c.r, c.colour) : f->Drawn(image, c.x, c.y, c.r);
    if (c.present)
      EXPECT_GT(n, 0);
    else
      EXPECT_EQ(n, 0);
  }
}

TEST(CFxEntityKindsTest, AGradientGoesFromItsFirstColourToItsSecond)
{
  ViewFixture f(readKind("hatch_gradient.dxf"));
  f.Show();
  const QImage image = f.Grab();
  const QColor left = image.pixelColor(f.At(22, 50)), right = image.pixelColor(f.At(78, 50));
  EXPECT_GT(left.red(), left.blue() + 100);
  EXPECT_GT(right.blue(), right.red() + 100);
  EXPECT_EQ(f.Drawn(image, 10, 50, 4), 0);
}

TEST(CFxEntityKindsTest, ASheetShowsItsPaperAndModelSpaceThroughItsViewportWithoutItsFrozenLayers)
{
  ViewFixture f(readKind("sheet.dxf"));
  // In model space the line of "Hidden" shows.
  f.Show();
  EXPECT_GT(f.Count(f.Grab(), 30, 50, 2, kGreen), 0);

  const OdDbObjectId sheet = f.db->findLayoutNamed(OdString(u"Sheet"));
  ASSERT_FALSE(sheet.isNull());
  f.device->InitializeLayout(sheet);
  ASSERT_TRUE(f.device->IsPaperSpace());
  // ZOOM E shows the whole paper (297 x 210).
  ASSERT_TRUE(f.device->ZoomExtents());
  const QRectF visible = f.device->GetActiveView()->VisibleWorldRect();
  EXPECT_LE(visible.left(), 0.5);
  EXPECT_GE(visible.right(), 296.5);
  EXPECT_LE(visible.top(), 0.5);
  EXPECT_GE(visible.bottom(), 209.5);

  CFxView* view = f.device->GetActiveView();
  view->zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(200, 200, 0));
  const QImage image = f.Grab();
  auto count = [&](double x, double y, QRgb colour) {
    const QPoint p = view->WorldToDevice().map(QPointF(x, y)).toPoint();
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        n += image.rect().contains(p + QPoint(dx, dy)) && (image.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == colour ? 1 : 0;
    return n;
  };
  // The viewport (50..150 on the sheet) shows model (0..100): the circle's right end (70, 50)
  // is at (120, 100); the line of the frozen layer is not drawn.
  EXPECT_GT(count(120, 100, kRed), 0);
  EXPECT_EQ(count(70, 100, kGreen), 0);
  // Paper is white; nothing of model space outside the viewport.
  EXPECT_EQ(count(20, 20, 0xFFFFFF), 25);
}

// A sheet's paper lies on grey with its shadow; the page setup's margins show as a dashed line
// around what the device prints (none without margins).
TEST(CFxEntityKindsTest, ASheetShowsItsShadowAndThePrintableAreaOfItsPageSetup)
{
  for (const double margin : { 0.0, 20.0 }) {
    SCOPED_TRACE(margin);
    ViewFixture f(readKind("sheet.dxf"));
    const OdDbObjectId sheet = f.db->findLayoutNamed(OdString(u"Sheet"));
    ASSERT_FALSE(sheet.isNull());
    OdDbLayoutPtr layout = OdDbLayout::cast(sheet.openObject(OdDb::kForWrite));
    ASSERT_FALSE(layout.isNull());
    layout->setPlotPaperMargins(margin, margin, margin, margin);
    layout.release();
    f.device->InitializeLayout(sheet);
    ASSERT_TRUE(f.device->IsPaperSpace());
    CFxView* view = f.device->GetActiveView();
    view->zoomExtents(OdGePoint3d(-10, -10, 0), OdGePoint3d(310, 310, 0));
    const QImage image = f.Grab();
    const QTransform toDevice = view->WorldToDevice();
    // Below the paper's right half (297 x 210), the shadow.
    const QPoint shadow = toDevice.map(QPointF(200, 0)).toPoint() + QPoint(0, 2);
    EXPECT_EQ(image.pixel(shadow) & 0xFFFFFF, 0x404040u);
    // Up the left margin's line (x 20 on the paper), between the bottom and top margins.
    int dashes = 0;
    const QPoint from = toDevice.map(QPointF(20, 60)).toPoint(), to = toDevice.map(QPointF(20, 150)).toPoint();
    for (int y = to.y(); y <= from.y(); ++y)
      for (int dx = -1; dx <= 1; ++dx)
        dashes += (image.pixel(from.x() + dx, y) & 0xFFFFFF) == 0x606060 ? 1 : 0;
    EXPECT_EQ(dashes > 0, margin > 0);
  }
}

// The display options' switches: the paper's shadow, the paper itself (without it the sheet is
// its background colour all over) and the margins' line, each as set when the view paints.
TEST(CFxEntityKindsTest, TheDisplayOptionsSwitchTheSheetsShadowPaperAndMargins)
{
  VxFakeDisplayOptions options;
  options.display.SetGraphicsWinLayoutBackgrndColor(0xC8F0FA);   // 0x00BBGGRR: (250, 240, 200)
  const QRgb paperColour = 0xFAF0C8;
  ViewFixture f(readKind("sheet.dxf"));
  const OdDbObjectId sheet = f.db->findLayoutNamed(OdString(u"Sheet"));
  ASSERT_FALSE(sheet.isNull());
  OdDbLayoutPtr layout = OdDbLayout::cast(sheet.openObject(OdDb::kForWrite));
  ASSERT_FALSE(layout.isNull());
  layout->setPlotPaperMargins(20, 20, 20, 20);
  layout.release();
  f.device->InitializeLayout(sheet);
  CFxView* view = f.device->GetActiveView();
  view->zoomExtents(OdGePoint3d(-10, -10, 0), OdGePoint3d(310, 310, 0));
  const auto pixels = [&](QRgb colour) {
    f.device->OptionsChanged();
    const QImage image = f.Grab();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
    return n;
  };
  struct Case
  {
    const char* what;
    bool paper, shadow, margins;
    bool grey, shadowShown, marginsShown;
  } cases[] = {
    { "all on", true, true, true, true, true, true },
    { "no shadow", true, false, true, true, false, true },
    { "no margins", true, true, false, true, true, false },
    { "no paper", false, true, true, false, false, true },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.display.SetLayoutDisplayPaper(c.paper);
    options.display.SetLayoutDisplayPaperShadow(c.shadow);
    options.display.SetLayoutDisplayMargins(c.margins);
    EXPECT_EQ(pixels(0x808080) > 100, c.grey);
    EXPECT_EQ(pixels(0x404040) > 20, c.shadowShown);
    EXPECT_EQ(pixels(0x606060) > 10, c.marginsShown);
    EXPECT_GT(pixels(paperColour), 200 * 200 / 3);
  }
}

TEST(CFxEntityKindsTest, AWindowSelectsEachKindAndAllFindsThem)
{
  for (const char* file : { "mtext.dxf", "dimension.dxf", "hatch_solid.dxf", "hatch_pattern.dxf", "insert_array.dxf",
                            "leader.dxf", "mleader.dxf", "faces.dxf", "points.dxf" })
  {
    SCOPED_TRACE(file);
    ViewFixture f(readKind(file));
    f.Show();
    const std::vector<OdDbObjectId> ids = modelIds(f.db.get());
    ASSERT_FALSE(ids.empty());
    CFxViewPickSource source(f.device.get());
    std::vector<OdDbObjectId> inside;
    std::vector<const CFxPickShape*> others;
    source.QueryInside(QRectF(-10, -10, 120, 120), inside, others);
    EXPECT_EQ(inside.size(), ids.size());
    std::vector<const CFxPickShape*> all;
    source.All(all);
    EXPECT_EQ(all.size(), ids.size());
  }
}

TEST(CFxEntityKindsTest, APickOnAHatchEdgeOrAnMTextFindsIt)
{
  for (const auto& [file, x, y] : { std::tuple<const char*, double, double>{ "hatch_solid.dxf", 20.2, 50 },
                                    { "mtext.dxf", 12, 77.5 } })
  {
    SCOPED_TRACE(file);
    ViewFixture f(readKind(file));
    f.Show();
    CFxViewPickSource source(f.device.get());
    std::vector<const CFxPickShape*> found;
    source.Query(QRectF(x - 1, y - 1, 2, 2), found);
    ASSERT_FALSE(found.empty());
    EXPECT_LT(found.front()->DistanceTo(QPointF(x, y)), 1.0);
  }
}

// A tab, typed or as files write it ("^I"), moves the text after it to the next stop, every
// four text heights from the start of its line; it draws nothing of its own. "^ " is a caret.
TEST(CFxEntityKindsTest, MTextTabsAdvanceToTheNextTabStop)
{
  CFxMTextLayout::Style base;
  base.height = 2;
  const double w = [&] {
    CFxMTextLayout one;
    one.Layout(QStringLiteral("WWWWWWWWW"), base, 0, 1, 1.0);
    return one.Pieces().at(0).width;
  }();
  ASSERT_GT(w, 8.0);  // nine wide letters pass the first stop
  struct Case
  {
    QString contents;
    QStringList pieces;
    double lastX;
  } cases[] = {
    { QStringLiteral("A\tB"), { "A", "B" }, 8.0 },
    { QStringLiteral("A^IB"), { "A", "B" }, 8.0 },
    { QStringLiteral("\t\tB"), { "B" }, 16.0 },
    { QStringLiteral("WWWWWWWWW^IB"), { "WWWWWWWWW", "B" }, std::ceil(w / 8.0) * 8.0 },
    { QStringLiteral("A\\PB\tC"), { "A", "B", "C" }, 8.0 },  // each line has its own stops
    { QStringLiteral("a^ b"), { "a^b" }, 0.0 },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.contents.toStdString());
    CFxMTextLayout layout;
    layout.Layout(c.contents, base, 0, 1, 1.0);
    QStringList texts;
    for (const CFxMTextLayout::Piece& p : layout.Pieces())
      texts << p.text;
    EXPECT_EQ(texts, c.pieces);
    ASSERT_FALSE(layout.Pieces().empty());
    EXPECT_NEAR(layout.Pieces().back().origin.x(), c.lastX, 1e-9);
  }
}

TEST(CFxEntityKindsTest, MTextCodesChangeTheTextAndUnknownCodesShowAsWritten)
{
  CFxMTextLayout::Style base;
  base.height = 2;
  struct Case
  {
    const char* contents;
    QStringList pieces;
  } cases[] = {
    { "A\\PB", { "A", "B" } },
    { "{\\H2x;big}small", { "big", "small" } },
    { "50%%d %%p1 %%c2", { "50\u00B0", "\u00B11", "\u23002" } },
    { "\\Zq", { "\\Zq" } },
    { "a\\~b \\{c\\}", { "a\u00A0b", "{c}" } },
    { "\\U+0041x", { "Ax" } },
    { "\\S1/2;", { "1", "2" } },
    { "\\fArial|b1;x\\T1.1;y", { "xy" } },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.contents);
    CFxMTextLayout layout;
    layout.Layout(QString::fromUtf8(c.contents), base, 0, 1, 1.0);
    QStringList texts;
    for (const CFxMTextLayout::Piece& p : layout.Pieces())
      texts << p.text;
    EXPECT_EQ(texts, c.pieces);
  }
  // A relative height doubles; a colour group colours only its text; \P starts a lower line.
  CFxMTextLayout layout;
  layout.Layout(QStringLiteral("{\\H2x;\\C1;big}small\\Pnext"), base, 0, 1, 1.0);
  ASSERT_EQ(layout.Pieces().size(), 3u);
  EXPECT_DOUBLE_EQ(layout.Pieces()[0].style.height, 4.0);
  EXPECT_TRUE(layout.Pieces()[0].style.colorSet);
  EXPECT_DOUBLE_EQ(layout.Pieces()[1].style.height, 2.0);
  EXPECT_FALSE(layout.Pieces()[1].style.colorSet);
  EXPECT_LT(layout.Pieces()[2].origin.y(), layout.Pieces()[1].origin.y());
  // Underline draws a line under its text.
  layout.Layout(QStringLiteral("\\Lunder\\l over"), base, 0, 1, 1.0);
  ASSERT_FALSE(layout.Lines().empty());
  EXPECT_LT(layout.Lines()[0].a.y(), layout.Pieces()[0].origin.y());
}

TEST(CFxEntityKindsTest, DeeplyNestedFormatGroupsAreLaidOutInOnePass)
{
  // 10^5 nested groups, each doubling the height: the height stays finite, and the text after
  // the last closing brace has the height it had before the first.
  CFxMTextLayout::Style base;
  QString deep;
  for (int i = 0; i < 100000; ++i)
    deep += QStringLiteral("{\\H2x;");
  deep += QStringLiteral("x");
  for (int i = 0; i < 100000; ++i)
    deep += QLatin1Char('}');
  deep += QStringLiteral("y");
  CFxMTextLayout layout;
  layout.Layout(deep, base, 0, 1, 1.0);
  ASSERT_EQ(layout.Pieces().size(), 2u);
  EXPECT_TRUE(std::isfinite(layout.Pieces()[0].style.height));
  EXPECT_DOUBLE_EQ(layout.Pieces()[1].style.height, base.height);
}

namespace {
// A drawing of the given ENTITIES section text (tags as "code\nvalue\n"), read from a file.
OdDbDatabasePtr readEntities(const QByteArray& blocks, const QByteArray& entities)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hostile.dxf"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities
             + "0\nENDSEC\n0\nEOF\n");
  file.close();
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  return db;
}

QByteArray hatch(const char* pattern, const QByteArray& definition, const QByteArray& loop)
{
  return QByteArray("0\nHATCH\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n2\n") + pattern + "\n70\n0\n71\n0\n91\n1\n" + loop
         + "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n" + definition;
}
} // namespace

TEST(CFxEntityKindsTest, HostileHatchesAndArraysStayBounded)
{
  // A self-crossing boundary of 10^6 points with a pattern, a pattern of lines no distance
  // apart, and an array of 10^4 x 10^4 copies.
  QByteArray zigzag = "92\n2\n72\n0\n73\n1\n93\n1000000\n";
  for (int i = 0; i < 1000000; ++i)
    zigzag += "10\n" + QByteArray::number(20 + 60.0 * i / 1000000) + "\n20\n" + QByteArray::number(i % 2 ? 80 : 20) + "\n";
  zigzag += "97\n0\n";
  const QByteArray square = "92\n2\n72\n0\n73\n1\n93\n4\n10\n20\n20\n20\n10\n80\n20\n20\n10\n80\n20\n80\n10\n20\n20\n80\n97\n0\n";
  const QByteArray flat = "78\n1\n53\n0\n43\n0\n44\n0\n45\n0\n46\n0\n79\n0\n";
  const QByteArray block = "0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  OdDbDatabasePtr db = readEntities(block, "0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n10000\n71\n10000\n44\n0.01\n45\n0.01\n"
                                               + hatch("ANSI31", "78\n0\n", zigzag) + hatch("FLAT", flat, square));
  ViewFixture f(db);
  f.Show();
  const CFxScene::Space* space = f.device->GetScene()->SpaceOf(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  ASSERT_EQ(space->records.size(), 3u);
  // The array is its frame: a handful of points, not 10^8 copies.
  EXPECT_TRUE(space->records[0].IsIncomplete());
  EXPECT_LT(space->points.size(), 2200000u);
  const QImage image = f.Grab();
  // The flat pattern fills its square.
  EXPECT_GT(f.Count(image, 50, 50, 3, kRed), 0);
}

namespace {
// A paint device of 200 x 200 pixels that draws nothing and keeps the box around every point
// handed to its engine.
class ReachEngine : public QPaintEngine
{
public:
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { reached |= r; }
  void drawPath(const QPainterPath& path) override { reached |= path.boundingRect(); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
  {
    reached |= QPolygonF(QList<QPointF>(points, points + count)).boundingRect();
  }
  void drawRects(const QRectF* rects, int count) override
  {
    for (int i = 0; i < count; ++i)
      reached |= rects[i];
  }
  Type type() const override { return User; }
  QRectF reached;
};

class ReachDevice : public QPaintDevice
{
public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override
  {
    switch (m) {
    case PdmWidth:
    case PdmHeight: return 200;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
  }
  mutable ReachEngine engine;
};
} // namespace

// Filled areas whose corners lie 10^9 away from the view are cut to the view before they are
// filled, as lines are: each shows where its edges cross the view, and only there.
TEST(CFxEntityKindsTest, FilledAreasRunningFarOutOfTheViewAreCutAsLinesAre)
{
  const QByteArray triangle = "92\n2\n72\n0\n73\n1\n93\n3\n10\n-1e9\n20\n-1e9\n10\n1e9\n20\n-1e9\n10\n1e9\n20\n1e9\n97\n0\n";
  const struct
  {
    const char* what;
    QByteArray entity;
    double onX, onY, offX, offY;
  } cases[] = {
    { "solid below the diagonal", "0\nSOLID\n8\n0\n62\n1\n10\n-1e9\n20\n-1e9\n11\n1e9\n21\n-1e9\n12\n1e9\n22\n1e9\n13\n1e9\n23\n1e9\n",
      70, 30, 30, 70 },
    { "solid hatch below the diagonal",
      "0\nHATCH\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n" + triangle + "75\n0\n76\n1\n98\n0\n",
      70, 30, 30, 70 },
    { "wide polyline through the view", "0\nLWPOLYLINE\n8\n0\n62\n1\n90\n2\n70\n0\n43\n10\n10\n50\n20\n-1e9\n10\n50\n20\n1e9\n",
      50, 50, 35, 50 },
    { "solid wholly beside the view", "0\nSOLID\n8\n0\n62\n1\n10\n1e9\n20\n0\n11\n2e9\n21\n0\n12\n1e9\n22\n100\n13\n2e9\n23\n100\n",
      -1, -1, 50, 50 },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ViewFixture f(readEntities("", c.entity));
    f.Show();
    const QImage image = f.Grab();
    if (c.onX >= 0)
      EXPECT_GT(f.Count(image, c.onX, c.onY, 3, kRed), 40);
    EXPECT_EQ(f.Drawn(image, c.offX, c.offY, 3), 0);
    // What reaches the paint engine lies within a few pixels of the view: engines that hold
    // coordinates in single precision or fixed point (OpenGL, printers) lose far corners.
    ReachDevice reach;
    QPainter painter(&reach);
    f.device->Paint(painter, QRect(0, 0, 200, 200));
    painter.end();
    EXPECT_TRUE(QRectF(-10, -10, 220, 220).contains(reach.engine.reached)) << reach.engine.reached.width();
  }
}

TEST(CFxEntityKindsTest, ThePatternTableHoldsTheCommonNames)
{
  std::vector<CFxHatchPatterns::Family> families;
  for (const char* name : { "ANSI31", "ansi37", "NET", "ISO02W100", "BRICK", "DOTS" })
    EXPECT_TRUE(CFxHatchPatterns::Find(QLatin1String(name), families)) << name;
  EXPECT_FALSE(CFxHatchPatterns::Find(QStringLiteral("NOSUCH"), families));
}

TEST(CFxEntityKindsTest, TheDrawnExtentsHoldKindsTheEngineGivesNoExtents)
{
  // ZOOM E asks the view: a drawing of multiline text alone has extents there.
  ViewFixture f(readKind("mtext_wrap.dxf"));
  f.Show();
  OdGePoint2d min, max;
  ASSERT_TRUE(f.device->GetDrawnExtents(min, max));
  EXPECT_NEAR(min.x, 10, 0.5);
  EXPECT_NEAR(max.y, 90, 0.5);
  EXPECT_LT(min.y, 72);
}

// The kinds the engine keeps as tags give extents, and the box of what each drawing holds lies
// on what the view draws of it (a client's GetBoundingBox, a window selection).
TEST(CFxEntityKindsTest, DrawnKindsGiveExtentsOnWhatIsDrawn)
{
  for (const char* file : { "faces.dxf", "hatch_solid.dxf", "hatch_pattern.dxf", "leader.dxf", "mleader.dxf",
                            "dimension.dxf", "dimension_noblock.dxf" }) {
    ViewFixture f(readKind(file));
    f.Show();
    OdGePoint2d min, max;
    ASSERT_TRUE(f.device->GetDrawnExtents(min, max)) << file;
    OdGeExtents3d all;
    for (const OdDbObjectId& id : modelIds(f.db.get())) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
      // A wipeout hides rather than draws: the drawings' other kinds are the ones looked at.
      if (e->dxfRecordName() == OdString(u"WIPEOUT"))
        continue;
      OdGeExtents3d box;
      ASSERT_EQ(e->getGeomExtents(box), eOk) << file << " " << e->dxfRecordName().qstr().toStdString();
      all.addExt(box);
    }
    constexpr double kSlack = 1.0;
    EXPECT_GE(all.minPoint().x, min.x - kSlack) << file;
    EXPECT_GE(all.minPoint().y, min.y - kSlack) << file;
    EXPECT_LE(all.maxPoint().x, max.x + kSlack) << file;
    EXPECT_LE(all.maxPoint().y, max.y + kSlack) << file;
    EXPECT_GE(all.maxPoint().x - all.minPoint().x, (max.x - min.x) / 2) << file;
    EXPECT_GE(all.maxPoint().y - all.minPoint().y, (max.y - min.y) / 2) << file;
  }
}

// ZOOM E on a sheet fits what is drawn on it (here its viewport onto the drawing, 50..150 on
// both axes), not its whole paper (297 x 210); the paper stays the view of a new sheet.
TEST(CFxEntityKindsTest, TheDrawnExtentsOfASheetAreWhatIsDrawnOnIt)
{
  ViewFixture f(readKind("sheet.dxf"));
  f.device->onSize(QPoint(0, 200), QPoint(200, 0));
  f.device->InitializeLayout(f.db->findLayoutNamed(OdString(u"Sheet")));
  ASSERT_TRUE(f.device->IsPaperSpace());
  OdGePoint2d min, max;
  ASSERT_TRUE(f.device->GetDrawnExtents(min, max));
  EXPECT_NEAR(min.x, 50, 1);
  EXPECT_NEAR(min.y, 50, 1);
  EXPECT_NEAR(max.x, 150, 1);
  EXPECT_NEAR(max.y, 150, 1);
}

TEST(CFxEntityKindsTest, OnASheetLineweightsGrowWithThePaper)
{
  // A 2 mm line on the sheet: as wide as 2 mm of paper is on the screen.
  ViewFixture f(readKind("sheet.dxf"));
  const OdDbObjectId sheet = f.db->findLayoutNamed(OdString(u"Sheet"));
  OdDbLayoutPtr layout = OdDbLayout::cast(sheet.openObject());
  ASSERT_FALSE(layout.isNull());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(200, 50, 0));
  line->setEndPoint(OdGePoint3d(280, 50, 0));
  line->setLineWeight(OdDb::kLnWt200);
  line->setColorIndex(1);
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
  paper->appendOdDbEntity(line);
  paper.release();
  f.db->setLWDISPLAY(true);
  f.device->onSize(QPoint(0, 200), QPoint(200, 0));
  f.device->InitializeLayout(sheet);
  auto thickness = [&](double pixelsPerMillimetre) {
    f.device->GetActiveView()->zoomExtents(OdGePoint3d(240 - 100 / pixelsPerMillimetre, 50 - 100 / pixelsPerMillimetre, 0),
                                           OdGePoint3d(240 + 100 / pixelsPerMillimetre, 50 + 100 / pixelsPerMillimetre, 0));
    const QImage image = f.Grab();
    int n = 0;
    for (int y = 0; y < 200; ++y)
      n += (image.pixel(100, y) & 0xFFFFFF) == kRed ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(thickness(2), 4, 1);
  EXPECT_NEAR(thickness(6), 12, 1);
}

TEST(CFxEntityKindsTest, ADimensionWithoutItsBlockIsGivenOneWhenSavedThatDrawsTheSame)
{
  OdDbDatabasePtr db = readKind("dimension_noblock.dxf");
  ASSERT_FALSE(firstDimension(db).isNull());
  ASSERT_TRUE(firstDimension(db)->dimBlockId().isNull());
  OdDbDatabasePtr back = savedAndRead(db);
  OdDbDimensionPtr dim = firstDimension(back);
  ASSERT_FALSE(dim.isNull());
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dim->dimBlockId().openObject());
  ASSERT_FALSE(block.isNull()) << "saved without a block";
  EXPECT_TRUE(block->isAnonymous());
  int lines = 0, arrows = 0;
  QString text;
  for (const OdDbObjectId& id : block->entityIds())
  {
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
    lines += !OdDbLine::cast(e).isNull();
    arrows += !OdDbSolid::cast(e).isNull();
    if (OdDbTextPtr t = OdDbText::cast(e); !t.isNull())
      text = t->textString().qstr();
  }
  EXPECT_EQ(lines, 3);    // the dimension line and two extension lines
  EXPECT_EQ(arrows, 2);
  EXPECT_TRUE(text.startsWith(QLatin1String("60"))) << text.toStdString();

  // The block draws what the points drew.
  ViewFixture before(db), after(back);
  before.Show();
  after.Show();
  const QImage a = before.Grab(), b = after.Grab();
  const struct { double x, y; int r; } places[] = { { 35, 30, 2 }, { 20, 20, 2 }, { 80, 20, 2 }, { 20.5, 30, 1 }, { 50, 33, 6 } };
  for (const auto& p : places)
  {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_GT(before.Drawn(a, p.x, p.y, p.r), 0);
    EXPECT_GT(after.Drawn(b, p.x, p.y, p.r), 0);
  }
  EXPECT_EQ(after.Drawn(b, 50, 60, 10), 0);

  // Saved again, it keeps that block and no other is made.
  const OdString name = OdDbBlockTableRecord::cast(dim->dimBlockId().openObject())->getName();
  OdDbDatabasePtr again = savedAndRead(back);
  EXPECT_EQ(blockCount(again), blockCount(back));
  OdDbBlockTableRecordPtr kept = OdDbBlockTableRecord::cast(firstDimension(again)->dimBlockId().openObject());
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(kept->getName().qstr(), name.qstr());
}

TEST(CFxEntityKindsTest, ADimensionWithItsBlockIsSavedWithItUnchanged)
{
  OdDbDatabasePtr db = readKind("dimension.dxf");
  const OdString name = OdDbBlockTableRecord::cast(firstDimension(db)->dimBlockId().openObject())->getName();
  OdDbDatabasePtr back = savedAndRead(db);
  EXPECT_EQ(blockCount(back), blockCount(db));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(firstDimension(back)->dimBlockId().openObject());
  ASSERT_FALSE(block.isNull());
  EXPECT_EQ(block->getName().qstr(), name.qstr());
}

// A text's control codes show as the signs they stand for: diameter, degree, plus-minus, a
// percent sign, a character by its code; the over- and underline switches show nothing, and a
// "%%" that starts no code stays as it is.
TEST(CFxEntityKindsTest, ATextShowsTheSignsOfItsControlCodes)
{
  const struct { const char16_t* string; const char16_t* shown; } cases[] = {
    { u"%%c50 45%%d %%p0.1", u"\u230050 45\u00B0 \u00B10.1" },
    { u"%%C8 %%D %%P", u"\u23008 \u00B0 \u00B1" },
    { u"100%%% %%065%%066", u"100% AB" },
    { u"%%uunder%%u %%oover", u"under over" },
    { u"50% %%x %%", u"50% %%x %%" },
    { u"plain", u"plain" },
  };
  OdDbDatabasePtr db = rendertest::newDrawing();
  CFxLayerTable layers;
  layers.Rebuild(db.get());
  for (const auto& c : cases) {
    OdDbTextPtr t = OdDbText::createObject();
    t->setHeight(2);
    t->setTextString(OdString(c.string));
    rendertest::addToModelSpace(db, t.get());
    CFxGraphicsBuilder builder(layers, db.get());
    const CFxEntityGraphics g = builder.Build(t.get());
    ASSERT_EQ(g.texts.size(), 1u) << QString::fromUtf16(c.string).toStdString();
    EXPECT_EQ(g.texts[0].text, QString::fromUtf16(c.shown)) << QString::fromUtf16(c.string).toStdString();
  }
}

// A dimension drawn from its points shows the signs of its text's control codes too.
TEST(CFxEntityKindsTest, ADimensionFromItsPointsShowsTheSignsOfItsTextsCodes)
{
  OdDbDatabasePtr db = readKind("dimension_diameter.dxf");
  OdDbDimensionPtr dim = firstDimension(db);
  ASSERT_FALSE(dim.isNull());
  CFxLayerTable layers;
  layers.Rebuild(db.get());
  CFxGraphicsBuilder builder(layers, db.get());
  const CFxEntityGraphics g = builder.Build(dim.get());
  ASSERT_EQ(g.texts.size(), 1u);
  EXPECT_EQ(g.texts[0].text, QStringLiteral(u"\u230060.00"));
}
