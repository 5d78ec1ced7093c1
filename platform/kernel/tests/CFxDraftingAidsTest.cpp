// The drafting aids: clicked points rounded to the snap lattice (from its base, at its angle,
// rectangular or isometric), kept on the ortho axes through a base point, and the grid left
// out when its points would lie closer than 4 pixels.
#include "CFxDraftingAids.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The defaults give a rectangular lattice through the origin, not turned. The angle is in radians.
CFxDraftingAids::Lattice lattice(double ux, double uy, OdGePoint2d base = OdGePoint2d(0, 0), double angle = 0,
                                 bool iso = false)
{
  CFxDraftingAids::Lattice l;
  l.unitX = ux;
  l.unitY = uy;
  l.base = base;
  l.angle = angle;
  l.isometric = iso;
  return l;
}

// Compares x and y only; a caller that cares about z checks it itself. The tolerance absorbs
// rounding from the turned and isometric cases.
void expectNear(const OdGePoint3d& got, double x, double y, const char* what)
{
  EXPECT_NEAR(got.x, x, 1e-9) << what;
  EXPECT_NEAR(got.y, y, 1e-9) << what;
}

} // namespace

TEST(CFxDraftingAids, SnapRoundsToTheLatticeFromItsBaseAndAtItsAngle)
{
  struct Case
  {
    const char* what;
    CFxDraftingAids::Lattice l;
    OdGePoint3d in;
    // The expected position. From a base: (14, 10) less (3, 4) is (11, 6), which rounds to (10,
    // 10) and goes back to (13, 14). Turned 90 degrees: the spacing of 10 runs along world y and
    // that of 5 along world x, so (4, 12) becomes (5, 10).
    double x, y;
  } cases[] = {
    { "plain", lattice(10, 10), OdGePoint3d(14.9, 25.1, 3), 10, 30 },
    { "negative", lattice(10, 10), OdGePoint3d(-14.9, -15.1, 0), -10, -20 },
    { "unequal spacing", lattice(10, 5), OdGePoint3d(16, 12.4, 0), 20, 10 },
    { "from a base", lattice(10, 10, OdGePoint2d(3, 4)), OdGePoint3d(14, 10, 0), 13, 14 },
    { "turned 90 degrees", lattice(10, 5, OdGePoint2d(0, 0), M_PI / 2), OdGePoint3d(4, 12, 0), 5, 10 },
    { "isometric", lattice(0, 10, OdGePoint2d(0, 0), 0, true), OdGePoint3d(8.0, 5.2, 0), 10 * std::sqrt(3.0) / 2, 5 },
  };
  for (const Case& c : cases) {
    const OdGePoint3d got = CFxDraftingAids::SnapToLattice(c.in, c.l);
    expectNear(got, c.x, c.y, c.what);
    // Snapping works in the plane, so the height must come back exactly; the first case enters
    // with z = 3 to show it.
    EXPECT_EQ(got.z, c.in.z) << c.what;
  }
  // A lattice without usable spacing leaves the point as it is.
  for (double bad : { 0.0, -5.0, double(NAN), double(INFINITY) })
    expectNear(CFxDraftingAids::SnapToLattice(OdGePoint3d(1.5, 2.5, 0), lattice(bad, 10)), 1.5, 2.5, "bad spacing");
}

