// The bitmap device paints a layout, or the part of it a view shows, into an image of its own.
#include "CFxBitmapDeviceImpl.h"
#include "OdDbLine.h"
#include "RenderTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct BitmapDevice : ::testing::Test
{
  void SetUp() override
  {
    CFxVectorizeDevice::rxInit();
    CFxBitmapDeviceImpl::rxInit();
    db = rendertest::newDrawing();
    // A red line along x from 0 to 100 at y 0, and a short vertical one at x 100.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(100, 0, 0));
    line->setColorIndex(1);
    rendertest::addToModelSpace(db, line);
    rendertest::addLine(db, 100, -10, 100, 10);
  }
  void TearDown() override
  {
    db.release();
    CFxBitmapDeviceImpl::rxUninit();
    CFxVectorizeDevice::rxUninit();
  }
  static int redColumns(const QImage& image)
  {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
          ++columns;
          break;
        }
      }
    return columns;
  }
  OdDbDatabasePtr db;
};

TEST_F(BitmapDevice, PaintsTheLayoutOnWhitePaperAtTheSizeGiven)
{
  CFxVectorizeDevicePtr device = CFxBitmapDeviceImpl::createObject();
  device->SetSize(QSize(200, 100));
  device->SetLayout(db);
  ASSERT_TRUE(device->Update());
  const QImage image = device->Image();
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  // The line spans the picture's width less the margin.
  EXPECT_GT(redColumns(image), 180);
}

TEST_F(BitmapDevice, AViewShowsItsPartOfTheLayoutOnly)
{
  CFxVectorizeDevicePtr device = CFxBitmapDeviceImpl::createObject();
  device->SetSize(QSize(200, 100));
  device->SetLayout(db);
  // The left half of the line fills the picture's width.
  device->SetView(QRectF(0, -12.5, 50, 25));
  ASSERT_TRUE(device->Update());
  EXPECT_GT(redColumns(device->Image()), 195);
  // Above the line nothing of it shows.
  device->SetView(QRectF(0, 50, 100, 50));
  ASSERT_TRUE(device->Update());
  EXPECT_EQ(redColumns(device->Image()), 0);
}

TEST_F(BitmapDevice, NoDrawingOrNoPaintableSizeGivesNoPicture)
{
  struct Case { QSize size; bool drawing; };
  const Case cases[] = { { QSize(200, 100), false }, { QSize(0, 100), true }, { QSize(200, -1), true },
                         { QSize(CFxBitmapDeviceImpl::kMaxSide + 1, 10), true } };
  for (const Case& c : cases) {
    CFxVectorizeDevicePtr device = CFxBitmapDeviceImpl::createObject();
    device->SetSize(QSize(20, 10));
    device->SetLayout(db);
    ASSERT_TRUE(device->Update());
    device->SetSize(c.size);
    device->SetLayout(c.drawing ? db.get() : nullptr);
    EXPECT_FALSE(device->Update()) << c.size.width() << "x" << c.size.height();
    EXPECT_TRUE(device->Image().isNull());
  }
}

} // namespace
