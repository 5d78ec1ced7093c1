// What shows of clipped block references: curves cut where they cross a boundary, areas cut
// to it, inverted boundaries and nested ones together.
#include <gtest/gtest.h>

#include "CFxBlockClipRegion.h"

#include <vector>

namespace {

std::vector<QPointF> square(double x0, double y0, double x1, double y1)
{
  return { QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1) };
}

std::vector<std::vector<QPointF>> clipped(const CFxBlockClipRegion& region, const std::vector<QPointF>& line,
                                          bool closed = false)
{
  std::vector<std::vector<QPointF>> pieces;
  region.ClipPolyline(line.data(), line.size(), closed, pieces);
  return pieces;
}

} // namespace

TEST(CFxBlockClipRegion, CurvesAreCutWhereTheyCrossABoundary)
{
  struct Case
  {
    const char* what;
    bool inverted;
    std::vector<QPointF> line;
    bool closed;
    std::vector<std::vector<QPointF>> pieces;
  };
  const Case cases[] = {
    { "across", false, { QPointF(0, 5), QPointF(20, 5) }, false, { { QPointF(2, 5), QPointF(8, 5) } } },
    { "across, inverted", true, { QPointF(0, 5), QPointF(20, 5) }, false,
      { { QPointF(0, 5), QPointF(2, 5) }, { QPointF(8, 5), QPointF(20, 5) } } },
    { "wholly inside keeps its vertices", false, { QPointF(3, 3), QPointF(5, 4), QPointF(7, 3) }, false,
      { { QPointF(3, 3), QPointF(5, 4), QPointF(7, 3) } } },
    { "wholly outside", false, { QPointF(-5, -5), QPointF(-1, 20) }, false, {} },
    { "along a side shows", false, { QPointF(2, 2), QPointF(8, 2) }, false, { { QPointF(2, 2), QPointF(8, 2) } } },
    // A closed curve that starts inside is one piece from its exit round to its start and on.
    { "closed, starting inside", false, { QPointF(5, 5), QPointF(12, 5), QPointF(12, 7), QPointF(5, 7) }, true,
      { { QPointF(8, 7), QPointF(5, 7), QPointF(5, 5), QPointF(8, 5) } } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFxBlockClipRegion region;
    region.Push(square(2, 2, 8, 8), c.inverted);
    const auto pieces = clipped(region, c.line, c.closed);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_EQ(pieces[i].size(), c.pieces[i].size()) << "piece " << i;
      for (std::size_t k = 0; k < pieces[i].size(); ++k) {
        EXPECT_NEAR(pieces[i][k].x(), c.pieces[i][k].x(), 1e-12) << "piece " << i << " point " << k;
        EXPECT_NEAR(pieces[i][k].y(), c.pieces[i][k].y(), 1e-12) << "piece " << i << " point " << k;
      }
    }
  }
}

TEST(CFxBlockClipRegion, NestedBoundariesAllCountAndAreasAreCut)
{
  CFxBlockClipRegion region;
  EXPECT_TRUE(region.IsEmpty());
  region.Push(square(0, 0, 10, 10), false);
  region.Push(square(4, 4, 6, 6), true);   // a nested reference's inverted clip
  EXPECT_TRUE(region.Shows(QPointF(1, 1)));
  EXPECT_FALSE(region.Shows(QPointF(5, 5)));
  EXPECT_FALSE(region.Shows(QPointF(11, 5)));
  EXPECT_TRUE(region.IsBounded());
  EXPECT_EQ(region.Bounds(), QRectF(0, 0, 10, 10));
  // A text's box shows whole only when no boundary crosses it.
  EXPECT_TRUE(region.ShowsWhole(square(1, 1, 3, 2)));
  EXPECT_FALSE(region.ShowsWhole(square(1, 1, 5, 5)));   // crosses the hole's side
  EXPECT_FALSE(region.ShowsWhole(square(3, 3, 7, 7)));   // corners show, the hole lies within

  QPainterPath area;
  area.addRect(QRectF(-5, -5, 20, 20));
  const QPainterPath shown = region.ClipArea(area);
  EXPECT_NEAR(shown.boundingRect().width(), 10, 1e-9);
  EXPECT_TRUE(shown.contains(QPointF(1, 1)));
  EXPECT_FALSE(shown.contains(QPointF(5, 5)));

  region.Pop();
  EXPECT_TRUE(region.Shows(QPointF(5, 5)));
  region.Pop();
  EXPECT_TRUE(region.IsEmpty());
  // A boundary that makes no polygon hides everything, inverted nothing.
  region.Push({ QPointF(0, 0), QPointF(qQNaN(), 1) }, false);
  EXPECT_FALSE(region.Shows(QPointF(0, 0)));
  region.Pop();
  region.Push({ QPointF(0, 0) }, true);
  EXPECT_TRUE(region.Shows(QPointF(0, 0)));
}

