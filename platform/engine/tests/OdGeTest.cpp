/*
 * Checks the geometry classes: comparison within a tolerance, matrices, plane coordinate systems,
 * extents, arc spans and the cubic curves drawn through fit points. The simpler tests use small
 * cases that can be worked out by hand, while the arc span and curve tests run tables of cases
 * that include infinite, NaN and huge input. Computed results are compared within a tolerance
 * because of rounding. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>
#include "OdError.h"
#include "OdGeArcSpan.h"
#include "OdGeExtents3d.h"
#include "OdGeNurbs.h"
#include "OdGePlane.h"

#include <cmath>
#include <limits>

TEST(OdGeTest, ToleranceDecidesEquality)
{
  // Together these place the default tolerance for 3d points between 1e-12 and 1e-6: the smaller
  // gap passes, the larger fails and is accepted only with an explicit 1e-5.
  EXPECT_TRUE(OdGePoint3d(1, 2, 3).isEqualTo(OdGePoint3d(1, 2, 3 + 1e-12)));
  EXPECT_FALSE(OdGePoint3d(1, 2, 3).isEqualTo(OdGePoint3d(1, 2, 3 + 1e-6)));
  EXPECT_TRUE(OdGePoint3d(1, 2, 3).isEqualTo(OdGePoint3d(1, 2, 3 + 1e-6), OdGeTol(1e-5)));
  EXPECT_TRUE(OdGePoint2d(0, 0).isEqualTo(OdGePoint2d(1e-11, 0)));
  EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(OdGeVector3d::kYAxis), OdaPI2, 1e-12);
  // With z as the reference vector the angle is counted counterclockwise about it, so from y to x
  // is three quarters of a turn and not one.
  EXPECT_NEAR(OdGeVector3d::kYAxis.angleTo(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis), 3 * OdaPI2, 1e-12);
}

TEST(OdGeTest, MatricesTransformAndInvert)
{
  // A quarter turn about the z direction through (1, 1, 0). The point (2, 1, 0) lies one unit
  // along x from that centre and ends one unit along y from it, at (1, 2, 0).
  const OdGeMatrix3d rot = OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis, OdGePoint3d(1, 1, 0));
  EXPECT_TRUE((rot * OdGePoint3d(2, 1, 0)).isEqualTo(OdGePoint3d(1, 2, 0)));
  // The right-hand factor acts first: (1, 1, 1) is scaled to (2, 2, 2) and then moved to (7, 2,
  // 2). The other order would give (12, 2, 2).
  const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)) * OdGeMatrix3d::scaling(2.0);
  EXPECT_TRUE((m * OdGePoint3d(1, 1, 1)).isEqualTo(OdGePoint3d(7, 2, 2)));
  EXPECT_TRUE((m * m.inverse()).isIdentity());
  OdGeMatrix3d zero;
  // Clearing the diagonal of a new matrix, which starts as the identity, flattens all three axes,
  // so no inverse exists.
  zero.entry[0][0] = zero.entry[1][1] = zero.entry[2][2] = 0.0;
  EXPECT_TRUE(zero.isSingular());
  EXPECT_THROW(zero.inverse(), OdError);
}

TEST(OdGeTest, PlaneToWorldFollowsTheArbitraryAxisRule)
{
  // For the world z normal the plane system is the world system.
  EXPECT_TRUE(OdGeMatrix3d::planeToWorld(OdGeVector3d::kZAxis).isIdentity());
  const OdGeVector3d n(0, -1, 0);
  const OdGeMatrix3d p2w = OdGeMatrix3d::planeToWorld(n);
  EXPECT_TRUE((p2w * OdGeVector3d::kZAxis).isEqualTo(n));
  EXPECT_TRUE((p2w * OdGeMatrix3d::worldToPlane(n)).isIdentity());
  // the x axis of a plane with normal -Y is world x (z cross -y)... i.e. (1,0,0)
  EXPECT_TRUE((p2w * OdGeVector3d::kXAxis).isEqualTo(OdGeVector3d(1, 0, 0)));
  // A zero vector has no direction to serve as a normal, so it is refused with an exception.
  EXPECT_THROW(OdGeMatrix3d::planeToWorld(OdGeVector3d()), OdError);

  // The normal is given with length 2, yet the distance below is 2 - 5 = -3 and not -6, so it has
  // to be measured along a unit normal. The sign is negative because the point lies on the side
  // the normal points away from.
  OdGePlane plane(OdGePoint3d(0, 0, 5), OdGeVector3d(0, 0, 2));
  OdGePoint3d o;
  OdGeVector3d u, v;
  plane.getCoordSystem(o, u, v);
  EXPECT_TRUE(u.crossProduct(v).isEqualTo(plane.normal()));
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(OdGePoint3d(1, 1, 2)), -3.0);
}

TEST(OdGeTest, ExtentsStartInvalidAndGrow)
{
  OdGeExtents3d e;
  EXPECT_FALSE(e.isValidExtents());
  EXPECT_EQ(e.minPoint().x, 1e20);
  e.addPoint(OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(e.isValidExtents());
  // From (1, 2, 3) and (-1, 5, 0) each axis takes its own smallest and largest value, so neither
  // corner of the box has to be one of the points added.
  e.addPoint(OdGePoint3d(-1, 5, 0));
  EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(-1, 2, 0)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(1, 5, 3)));
  EXPECT_TRUE(e.contains(OdGePoint3d(0, 3, 1)));
  EXPECT_FALSE(e.contains(OdGePoint3d(0, 6, 1)));
  e.addExt(OdGeExtents3d()); // invalid extents add nothing
  EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(1, 5, 3)));
  e.transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
  EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(9, 2, 0)));
}

TEST(OdGeTest, ArcSpansOfAnyAnglesAreWithinOneTurn)
{
  const double pi = OdaPI, turn = 2 * OdaPI;
  // Angles are in radians. The expected start lies from 0 up to but not including a whole turn;
  // the sweep runs from there in the positive direction and may be a whole turn.
  struct Case
  {
    double start, end;
    // Decides what equal angles mean: a sweep of 0 when false, a whole turn when true.
    bool equalIsFull;
    double wantStart, wantSweep;
  };
  // From 3 * pi / 2 to pi / 2 the difference is -pi, and adding one turn gives the sweep pi. A
  // start of -pi / 2 becomes 3 * pi / 2 in the same way. An infinite or NaN angle yields a whole
  // turn from 0.
  const Case cases[] = {
      {0, pi / 2, false, 0, pi / 2},
      {3 * pi / 2, pi / 2, false, 3 * pi / 2, pi},  // across zero
      {-pi / 2, pi / 2, false, 3 * pi / 2, pi},
      {1.0, 1.0, false, 1.0, 0},
      {1.0, 1.0, true, 1.0, turn},
      {0, turn, false, 0, turn},           // a whole turn given as such
      {0, 3 * pi, false, 0, pi},           // beyond a turn: the end is taken within it
      {5 * turn + 1.0, 5 * turn + 2.0, false, 1.0, 1.0},
      {1e300, -1e300, false, std::fmod(1e300, turn), -1},  // -1: any sweep within the bounds
      {std::numeric_limits<double>::infinity(), 0, false, 0, turn},
      {0, std::numeric_limits<double>::quiet_NaN(), false, 0, turn},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    const OdGeArcSpan span(c.start, c.end, c.equalIsFull);
    EXPECT_GE(span.start(), 0.0);
    EXPECT_LT(span.start(), turn);
    EXPECT_GE(span.sweep(), 0.0);
    EXPECT_LE(span.sweep(), turn);
    EXPECT_NEAR(span.start(), c.wantStart, 1e-9);
    if (c.wantSweep >= 0)
      EXPECT_NEAR(span.sweep(), c.wantSweep, 1e-9);
  }
}

// A spline given by fit points alone is drawn as the cubic through them: it passes through each
// point at the parameter of its length along the chords, bends smoothly between them rather than
// along the chords, and follows the tangents the drawing gives.
TEST(OdGeNurbsTest, TheCurveThroughFitPointsPassesThroughThemSmoothly)
{
  const double kPi = 3.14159265358979323846;
  struct Case
  {
    const char* what;
    std::vector<OdGePoint3d> points;
    OdGeVector3d start, end;
    bool closed;
  } cases[] = {
    { "on a line", { { 0, 0, 0 }, { 1, 0, 0 }, { 3, 0, 0 }, { 6, 0, 0 } }, {}, {}, false },
    { "a quarter circle",
      { { 10, 0, 0 }, { 10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6), 0 }, { 10 * std::cos(kPi / 3), 10 * std::sin(kPi / 3), 0 },
        { 0, 10, 0 } },
      {}, {}, false },
    { "zigzag", { { 10, 60, 0 }, { 20, 70, 0 }, { 30, 60, 0 }, { 40, 70, 0 }, { 50, 60, 2 } }, {}, {}, false },
    { "two points", { { 0, 0, 0 }, { 4, 3, 0 } }, {}, {}, false },
    { "three points with tangents", { { 0, 0, 0 }, { 5, 5, 0 }, { 10, 0, 0 } }, { 0, 1, 0 }, { 0, -2, 0 }, false },
    { "closed", { { 10, 0, 0 }, { 0, 10, 0 }, { -10, 0, 0 }, { 0, -10, 0 } }, {}, {}, true },
    { "repeated point passed over", { { 0, 0, 0 }, { 2, 2, 0 }, { 2, 2, 0 }, { 4, 0, 0 } }, {}, {}, false },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGeNurbs curve;
    // Fatal, because a refused curve stays empty and there would be nothing to evaluate below.
    ASSERT_TRUE(curve.setThrough(c.points, c.start, c.end, c.closed));
    EXPECT_EQ(curve.degree(), 3);
    // Sums the chords so far, which is the parameter where each point is expected: 0, 1, 3 and 6
    // for the line, 0 and 5 for the two points. A repeated point adds 0 and is found at the
    // parameter of the one before.
    double along = 0.0;
    std::vector<OdGePoint3d> through = c.points;
    // A closed curve returns to its first point, so the chord back to it counts too: four chords
    // of 10 * sqrt(2), about 56.57 in all.
    if (c.closed)
      through.push_back(c.points.front());
    for (std::size_t i = 0; i < through.size(); ++i) {
      if (i > 0)
        along += through[i].distanceTo(through[i - 1]);
      EXPECT_LT(curve.pointAt(along).distanceTo(through[i]), 1e-9) << "point " << i;
    }
    EXPECT_NEAR(curve.endParam(), along, 1e-9);
    OdGeVector3d first, last;
    curve.evaluate(curve.startParam(), nullptr, &first);
    curve.evaluate(curve.endParam(), nullptr, &last);
    // Directions alone are compared, since a given tangent may have any length, such as 2 in the
    // table. A vector of length zero means that no tangent was given.
    if (c.start.length() > 0)
      EXPECT_LT((first.normal() - c.start.normal()).length(), 1e-9);
    if (c.end.length() > 0)
      EXPECT_LT((last.normal() - c.end.normal()).length(), 1e-9);
    if (c.closed)
      EXPECT_LT((first.normal() - last.normal()).length(), 1e-9) << "the seam has a kink";
  }

  // A spline of fit points alone is drawn as that curve: between the points of the line it
  // stays on the line; on the quarter circle it bends with the circle, far closer to it than the
  // chords are.
  OdGeNurbs line, arc;
  ASSERT_TRUE(OdGeNurbs::drawnCurve(3, {}, {}, {}, cases[0].points, line));
  ASSERT_TRUE(OdGeNurbs::drawnCurve(3, {}, {}, {}, cases[1].points, arc));
  // Takes 61 samples over the whole of both curves. A chord of the quarter circle spans 30 degrees
  // and lies up to 10 * (1 - cos 15°), about 0.34, inside the circle, so straight chords would
  // fail the bound of 0.05.
  for (int i = 0; i <= 60; ++i) {
    const OdGePoint3d p = line.pointAt(6.0 * i / 60);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    const OdGePoint3d q = arc.pointAt(arc.endParam() * i / 60);
    EXPECT_NEAR(q.asVector().length(), 10.0, 0.05) << "at " << i;
  }
}

TEST(OdGeNurbsTest, FitPointsThatMakeNoCurveAreRefused)
{
  const double nan = std::numeric_limits<double>::quiet_NaN(), huge = std::numeric_limits<double>::max();
  // In turn: no point, a single point, one point three times and so no length, a coordinate that
  // is not a number, and coordinates so far apart that their difference overflows to infinity.
  const std::vector<std::vector<OdGePoint3d>> refused = {
    {},
    { { 1, 1, 0 } },
    { { 1, 1, 0 }, { 1, 1, 0 }, { 1, 1, 0 } },
    { { 0, 0, 0 }, { nan, 1, 0 }, { 2, 0, 0 } },
    { { -huge, 0, 0 }, { huge, 0, 0 }, { -huge, 0, 0 } },
  };
  for (const std::vector<OdGePoint3d>& points : refused) {
    OdGeNurbs curve;
    // Refusal is a return value of false, not an exception, and the curve is empty afterwards.
    EXPECT_FALSE(curve.setThrough(points, {}, {}, false)) << points.size();
    EXPECT_TRUE(curve.isEmpty());
  }
}
