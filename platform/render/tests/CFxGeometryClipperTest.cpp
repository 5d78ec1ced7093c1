// The geometry clipper cuts polylines and areas to a boundary, or to what lies outside it.
#include "CFxGeometryClipperImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Points = CFxGeometryClipper::Points;

struct GeometryClipper : ::testing::Test
{
  void SetUp() override
  {
    // The base class is registered before the implementation, and TearDown unregisters them in the
    // reverse order, so the implementation's class is never registered without its base.
    CFxGeometryClipper::rxInit();
    CFxGeometryClipperImpl::rxInit();
  }
  void TearDown() override
  {
    CFxGeometryClipperImpl::rxUninit();
    CFxGeometryClipper::rxUninit();
  }
};

// Both outlines run counterclockwise and leave out the closing point. The square's area is 100,
// which the area checks below build on.
const Points kSquare = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
// A U open at the top: the gap between x 4 and 6 reaches down to y 4.
const Points kU = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 6, 10 }, { 6, 4 }, { 4, 4 }, { 4, 10 }, { 0, 10 } };

// Renders the pieces for failure messages only. std::to_string prints six decimals, so a mismatch
// smaller than that can fail the comparison and still look equal here.
std::string text(const std::vector<Points>& pieces)
{
  std::string s;
  for (const Points& piece : pieces) {
    s += "[";
    for (const OdGePoint2d& p : piece)
      s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    s += "]";
  }
  return s;
}

// Order counts: the same pieces listed in another order, or a piece run backwards, compare as
// different. The size checks come first so that the indexing into b stays in range.
bool same(const std::vector<Points>& a, const std::vector<Points>& b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size())
      return false;
    for (size_t j = 0; j < a[i].size(); ++j)
      if (std::abs(a[i][j].x - b[i][j].x) > 1e-9 || std::abs(a[i][j].y - b[i][j].y) > 1e-9)
        return false;
  }
  return true;
}

// The signed area of a closed outline (positive counterclockwise).
double area(const Points& ring)
{
  // The shoelace sum has no wrap-around edge, so the ring must repeat its first point at the end.
  // For the closed square from (5,5) to (10,10) the terms are -25, 50, 50 and -25, giving 25;
  // without the last edge it would be 37.5. Writing i + 1 < size keeps an empty ring from
  // underflowing, and it yields 0.
  double twice = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return twice / 2;
}

TEST_F(GeometryClipper, PolylinesKeepThePiecesOnTheBoundarysSide)
{
  struct Case
  {
    const char* what;
    Points boundary;
    bool inverted;
    Points polyline;
    std::vector<Points> pieces;
  };
  // Expected pieces are listed in the order the polyline meets them, with new end points where it
  // crosses the boundary. In the corner case the line enters at (0,2), keeps its own vertex (5,2)
  // and leaves at (5,10).
  const Case cases[] = {
    { "inside", kSquare, false, { { 2, 2 }, { 8, 8 } }, { { { 2, 2 }, { 8, 8 } } } },
    { "across", kSquare, false, { { -5, 5 }, { 15, 5 } }, { { { 0, 5 }, { 10, 5 } } } },
    { "across, outside kept", kSquare, true, { { -5, 5 }, { 15, 5 } },
      { { { -5, 5 }, { 0, 5 } }, { { 10, 5 }, { 15, 5 } } } },
    { "outside", kSquare, false, { { -5, -5 }, { -1, 20 } }, {} },
    { "outside, outside kept", kSquare, true, { { -5, -5 }, { -1, 20 } }, { { { -5, -5 }, { -1, 20 } } } },
    { "a corner kept", kSquare, false, { { -5, 2 }, { 5, 2 }, { 5, 15 } }, { { { 0, 2 }, { 5, 2 }, { 5, 10 } } } },
    { "through both arms of a U", kU, false, { { -1, 8 }, { 11, 8 } }, { { { 0, 8 }, { 4, 8 } }, { { 6, 8 }, { 10, 8 } } } },
    { "a boundary given clockwise and closed", { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 }, { 0, 0 } }, false,
      { { 5, -5 }, { 5, 15 } }, { { { 5, 0 }, { 5, 10 } } } },
    { "a single point", kSquare, false, { { 5, 5 } }, {} },
  };
  for (const Case& c : cases) {
    // A new clipper for each case keeps one case's boundary from reaching the next.
    CFxGeometryClipperPtr clipper = CFxGeometryClipperImpl::createObject();
    ASSERT_TRUE(clipper->SetBoundary(c.boundary, c.inverted)) << c.what;
    const std::vector<Points> pieces = clipper->ClipPolyline(c.polyline);
    EXPECT_TRUE(same(pieces, c.pieces)) << c.what << ": " << text(pieces);
  }
}

