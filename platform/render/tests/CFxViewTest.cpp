#include "CFxView.h"
#include "CFxAffineInverse.h"

#include "OdError.h"
#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
OdGePoint3d map(const OdGeMatrix3d& m, double x, double y, double z) { return m * OdGePoint3d(x, y, z); }
} // namespace

TEST(CFxViewTest, WorldToEyePutsTheTargetAtTheOriginAndTheUpVectorUp)
{
  OdStaticRxObject<CFxView> view;
  // Looking down on (10, 20) with "up" pointing along world -x: the drawing is turned.
  view.setView(OdGePoint3d(10, 20, 5), OdGePoint3d(10, 20, 0), OdGeVector3d(-1, 0, 0), 40, 30);
  const OdGeMatrix3d m = view.viewingMatrix();
  const OdGePoint3d t = map(m, 10, 20, 0);
  EXPECT_NEAR(t.x, 0, 1e-12);
  EXPECT_NEAR(t.y, 0, 1e-12);
  EXPECT_NEAR(t.z, 0, 1e-12);
  const OdGePoint3d up = map(m, 9, 20, 0);   // one unit along the up vector
  EXPECT_NEAR(up.x, 0, 1e-12);
  EXPECT_NEAR(up.y, 1, 1e-12);
  const OdGePoint3d right = map(m, 10, 21, 0);   // world +y is to the right then
  EXPECT_NEAR(right.x, 1, 1e-12);
  EXPECT_NEAR(right.y, 0, 1e-12);
  const OdGePoint3d towardsEye = map(m, 10, 20, 1);
  EXPECT_NEAR(towardsEye.z, 1, 1e-12);
  // The inverse takes eye points back (as panning by scroll bar does).
  const OdGePoint3d back = m.inverse() * OdGePoint3d(0, 1, 0);
  EXPECT_NEAR(back.x, 9, 1e-12);
  EXPECT_NEAR(back.y, 20, 1e-12);
}

TEST(CFxViewTest, SetViewRefusesACameraThatCannotBeAndKeepsTheOldOne)
{
  OdStaticRxObject<CFxView> view;
  view.setView(OdGePoint3d(0, 0, 1), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    OdGePoint3d position, target;
    OdGeVector3d up;
    double w, h;
  } cases[] = {
    { { 1, 1, 1 }, { 1, 1, 1 }, { 0, 1, 0 }, 10, 10 },   // position on the target
    { { 0, 0, 1 }, { 0, 0, 0 }, { 0, 0, 0 }, 10, 10 },   // no up vector
    { { 0, 0, 1 }, { 0, 0, 0 }, { 0, 0, 3 }, 10, 10 },   // up along the direction of view
    { { 0, 0, 1 }, { 0, 0, 0 }, { 0, 1, 0 }, 0, 10 },    // no field
    { { 0, 0, 1 }, { 0, 0, 0 }, { 0, 1, 0 }, 10, -1 },
    { { 0, 0, 1 }, { 0, 0, 0 }, { 0, 1, 0 }, inf, 10 },
  };
  for (const Case& c : cases)
  {
    EXPECT_THROW(view.setView(c.position, c.target, c.up, c.w, c.h), OdError);
    EXPECT_EQ(view.fieldWidth(), 10);
    EXPECT_EQ(view.target(), OdGePoint3d(0, 0, 0));
  }
  EXPECT_THROW(view.zoom(0), OdError);
  EXPECT_THROW(view.zoom(-2), OdError);
  EXPECT_EQ(view.fieldHeight(), 10);
}

