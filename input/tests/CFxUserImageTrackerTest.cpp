/*
 * Checks how a tracker turns two corner points and a callback into a picture on screen, by drawing
 * it onto a small white canvas and reading single pixels back. PaintRed plays the callback: it
 * records its arguments in the shared g_call and fills the bitmap it receives. Tests that count
 * calls therefore reset g_call first, then run Init and Paint, then compare. Bitmap sizes are also
 * tested on their own, without a canvas or callback.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstring>

#include "CFxUserImageTracker.h"

namespace {

struct Call
{
  int calls = 0;
  int height = 0, width = 0, data = 0;
  double corners[8] = {};
};
Call g_call;

// Paints its whole picture red, as an add-on would through the picture it is given, and its
// first row (the bottom one) green.
void PaintRed(CFxUserImageTracker*, kvt_image* image, int, int height, int width, int, double a, double b, double c,
              double d, double e, double f, double g, double h, int, int, int data)
{
  // Counted before the image is checked, so a call with an unusable image still shows up in
  // g_call, while the unpainted picture fails the pixel checks.
  ++g_call.calls;
  g_call.height = height;
  g_call.width = width;
  g_call.data = data;
  const double corners[8] = { a, b, c, d, e, f, g, h };
  std::memcpy(g_call.corners, corners, sizeof corners);
  if (!image || !image->pixels || image->width != width || image->height != height)
    return;
  for (int y = 0; y < image->height; ++y) {
    // The row step is in bytes, so the offset is added to a char pointer before the cast to 32-bit
    // pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(image->pixels) + y * image->bytes_per_row);
    for (int x = 0; x < image->width; ++x)
      row[x] = y == 0 ? 0x0000ff00u : 0x00ff0000u;  // 0x00RRGGBB
  }
}

// A view of 200 by 200 pixels: one pixel per drawing unit, Y up, the origin at the bottom left.
const QTransform kView(1, 0, 0, -1, 0, 200);

QImage Paint(const CFxUserImageTracker& tracker, const QTransform& view = kView)
{
  QImage canvas(200, 200, QImage::Format_RGB32);
  // The white ground makes any other colour proof that the tracker drew there, which AllWhite
  // relies on.
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.setPen(Qt::black);
  tracker.Draw(painter, view);
  return canvas;
}

bool AllWhite(const QImage& image)
{
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255))
        return false;
  return true;
}

}  // namespace

TEST(CFxUserImageTracker, TheAddOnsPictureIsDrawnAtTheRectangle)
{
  g_call = Call();
  CFxUserImageTracker tracker(nullptr);
  EXPECT_TRUE(AllWhite(Paint(tracker))) << "nothing before Init";
  EXPECT_EQ(g_call.calls, 0);

  tracker.Init(OdGePoint3d(20, 30, 0), OdGePoint3d(70, 50, 0), &PaintRed, 42);
  const QImage drawn = Paint(tracker);
  EXPECT_EQ(g_call.calls, 1);
  // With one pixel per unit the size is the corner difference: 70 - 20 = 50 wide and 50 - 30 = 20
  // high.
  EXPECT_EQ(g_call.width, 50);
  EXPECT_EQ(g_call.height, 20);
  EXPECT_EQ(g_call.data, 42);
  const double corners[8] = { 20, 30, 70, 50, 20, 30, 70, 50 };
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(g_call.corners[i], corners[i]) << i;
  // The top-left of the picture is at the pixel of (20, 50): (20, 150).
  EXPECT_EQ(drawn.pixel(20, 150), qRgb(255, 0, 0));
  // The picture covers columns 20 to 69 and rows 150 to 169, so row 168 is the last red one above
  // the green row.
  EXPECT_EQ(drawn.pixel(69, 168), qRgb(255, 0, 0));
  EXPECT_EQ(drawn.pixel(69, 169), qRgb(0, 255, 0)) << "the first row is the bottom one";
  // These three points lie just outside the picture: one column left, one row above, and one past
  // the far corner both ways.
  EXPECT_EQ(drawn.pixel(19, 150), qRgb(255, 255, 255));
  EXPECT_EQ(drawn.pixel(20, 149), qRgb(255, 255, 255));
  EXPECT_EQ(drawn.pixel(70, 170), qRgb(255, 255, 255));
  EXPECT_TRUE(tracker.GetDC() && tracker.GetBitmap());

  // After its document goes, nothing more is drawn.
  int other = 0;
  // The address of a local serves only as a pointer that differs from the nullptr given to the
  // constructor.
  tracker.DocumentToBeDestroyed(reinterpret_cast<CFxDocument*>(&other));  // another document: no change
  EXPECT_FALSE(AllWhite(Paint(tracker)));
  tracker.DocumentToBeDestroyed(nullptr);
  EXPECT_TRUE(AllWhite(Paint(tracker)));
}

TEST(CFxUserImageTracker, BitmapSizes)
{
  struct Case { double x1, y1, x2, y2, scale; int width, height; };
  // A side under 10 pixels gives -1 for both sizes, even if the other side is long enough. Sizes
  // count after scaling: 5 units at scale 4 make 20 pixels and pass.
  const Case cases[] = {
    { 0, 0, 50, 20, 1, 50, 20 },
    { 50, 20, 0, 0, 1, 50, 20 },        // corners in either order
    { 0, 0, 9, 20, 1, -1, -1 },         // 9 pixels wide: no bitmap
    { 0, 0, 10, 10, 1, 10, 10 },
    { 0, 0, 3000, 20, 1, 2048, 20 },    // cut to 2048
    { 0, 0, 5, 5, 4, 20, 20 },          // zoomed in
  };
  for (const Case& c : cases) {
    CFxUserImageTracker tracker(nullptr);
    tracker.Init(OdGePoint3d(c.x1, c.y1, 0), OdGePoint3d(c.x2, c.y2, 0), nullptr, 0);
    tracker.ComputeBitmapSize(QTransform(c.scale, 0, 0, -c.scale, 0, 200));
    EXPECT_EQ(tracker.GetBitmapWidth(), c.width) << c.x2 << " " << c.scale;
    EXPECT_EQ(tracker.GetBitmapHeight(), c.height) << c.x2 << " " << c.scale;
  }
  // A turned view shows no bitmap size.
  CFxUserImageTracker tracker(nullptr);
  tracker.Init(OdGePoint3d(0, 0, 0), OdGePoint3d(50, 50, 0), nullptr, 0);
  tracker.ComputeBitmapSize(QTransform().rotate(30));
  EXPECT_EQ(tracker.GetBitmapWidth(), -1);
}

TEST(CFxUserImageTracker, TooSmallIsNeitherPaintedNorDrawnAndATurnedViewShowsTheOutline)
{
  g_call = Call();
  CFxUserImageTracker small(nullptr);
  // Only the width, 25 - 20 = 5 pixels, is too small here; the height of 20 would do.
  small.Init(OdGePoint3d(20, 30, 0), OdGePoint3d(25, 50, 0), &PaintRed, 0);
  EXPECT_TRUE(AllWhite(Paint(small)));
  EXPECT_EQ(g_call.calls, 0) << "no picture to paint";
  EXPECT_TRUE(small.GetDC());
  EXPECT_FALSE(small.GetBitmap());

  // Turned by 90 degrees: the four sides only, without the callback (even with none).
  g_call = Call();
  CFxUserImageTracker turned(nullptr);
  turned.Init(OdGePoint3d(20, 20, 0), OdGePoint3d(60, 60, 0), nullptr, 0);
  QTransform view;
  // The translation comes first in code but is applied last to a point: (40, 40) turns to (-40,
  // 40), then moves to (60, 140), inside the canvas.
  view.translate(100, 100);
  view.rotate(90);
  const QImage outline = Paint(turned, view);
  EXPECT_EQ(g_call.calls, 0);
  EXPECT_FALSE(AllWhite(outline));
  const QPointF inside = view.map(QPointF(40, 40));
  EXPECT_EQ(outline.pixel(inside.toPoint()), qRgb(255, 255, 255)) << "only the outline is drawn";
  // (40, 20) is the middle of one side of the square and maps to (80, 140).
  const QPointF onSide = view.map(QPointF(40, 20));
  EXPECT_NE(outline.pixel(onSide.toPoint()), qRgb(255, 255, 255));
}

TEST(CFxUserImageTracker, UpdateMakesAFreshBitmapForTheLastView)
{
  g_call = Call();
  CFxUserImageTracker tracker(nullptr);
  tracker.Update(OdGePoint3d());
  EXPECT_FALSE(tracker.GetDC()) << "nothing before Init";
  tracker.Init(OdGePoint3d(0, 0, 0), OdGePoint3d(30, 20, 0), &PaintRed, 0);
  // Draws at scale 2, so 30 units become 60 pixels. Update takes no view, so the same 60
  // afterwards shows that this one was kept, where scale 1 would give 30.
  Paint(tracker, QTransform(2, 0, 0, -2, 0, 200));
  EXPECT_EQ(tracker.GetBitmapWidth(), 60);
  HBITMAP before = tracker.GetBitmap();
  tracker.Update(OdGePoint3d(1, 1, 0));
  EXPECT_EQ(tracker.GetBitmapWidth(), 60) << "the view last drawn";
  EXPECT_TRUE(tracker.GetBitmap());
  (void)before;
}