TEST_F(GeometryClipper, AreasKeepWhatTheyShareWithTheBoundaryOrWhatLiesOutsideIt)
{
  CFxGeometryClipperPtr clipper = CFxGeometryClipperImpl::createObject();
  const Points overlapping = { { 5, 5 }, { 15, 5 }, { 15, 15 }, { 5, 15 } };
  ASSERT_TRUE(clipper->SetBoundary(kSquare));
  std::vector<CFxGeometryClipper::Area> areas = clipper->ClipArea(overlapping);
  ASSERT_EQ(areas.size(), 1u);
  // The squares share x 5 to 10 and y 5 to 10, so 5 * 5 = 25.
  EXPECT_NEAR(area(areas[0].outer), 25, 1e-9);
  EXPECT_TRUE(areas[0].holes.empty());

  ASSERT_TRUE(clipper->SetBoundary(kSquare, true));
  areas = clipper->ClipArea(overlapping);
  ASSERT_EQ(areas.size(), 1u);
  // What remains is the L-shaped rest, 100 - 25 = 75, still in one piece.
  EXPECT_NEAR(area(areas[0].outer), 75, 1e-9);

  // A boundary within the area, inverted, leaves a hole, turned the other way.
  ASSERT_TRUE(clipper->SetBoundary({ { 4, 4 }, { 6, 4 }, { 6, 6 }, { 4, 6 } }, true));
  areas = clipper->ClipArea(kSquare);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_NEAR(area(areas[0].outer), 100, 1e-9);
  ASSERT_EQ(areas[0].holes.size(), 1u);
  // The hole is 2 by 2, and its clockwise turn makes the signed area -4. The outer ring keeps the
  // full 100, since holes are not subtracted from it.
  EXPECT_NEAR(area(areas[0].holes[0]), -4, 1e-9);

  // The U cuts a bar across its gap in two.
  ASSERT_TRUE(clipper->SetBoundary(kU));
  areas = clipper->ClipArea({ { -1, 6 }, { 11, 6 }, { 11, 8 }, { -1, 8 } });
  ASSERT_EQ(areas.size(), 2u);
  // Each arm is 4 wide and the bar 2 high, so 2 * 4 * 2 = 16. Summing makes the check independent
  // of which arm comes first.
  EXPECT_NEAR(area(areas[0].outer) + area(areas[1].outer), 16, 1e-9);
}

TEST_F(GeometryClipper, BoundariesThatEncloseNothingAreRefused)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Points refused[] = {
    { { 0, 0 }, { 10, 0 } },
    { { 0, 0 }, { 10, 0 }, { 20, 0 } },                   // on a line
    { { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } },       // crosses itself
    { { 0, 0 }, { 10, 0 }, { nan, 10 } },
  };
  for (const Points& boundary : refused) {
    CFxGeometryClipperPtr clipper = CFxGeometryClipperImpl::createObject();
    // A valid boundary goes in first, so the checks below show that a refused one also drops its
    // predecessor.
    ASSERT_TRUE(clipper->SetBoundary(kSquare));
    EXPECT_FALSE(clipper->SetBoundary(boundary)) << boundary.size();
    // Without a boundary everything is kept.
    EXPECT_FALSE(clipper->HasBoundary());
    EXPECT_EQ(clipper->ClipPolyline({ { -5, 5 }, { 15, 5 } }).size(), 1u);
    // Starting at -5 proves the line uncut; the square would have moved the start to 0.
    EXPECT_EQ(clipper->ClipPolyline({ { -5, 5 }, { 15, 5 } })[0][0].x, -5);
    // An outline the boundary would refuse is no area.
    EXPECT_TRUE(clipper->ClipArea(boundary).empty());
  }
}

} // namespace