TEST(CFxViewTest, ZoomExtentsFitsTheBoxIntoTheDeviceKeepingItsProportions)
{
  OdStaticRxObject<CFxView> view;
  view.SetDeviceSize(QSize(400, 200));
  view.zoomExtents(OdGePoint3d(-10, 0, 0), OdGePoint3d(10, 40, 0));
  // 20 x 40 into 2:1: the height decides, 40 high and 80 wide, centred on (0, 20).
  EXPECT_DOUBLE_EQ(view.fieldHeight(), 40);
  EXPECT_DOUBLE_EQ(view.fieldWidth(), 80);
  EXPECT_DOUBLE_EQ(view.target().x, 0);
  EXPECT_DOUBLE_EQ(view.target().y, 20);
  EXPECT_DOUBLE_EQ(view.Scale(), 5);
  const QTransform t = view.WorldToDevice();
  EXPECT_EQ(t.map(QPointF(0, 20)), QPointF(200, 100));
  EXPECT_EQ(t.map(QPointF(-10, 0)), QPointF(150, 200));   // y grows downwards on the device
  EXPECT_EQ(t.map(QPointF(10, 40)), QPointF(250, 0));
  // The view reports the extents of what it draws in eye coordinates.
  view.SetExtentsSource([] { return OdGeExtents3d(OdGePoint3d(-10, 0, 0), OdGePoint3d(10, 40, 0)); });
  OdGeBoundBlock3d eye;
  ASSERT_TRUE(view.viewExtents(eye));
  EXPECT_NEAR(eye.minPoint().x, -10, 1e-12);
  EXPECT_NEAR(eye.minPoint().y, -20, 1e-12);
  EXPECT_NEAR(eye.maxPoint().y, 20, 1e-12);
}

// A view of a drawing that reaches far (its target at 1e300 or 1e20, as ZOOM Extents leaves it)
// zooms to a small box where that box is.
TEST(CFxViewTest, ZoomExtentsFromAFarViewLandsOnTheBox)
{
  for (const double far : { 1e20, 5e299, -3e300 }) {
    OdStaticRxObject<CFxView> view;
    view.SetDeviceSize(QSize(200, 200));
    view.setView(OdGePoint3d(far, far, 1), OdGePoint3d(far, far, 0), OdGeVector3d(0, 1, 0), std::fabs(far) * 2,
                 std::fabs(far) * 2);
    view.zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 100, 0));
    EXPECT_NEAR(view.target().x, 50, 1e-9) << far;
    EXPECT_NEAR(view.target().y, 50, 1e-9) << far;
    EXPECT_DOUBLE_EQ(view.fieldHeight(), 100) << far;
    const QPointF corner = view.WorldToDevice().map(QPointF(0, 100));
    EXPECT_NEAR(corner.x(), 0, 1e-9) << far;
    EXPECT_NEAR(corner.y(), 0, 1e-9) << far;
  }
}

TEST(CFxViewTest, WheelZoomKeepsThePointUnderTheCursorAndPanFollowsTheMouse)
{
  OdStaticRxObject<CFxView> view;
  view.SetDeviceSize(QSize(200, 100));
  view.zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(200, 100, 0));
  const QPointF cursor(30, 70);
  const QPointF world = view.DeviceToWorld().map(cursor);
  view.ZoomAt(2.0, cursor);
  EXPECT_DOUBLE_EQ(view.Scale(), 2.0);
  const QPointF after = view.WorldToDevice().map(world);
  EXPECT_NEAR(after.x(), cursor.x(), 1e-9);
  EXPECT_NEAR(after.y(), cursor.y(), 1e-9);
  view.PanByPixels(QPointF(10, -4));
  const QPointF moved = view.WorldToDevice().map(world);
  EXPECT_NEAR(moved.x(), cursor.x() + 10, 1e-9);
  EXPECT_NEAR(moved.y(), cursor.y() - 4, 1e-9);
}

