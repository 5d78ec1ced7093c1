// The crosshair the views draw through the cursor: its colour, and lines that span CURSORSIZE's
// share of the view's larger side, clipped at the view's edges, or the whole view at 100.
#include "CFxCursor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The extent of the colour's pixels along the row and the column through the point.
struct Spans
{
  int rowFrom = -1, rowTo = -1, columnFrom = -1, columnTo = -1;
};

Spans spansOf(const QImage& image, QPoint at, QRgb colour)
{
  Spans s;
  for (int x = 0; x < image.width(); ++x)
    if ((image.pixel(x, at.y()) & 0xFFFFFF) == colour) {
      s.rowFrom = s.rowFrom < 0 ? x : s.rowFrom;
      s.rowTo = x;
    }
  for (int y = 0; y < image.height(); ++y)
    if ((image.pixel(at.x(), y) & 0xFFFFFF) == colour) {
      s.columnFrom = s.columnFrom < 0 ? y : s.columnFrom;
      s.columnTo = y;
    }
  return s;
}

} // namespace

TEST(CFxCrosshair, ItsLinesSpanTheSizesShareOfTheViewInItsColour)
{
  // A view of 400 by 200 pixels: the larger side is 400.
  struct Case
  {
    int size;
    QPoint at;
    Spans expected;
  } cases[] = {
    { 100, { 100, 50 }, { 0, 399, 0, 199 } },     // edge to edge
    { 10, { 200, 100 }, { 180, 220, 80, 120 } },   // 40 pixels in all, centred
    { 10, { 5, 195 }, { 0, 25, 175, 199 } },       // cut at the view's edges
    { 250, { 200, 100 }, { 0, 399, 0, 199 } },     // more than the view: the whole view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      CFxDrawCrosshair(painter, QPointF(c.at), QRectF(0, 0, 400, 200), { QColor(255, 0, 255), c.size });
    }
    const Spans s = spansOf(image, c.at, 0xFF00FF);
    EXPECT_NEAR(s.rowFrom, c.expected.rowFrom, 1);
    EXPECT_NEAR(s.rowTo, c.expected.rowTo, 1);
    EXPECT_NEAR(s.columnFrom, c.expected.columnFrom, 1);
    EXPECT_NEAR(s.columnTo, c.expected.columnTo, 1);
  }
}

// The selection's cross and the pick box take the crosshair's colour (black on a white sheet
// would otherwise be white on white).
TEST(CFxCrosshair, TheSelectionCursorsTakeTheGivenColour)
{
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    CFxBigCrossCursor cross({ QColor(Qt::black), 100 });
    cross.Update(OdGePoint3d(30, 40, 0));
    cross.Draw(painter, QTransform());
    CFxPickboxCursor pickbox(5, QColor(Qt::blue));
    pickbox.Update(OdGePoint3d(70, 70, 0));
    pickbox.Draw(painter, QTransform());
  }
  EXPECT_EQ(image.pixel(90, 40) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(image.pixel(30, 90) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(image.pixel(75, 70) & 0xFFFFFF, 0x0000FFu);
}