TEST(CFxDraftingAids, OrthoKeepsThePointOnTheAxisThatFollowsTheCursorMore)
{
  const OdGePoint3d base(10, 10, 0);
  // The cursor is 40 across and 3 up from the base, so x is kept and y falls back to 10. The next
  // call has 2 across and 40 down, so y is kept instead.
  expectNear(CFxDraftingAids::Orthogonal(OdGePoint3d(50, 13, 0), base, lattice(10, 10), 0), 50, 10, "horizontal");
  expectNear(CFxDraftingAids::Orthogonal(OdGePoint3d(12, -30, 0), base, lattice(10, 10), 0), 10, -30, "vertical");
  // Exactly on the axis, not merely close to it.
  const OdGePoint3d h = CFxDraftingAids::Orthogonal(OdGePoint3d(50.123, 13.7, 0), base, lattice(10, 10), 0);
  EXPECT_EQ(h.y, base.y);
  // Isometric planes: left keeps 90 and 150 degrees, top 30 and 150, right 30 and 90.
  const CFxDraftingAids::Lattice iso = lattice(0, 10, OdGePoint2d(0, 0), 0, true);
  // 20 units out along 30 degrees and then raised by 1, about (17.3, 11), so the point is near the
  // axis but not on it. It reaches 20.5 along 30 degrees, 11 along 90 and 9.5 backwards along 150,
  // which is why the choice changes with the plane.
  const OdGePoint3d along30(std::cos(M_PI / 6) * 20, std::sin(M_PI / 6) * 20 + 1, 0);
  const OdGePoint3d onTop = CFxDraftingAids::Orthogonal(along30, OdGePoint3d(0, 0, 0), iso, 1);
  // Compares the direction only, so the length kept along the axis is left open.
  EXPECT_NEAR(std::atan2(onTop.y, onTop.x), M_PI / 6, 1e-9);
  const OdGePoint3d onLeft = CFxDraftingAids::Orthogonal(along30, OdGePoint3d(0, 0, 0), iso, 0);
  EXPECT_NEAR(onLeft.x, 0, 1e-9) << "the left plane has no 30 degree axis: the vertical one wins";
}

TEST(CFxDraftingAids, SnapAndOrthoTogetherKeepTheAxisAndSnapTheDistance)
{
  CFxDraftingAids::Settings s;
  s.snap = true;
  s.ortho = true;
  s.snapLattice = lattice(10, 10);
  const OdGePoint3d base(10, 10, 0);
  // Ortho alone gives (47, 10), as 37 across outweighs 3 up; snapping then moves 47 to 50. The
  // base lies on the lattice, so snapping does not pull the point off the axis.
  expectNear(CFxDraftingAids::Constrain(OdGePoint3d(47, 13, 0), &base, s), 50, 10, "snap and ortho");
  // Without a base point ortho has nothing to hold to.
  expectNear(CFxDraftingAids::Constrain(OdGePoint3d(47, 13, 0), nullptr, s), 50, 10, "snap only");
  s.snap = false;
  // Ortho is still on here, but with a null base it must leave the point unchanged.
  expectNear(CFxDraftingAids::Constrain(OdGePoint3d(47, 13, 0), nullptr, s), 47, 13, "nothing on");
}

TEST(CFxDraftingAids, AGridCloserThanFourPixelsIsTooDense)
{
  // The second argument is pixels per drawing unit: 10 * 0.4 is exactly 4 pixels and still passes,
  // while 10 * 0.39 is 3.9 and does not.
  EXPECT_FALSE(CFxDraftingAids::IsTooDense(lattice(10, 10), 0.4));
  EXPECT_TRUE(CFxDraftingAids::IsTooDense(lattice(10, 10), 0.39));
  EXPECT_TRUE(CFxDraftingAids::IsTooDense(lattice(10, 1), 1.0)) << "the closer spacing counts";
  // A zero spacing counts as too dense at any scale, and so does a scale that is not a number.
  EXPECT_TRUE(CFxDraftingAids::IsTooDense(lattice(0, 10), 100.0));
  EXPECT_TRUE(CFxDraftingAids::IsTooDense(lattice(10, 10), NAN));
}

TEST(CFxDraftingAids, PointsAreVisitedInsideTheAreaAndRefusedBeyondTheLimit)
{
  int count = 0;
  EXPECT_TRUE(CFxDraftingAids::ForEachPoint(lattice(10, 10), OdGePoint2d(-5, -5), OdGePoint2d(25, 15), 1000,
                                            [&](const OdGePoint2d& p) {
                                              EXPECT_EQ(std::fmod(p.x, 10.0), 0.0);
                                              ++count;
                                            }));
  // x takes 0, 10 and 20 between -5 and 25, and y takes 0 and 10 between -5 and 15.
  EXPECT_EQ(count, 3 * 2);
  count = 0;
  // About 1e8 steps each way make some 1e16 points, far over the limit of 1000000. The refusal has
  // to come before the first visit, so the count stays 0.
  EXPECT_FALSE(CFxDraftingAids::ForEachPoint(lattice(1e-6, 1e-6), OdGePoint2d(0, 0), OdGePoint2d(100, 100), 1000000,
                                             [&](const OdGePoint2d&) { ++count; }));
  EXPECT_EQ(count, 0);
}