// The cursor's world point is read back at every size of view: a drawing of extents 1e12 or
// 1e300 (a scale far below a millionth of a pixel a unit) and a tiny one, level or turned,
// give the corners of what is shown, never the pixel's own coordinates.
TEST(CFxViewTest, DeviceToWorldReadsTheCursorAtHugeAndTinyScales)
{
  struct Case { double centreX, centreY, size; OdGeVector3d up; };
  const Case cases[] = {
    { 50, 30, 100, OdGeVector3d(0, 1, 0) },       { 1e12, -3e12, 4e12, OdGeVector3d(0, 1, 0) },
    { 0, 0, 2e300, OdGeVector3d(0, 1, 0) },       { 1e-9, 2e-9, 1e-8, OdGeVector3d(0, 1, 0) },
    { -5e9, 7e9, 1e10, OdGeVector3d(-1, 0, 0) },
  };
  for (const Case& c : cases) {
    OdStaticRxObject<CFxView> view;
    view.SetDeviceSize(QSize(200, 100));
    view.setView(OdGePoint3d(c.centreX, c.centreY, 1), OdGePoint3d(c.centreX, c.centreY, 0), c.up, c.size * 2, c.size);
    const QTransform toWorld = view.DeviceToWorld();
    const QPointF centre = toWorld.map(QPointF(100, 50));
    EXPECT_NEAR(centre.x(), c.centreX, c.size * 1e-9) << c.size;
    EXPECT_NEAR(centre.y(), c.centreY, c.size * 1e-9) << c.size;
    // Every device point comes back where the forward mapping puts it.
    for (const QPointF pixel : { QPointF(0, 0), QPointF(200, 100), QPointF(37, 81) }) {
      const QPointF back = view.WorldToDevice().map(toWorld.map(pixel));
      EXPECT_NEAR(back.x(), pixel.x(), 1e-6) << c.size;
      EXPECT_NEAR(back.y(), pixel.y(), 1e-6) << c.size;
    }
    // The top-left corner is half the shown height above the centre (along the up vector).
    const QPointF corner = toWorld.map(QPointF(0, 0));
    const double upward = (corner.x() - c.centreX) * c.up.x + (corner.y() - c.centreY) * c.up.y;
    EXPECT_NEAR(upward, c.size / 2, c.size * 1e-9) << c.size;
  }
}

// The painter and the grid find what a device area shows through the inverse of the view's
// mapping: at a scale of 1e-11 or 1e-300 pixels a unit it is the drawing's area, not the pixels'.
TEST(CFxViewTest, TheInverseOfAViewMappingHoldsAtEveryScale)
{
  // A turned view is taken at the scales whose entries QTransform still tells from zero (it
  // drops a rotation's entries below 1e-12 when it maps).
  for (const double s : { 1.0, 2.5e-11, 1e-300, 1e12 })
    for (const double turn : { 0.0, 0.7 }) {
      if (turn != 0 && (s < 1e-11 || s > 1e11))
        continue;
      const QTransform toDevice(s * std::cos(turn), -s * std::sin(turn), s * std::sin(turn), s * std::cos(turn), 100, 50);
      const QTransform toWorld = CFxAffineInverse(toDevice);
      for (const QPointF pixel : { QPointF(0, 0), QPointF(200, 100), QPointF(-3, 77) }) {
        const QPointF back = toDevice.map(toWorld.map(pixel));
        EXPECT_NEAR(back.x(), pixel.x(), 1e-6) << s << " " << turn;
        EXPECT_NEAR(back.y(), pixel.y(), 1e-6) << s << " " << turn;
      }
      const QRectF area = toWorld.mapRect(QRectF(0, 0, 200, 100));
      EXPECT_NEAR(area.width() * s, turn == 0 ? 200 : 200 * std::cos(turn) + 100 * std::sin(turn), 1e-6) << s;
    }
  // A mapping without an inverse is QTransform's case.
  EXPECT_EQ(CFxAffineInverse(QTransform(0, 0, 0, 0, 1, 1)), QTransform(0, 0, 0, 0, 1, 1).inverted());
}

TEST(CFxViewTest, ANewDeviceSizeKeepsTheHeightShown)
{
  OdStaticRxObject<CFxView> view;
  view.SetDeviceSize(QSize(100, 100));
  view.zoomExtents(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0));
  const unsigned long long before = view.Revision();
  view.SetDeviceSize(QSize(300, 100));
  EXPECT_DOUBLE_EQ(view.fieldHeight(), 10);
  EXPECT_DOUBLE_EQ(view.fieldWidth(), 30);
  EXPECT_GT(view.Revision(), before);
  view.SetDeviceSize(QSize(0, -5));   // a collapsed widget
  EXPECT_EQ(view.DeviceSize(), QSize(1, 1));
  EXPECT_TRUE(std::isfinite(view.Scale()));
}
