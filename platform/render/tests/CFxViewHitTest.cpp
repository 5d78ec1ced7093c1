// Which view of the display a click lands in: on a sheet the viewport onto the drawing under the
// cursor (the one drawn last where two overlap, never one that is off), else the sheet's own
// view; in model space its one view. The active view is the one CVPORT numbers.
#include "ViewFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbViewport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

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
