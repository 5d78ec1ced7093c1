// A drawing written by ezdxf (tests/data/make_view_fixtures.py) shown in the view.
#include "ViewFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbHatch.h"

#include <gtest/gtest.h>

namespace {
// Shows a DXF drawing from the test data and checks pixels, scene records and view settings
// against its known contents. The first three tests each read their own copy through readSample,
// so changes in one cannot reach another; the last builds a drawing without a saved view. Tests
// that open a layout give the device its size first and then call InitializeLayout, which sets up
// the view they examine.
OdDbDatabasePtr readSample()
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(QStringLiteral(VX_TEST_DATA_DIR "/view_sample.dxf")));
  return db;
}
} // namespace

TEST(CFxDxfDrawingTest, EveryEntityKindShowsInItsColourAndPlace)
{
  ViewFixture f(readSample());
  f.Show();
  const QImage image = f.Grab();
  struct Case
  {
    const char* what;
    double x, y;
    // Colour 0 stands for "anything drawn" and is not black: the loop below then uses Drawn in
    // place of Count.
    QRgb colour;
  } cases[] = {
    { "line by layer", 25, 10, 0xFF0000 },
    { "circle", 78, 20, 0x00FF00 },
    { "arc top", 20, 46, 0xFFFF00 },
    { "bulge of the polyline", 55, 35, 0x00FFFF },
    { "ellipse end of the major axis", 90, 50, 0xFF00FF },
    { "spline", 25, 65, 0x0000FF },
    { "block square (by block)", 64, 70, 0 },
    { "text", 12, 87, 0xFF0000 },
    { "attribute of the reference (height 2 at (60, 80))", 61, 81, 0 },
  };
  for (const Case& c : cases)
    if (c.colour)
      EXPECT_GT(f.Count(image, c.x, c.y, 3, c.colour), 0) << c.what;
    else
      EXPECT_GT(f.Drawn(image, c.x, c.y, 3), 0) << c.what;
  EXPECT_EQ(f.Drawn(image, 50, 80, 3), 0);
}

TEST(CFxDxfDrawingTest, TheHatchIsDrawnAndKeptWithItsOwnTags)
{
  ViewFixture f(readSample());
  f.Show();
  const QImage image = f.Grab();
  // Half-side 3 gives 7 x 7 = 49 pixels, so the fill may not have a single hole here.
  EXPECT_EQ(f.Count(image, 90, 90, 3, 0xFFFFFF), 49);   // the solid hatch, white on black
  int hatches = 0;
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(f.db->getModelSpaceId().openObject());
  for (const OdDbObjectId& id : ms->entityIds())
    hatches += OdDbHatch::cast(id.openObject()).isNull() ? 0 : 1;
  EXPECT_EQ(hatches, 1);
  // One record for each entity of model space: none skipped, none doubled.
  EXPECT_EQ(f.device->GetScene()->SpaceOf(f.db->getModelSpaceId())->records.size(), ms->entityIds().size());
}

TEST(CFxDxfDrawingTest, TheSavedViewIsShownAndASheetShowsModelSpaceThroughItsViewport)
{
  ViewFixture f(readSample());
  f.device->onSize(QPoint(0, 200), QPoint(200, 0));
  f.device->InitializeLayout(f.db->findLayoutNamed(OdString(u"Model")));
  // The saved view: centre (50, 50), 110 high.
  CFxView* view = f.device->GetActiveView();
  EXPECT_NEAR(view->target().x, 50, 1e-9);
  EXPECT_NEAR(view->target().y, 50, 1e-9);
  EXPECT_NEAR(view->fieldHeight(), 110, 1e-9);

  f.device->InitializeLayout(f.db->findLayoutNamed(OdString(u"Plan")));
  EXPECT_TRUE(f.device->IsPaperSpace());
  // The viewport (50..150 on the sheet) shows model (0..100): the red line at model y 10 is at
  // sheet y 60.
  view->zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(200, 200, 0));
  const QImage image = f.widget->grab().toImage();
  // The viewport shows the model at scale 1, shifted by 50, so sheet point (75, 60) is model point
  // (25, 10) on the red line. The 5 x 5 pixels around it absorb rounding.
  const QPoint sheetPoint = view->WorldToDevice().map(QPointF(75, 60)).toPoint();
  int red = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      red += (image.pixel(sheetPoint + QPoint(dx, dy)) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
  EXPECT_GT(red, 0);
  EXPECT_EQ(f.device->Background(), QColor(Qt::white));
  // The paper is the sheets' background colour (on grey, with its shadow).
  const QColor tinted(250, 240, 200);
  f.device->SetBackground(tinted);
  const QImage again = f.widget->grab().toImage();
  int paper = 0;
  for (int y = 0; y < again.height(); ++y)
    for (int x = 0; x < again.width(); ++x)
      paper += (again.pixel(x, y) & 0xFFFFFF) == (tinted.rgb() & 0xFFFFFF) ? 1 : 0;
  // A tenth of the image is a loose bound, since the grey surround and the viewport's content take
  // up part of it.
  EXPECT_GT(paper, again.width() * again.height() / 10);
}

TEST(CFxDxfDrawingTest, ADrawingWithoutASavedViewOpensAtItsExtents)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  rendertest::addLine(db, 1000, 1000, 1100, 1050);   // far from any default view
  ViewFixture f(db);
  f.device->onSize(QPoint(0, 200), QPoint(200, 0));
  // A null id names no layout, and the view must still land on the drawing's content.
  f.device->InitializeLayout(OdDbObjectId());
  const QRectF visible = f.device->GetActiveView()->VisibleWorldRect();
  EXPECT_TRUE(visible.contains(QPointF(1000, 1000)));
  EXPECT_TRUE(visible.contains(QPointF(1100, 1050)));
  // The line is 100 wide. A view that merely reached it from the origin would be over 1100 wide,
  // so this limit proves a fit to the extents.
  EXPECT_LT(visible.width(), 150);
}
