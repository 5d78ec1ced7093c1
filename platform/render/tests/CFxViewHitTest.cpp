// Which view of the display a click lands in: on a sheet the viewport onto the drawing under the
// cursor (the one drawn last where two overlap, never one that is off), else the sheet's own
// view; in model space its one view. The active view is the one CVPORT numbers.
#include "ViewFixture.h"

#include "CFxViewPickSource.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbViewport.h"

#include <QPainter>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr double kQuarterTurn = 1.57079632679489661923;

void addViewport(OdDbDatabase* db, int number, double x, double y, double w, double h, bool on = true)
{
  OdSmartPtr<OdDbViewport> vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(x, y, 0));
  vp->setWidth(w);
  vp->setHeight(h);
  vp->setNumber(OdInt16(number));
  vp->setStatus(on ? OdInt16(number) : OdInt16(0));
  vp->setViewCenter(OdGePoint2d(50, 50));
  vp->setViewHeight(100);
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
  sheet->appendOdDbEntity(vp);
}

// A sheet: its own viewport, viewport 2 over sheet x 30..70, viewport 3 over x 65..95 (drawn
// after 2, so it takes their overlap), and viewport 4, switched off, over x 5..25.
OdDbObjectId sheetWithViewports(OdDbDatabase* db)
{
  addViewport(db, 1, 50, 50, 100, 100);
  addViewport(db, 2, 50, 50, 40, 40);
  addViewport(db, 3, 80, 50, 30, 30);
  addViewport(db, 4, 15, 50, 20, 20, false);
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
  return sheet->getLayoutId();
}

} // namespace