namespace {

// The square (x0, y0)-(x1, y1) with each side cut into perSide pieces: the same polygon as its
// four corners, of many more vertices.
std::vector<QPointF> denseSquare(double x0, double y0, double x1, double y1, std::size_t perSide)
{
  const std::vector<QPointF> corners = square(x0, y0, x1, y1);
  std::vector<QPointF> out;
  for (std::size_t s = 0; s < 4; ++s)
    for (std::size_t k = 0; k < perSide; ++k)
      out.push_back(corners[s] + (corners[(s + 1) % 4] - corners[s]) * (double(k) / double(perSide)));
  return out;
}

} // namespace

// A boundary of a hundred thousand points cuts as its four corners do, testing the few sides
// near each segment rather than all of them; inverted and nested with a small one as well.
TEST(CFxBlockClipRegion, ALargeBoundaryCutsAsASmallOneAtTheCostOfTheSidesNearTheSegment)
{
  const std::size_t perSide = 25000;
  std::vector<std::vector<QPointF>> lines;
  for (int i = 0; i < 200; ++i) {
    const double y = -1.0 + 12.0 * i / 199.0;
    lines.push_back({ QPointF(-3 + 0.01 * i, y), QPointF(13, y + 0.5) });
  }
  lines.push_back({ QPointF(2, 5), QPointF(8, 5) });    // ends on the sides
  lines.push_back({ QPointF(2, 2), QPointF(2, 8) });    // along a side
  for (const bool inverted : { false, true }) {
    SCOPED_TRACE(inverted ? "inverted" : "normal");
    CFxBlockClipRegion small, large;
    small.Push(square(2, 2, 8, 8), inverted);
    large.Push(denseSquare(2, 2, 8, 8, perSide), inverted);
    small.Push(square(4, 4, 5, 5), !inverted);   // a nested reference's clip
    large.Push(denseSquare(4, 4, 5, 5, perSide), !inverted);
    const std::size_t before = large.SideTests();
    for (const auto& line : lines) {
      const auto want = clipped(small, line), got = clipped(large, line);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << "piece " << i;
        for (std::size_t k = 0; k < got[i].size(); ++k) {
          EXPECT_NEAR(got[i][k].x(), want[i][k].x(), 1e-9);
          EXPECT_NEAR(got[i][k].y(), want[i][k].y(), 1e-9);
        }
      }
    }
    // Each segment meets a few sides of each boundary where it crosses and where its pieces'
    // middles look along their rays: nothing near the 200,000 sides each.
    EXPECT_LT(large.SideTests() - before, lines.size() * 2000);
    for (const QPointF& p : { QPointF(3, 3), QPointF(4.5, 4.5), QPointF(2, 3), QPointF(9, 3), QPointF(4, 4.5) })
      EXPECT_EQ(large.Shows(p), small.Shows(p)) << p.x() << "," << p.y();
    for (const auto& text : { square(2.5, 2.5, 3, 3), square(3, 3, 6, 6), square(1, 1, 9, 9), square(4.2, 4.2, 4.4, 4.4) })
      EXPECT_EQ(large.ShowsWhole(text), small.ShowsWhole(text));
    QPainterPath away, across;
    away.addRect(QRectF(2.5, 2.5, 1, 1));
    across.addRect(QRectF(0, 3, 20, 1));
    for (const QPainterPath& area : { away, across }) {
      const QRectF want = small.ClipArea(area).boundingRect(), got = large.ClipArea(area).boundingRect();
      EXPECT_NEAR(got.left(), want.left(), 1e-9);
      EXPECT_NEAR(got.right(), want.right(), 1e-9);
      EXPECT_NEAR(got.top(), want.top(), 1e-9);
      EXPECT_NEAR(got.bottom(), want.bottom(), 1e-9);
    }
  }
}

// The copies of an array of clipped references share the first copy's boundary, moved.
TEST(CFxBlockClipRegion, AMovedBoundaryCutsWhereItWasMoved)
{
  for (const std::size_t perSide : { std::size_t(1), std::size_t(1000) }) {
    SCOPED_TRACE(perSide);
    CFxBlockClipRegion region;
    region.Push(denseSquare(0, 0, 10, 10, perSide), false);
    const CFxBlockClipRegion::Boundary first = region.Last();
    region.Pop();
    region.Push(first, QPointF(100, 0), false);
    EXPECT_TRUE(region.Shows(QPointF(105, 5)));
    EXPECT_FALSE(region.Shows(QPointF(5, 5)));
    EXPECT_EQ(region.Bounds(), QRectF(100, 0, 10, 10));
    const auto pieces = clipped(region, { QPointF(90, 5), QPointF(120, 5) });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].front().x(), 100, 1e-9);
    EXPECT_NEAR(pieces[0].back().x(), 110, 1e-9);
    EXPECT_TRUE(region.ShowsWhole(square(101, 1, 102, 2)));
    EXPECT_FALSE(region.ShowsWhole(square(1, 1, 2, 2)));
  }
}