TEST(CFxViewHitTest, ASheetFindsTheViewportUnderThePixel)
{
  ViewFixture f;
  const OdDbObjectId layout = sheetWithViewports(f.db.get());
  f.db->setTILEMODE(false);
  f.Show(layout);
  ASSERT_TRUE(f.device->IsPaperSpace());
  struct Case
  {
    const char* where;
    double x, y;
    CFxViewHit hit;
  };
  const Case cases[] = {
    { "inside viewport 2", 40, 50, { 2, false } },
    { "inside viewport 3", 90, 50, { 3, false } },
    { "where 3 lies over 2", 67, 50, { 3, false } },
    { "on the sheet beside them", 50, 90, { 1, true } },
    { "in the viewport that is off", 15, 50, { 1, true } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(f.device->HitTest(f.At(c.x, c.y)), c.hit);
  }
  EXPECT_FALSE(f.device->HitTest(QPoint(-5, 10))) << "outside the device";
  EXPECT_FALSE(f.device->HitTest(QPoint(200, 10))) << "outside the device";
}

TEST(CFxViewHitTest, TheActiveViewIsTheOneCvportNumbers)
{
  ViewFixture f;
  EXPECT_FALSE(f.device->GetActiveViewHit()) << "no space shown yet";
  EXPECT_FALSE(f.device->HitTest(QPoint(10, 10))) << "no space shown yet";
  const OdDbObjectId layout = sheetWithViewports(f.db.get());
  f.db->setTILEMODE(false);
  f.Show(layout);
  f.db->setCVPORT(1);
  EXPECT_EQ(f.device->GetActiveViewHit(), (CFxViewHit{ 1, true }));
  f.db->setCVPORT(3);
  EXPECT_EQ(f.device->GetActiveViewHit(), (CFxViewHit{ 3, false }));

  // Model space has one view: every pixel finds it, and it is the active one.
  f.db->setTILEMODE(true);
  f.db->setCVPORT(2);
  f.Show();
  ASSERT_FALSE(f.device->IsPaperSpace());
  EXPECT_EQ(f.device->HitTest(f.At(20, 20)), (CFxViewHit{ 2, false }));
  EXPECT_EQ(f.device->HitTest(f.At(20, 20)), f.device->GetActiveViewHit());
}

// The active viewport is framed three pixels wide over the view; the sheet's own view and a
// viewport that is off get no frame.
TEST(CFxViewHitTest, TheActiveViewportIsFramedBoldly)
{
  ViewFixture f;
  const OdDbObjectId layout = sheetWithViewports(f.db.get());
  f.db->setTILEMODE(false);
  f.Show(layout);
  const auto framed = [&](int cvport) {
    f.db->setCVPORT(OdInt16(cvport));
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(f.device->Background());
    QPainter painter(&image);
    f.device->PaintActiveViewportFrame(painter);
    painter.end();
    return image;
  };
  const auto inkAt = [&](const QImage& image, double x, double y) {
    return f.Drawn(image, x, y, 0);
  };
  // Viewport 3 spans sheet x 65..95, y 35..65: its left edge at x 65.
  QImage image = framed(3);
  EXPECT_EQ(inkAt(image, 65, 50), 1);
  EXPECT_EQ(inkAt(image, 50, 50), 0) << "viewport 2's inside is not framed";
  int wide = 0;
  const QPoint edge = f.At(65, 50);
  for (int dx = -3; dx <= 3; ++dx)
    wide += (image.pixel(edge + QPoint(dx, 0)) & 0xFFFFFF) != (f.device->Background().rgb() & 0xFFFFFF) ? 1 : 0;
  EXPECT_GE(wide, 3);
  for (int cvport : { 1, 4 }) {
    SCOPED_TRACE(cvport);
    image = framed(cvport);
    EXPECT_EQ(inkAt(image, 65, 50), 0);
    EXPECT_EQ(inkAt(image, 15, 40), 0);
  }
}

// While a viewport onto the drawing is active, a pixel is the model point that viewport shows
// there (its centre, view centre, view height and twist), selection looks in model space, and
// a line added to model space is drawn in the viewport. Elsewhere input stays on the sheet.
TEST(CFxViewHitTest, TheActiveViewportReadsPixelsAsModelPoints)
{
  ViewFixture f;
  const OdDbObjectId layout = sheetWithViewports(f.db.get());
  // Viewport 5 over sheet x 40..60, y 10..30, turned a quarter: model (0, 0) at its centre,
  // 10 model units high.
  addViewport(f.db.get(), 5, 50, 20, 20, 20);
  {
    OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(f.db->getPaperSpaceId().openObject());
    for (OdDbBlockTableRecordIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
      if (OdSmartPtr<OdDbViewport> vp = OdDbViewport::cast(it->objectId().openObject(OdDb::kForWrite));
          !vp.isNull() && vp->number() == 5) {
        vp->setViewCenter(OdGePoint2d(0, 0));
        vp->setViewHeight(10);
        vp->setTwistAngle(kQuarterTurn);
      }
  }
  f.db->setTILEMODE(false);
  f.Show(layout);
  struct Case
  {
    const char* where;
    int cvport;
    double sheetX, sheetY;  // the pixel, as a sheet point
    double modelX, modelY;  // the model point it reads as
  };
  const Case cases[] = {
    { "viewport 2, left of its centre", 2, 40, 50, 25, 50 },
    { "viewport 2, up and right", 2, 60, 60, 75, 75 },
    { "viewport 3, beside its centre", 3, 90, 50, 50 + 10 / 0.3, 50 },
    { "viewport 5, turned: model +x lies down the sheet", 5, 50, 18, 1, 0 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    f.db->setCVPORT(OdInt16(c.cvport));
    QTransform toDevice;
    ASSERT_TRUE(f.device->ActiveModelToDevice(toDevice));
    const QPointF model = toDevice.inverted().map(QPointF(f.At(c.sheetX, c.sheetY)));
    EXPECT_NEAR(model.x(), c.modelX, 1e-6);
    EXPECT_NEAR(model.y(), c.modelY, 1e-6);
    EXPECT_EQ(f.device->GetInputSpaceBlock(), f.db->getModelSpaceId());
  }
  for (int cvport : { 1, 4 }) {
    SCOPED_TRACE(cvport == 1 ? "the sheet's own view" : "a viewport that is off");
    f.db->setCVPORT(OdInt16(cvport));
    QTransform toDevice;
    EXPECT_FALSE(f.device->ActiveModelToDevice(toDevice));
    EXPECT_EQ(f.device->GetInputSpaceBlock(), f.db->getPaperSpaceId());
  }

  // A model line from (20, 50) to (30, 50): on the sheet in viewport 2 at x 38..42, y 50.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(20, 50, 0));
  line->setEndPoint(OdGePoint3d(30, 50, 0));
  const OdDbObjectId id =
    OdDbBlockTableRecord::cast(f.db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line);
  EXPECT_GT(f.Drawn(f.Grab(), 40, 50, 1), 0) << "the new model line shows in the viewport";
  const auto picked = [&](const QRectF& box) {
    CFxViewPickSource source(f.device.get());
    std::vector<OdDbObjectId> ids;
    source.QueryIds(box, ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  f.db->setCVPORT(2);
  EXPECT_TRUE(picked(QRectF(24, 49, 2, 2))) << "a box around model (25, 50)";
  EXPECT_FALSE(picked(QRectF(39, 49, 2, 2))) << "the sheet point of the line is no model point of it";
  f.db->setCVPORT(1);
  EXPECT_FALSE(picked(QRectF(24, 49, 2, 2))) << "the sheet's own view picks on the sheet";
}
