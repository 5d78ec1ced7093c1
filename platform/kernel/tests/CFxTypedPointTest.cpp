// Typed points, angles and numbers as drafters type them.
#include <gtest/gtest.h>

#include <cmath>

#include "CFxTypedPoint.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

struct PointCase
{
  const char* text;
  int aunits;
  double angbase;
  bool clockwise;
  bool ok;
  OdGePoint3d expected;
};

TEST(CFxTypedPoint, PointForms)
{
  const OdGePoint3d last(10, 20, 5);
  const double r2 = std::sqrt(2.0);
  const PointCase cases[] = {
    {"3,4", 0, 0, false, true, {3, 4, 0}},
    {" 3 , -4.5 ", 0, 0, false, true, {3, -4.5, 0}},
    {"1,2,3", 0, 0, false, true, {1, 2, 3}},
    {"1e2,-2E-1", 0, 0, false, true, {100, -0.2, 0}},
    {"@1,2", 0, 0, false, true, {11, 22, 5}},
    {"@1,2,3", 0, 0, false, true, {11, 22, 8}},
    {"@", 0, 0, false, true, {10, 20, 5}},
    {"@2<90", 0, 0, false, true, {10, 22, 5}},
    {"2<90", 0, 0, false, true, {0, 2, 0}},
    {"@2<-90", 0, 0, false, true, {10, 18, 5}},
    {"@2<45d", 3, 0, false, true, {10 + r2, 20 + r2, 5}},         // a suffix beats AUNITS
    {"@2<100", 2, 0, false, true, {10, 22, 5}},                    // grads
    {"@2<1.5707963267948966", 3, 0, false, true, {10, 22, 5}},     // radians
    {"@2<44d60'", 1, 0, false, true, {10 + r2, 20 + r2, 5}},       // minutes carry
    {"@2<45d0'0\"", 1, 0, false, true, {10 + r2, 20 + r2, 5}},
    {"@2<N", 4, 0, false, true, {10, 22, 5}},                       // surveyor's bearings
    {"@2<N45dE", 4, 0, false, true, {10 + r2, 20 + r2, 5}},
    {"@2<S45dW", 4, 0, false, true, {10 - r2, 20 - r2, 5}},
    {"@2<N", 4, kPi / 2, true, true, {10, 22, 5}},                  // a bearing ignores ANGBASE
    {"@2<0", 0, kPi / 2, false, true, {10, 22, 5}},                 // ANGBASE turns angle 0
    {"@2<90", 0, 0, true, true, {10, 18, 5}},                       // ANGDIR clockwise
    {"", 0, 0, false, false, {}},
    {"3", 0, 0, false, false, {}},
    {"1,2,3,4", 0, 0, false, false, {}},
    {"1,,2", 0, 0, false, false, {}},
    {"a,b", 0, 0, false, false, {}},
    {"nan,1", 0, 0, false, false, {}},
    {"inf,1", 0, 0, false, false, {}},
    {"1e999,1", 0, 0, false, false, {}},
    {"0x10,1", 0, 0, false, false, {}},
    {"1,000.5,2", 0, 0, false, true, {1, 0.5, 2}},                  // commas separate, never group
    {"@2<", 0, 0, false, false, {}},
    {"@<45", 0, 0, false, false, {}},
    {"@2<N95dE", 4, 0, false, false, {}},
    {"@2<45x", 0, 0, false, false, {}},
  };
  for (const PointCase& c : cases) {
    CFxTypedPoint::AngleUnits units;
    units.aunits = c.aunits;
    units.angbase = c.angbase;
    units.clockwise = c.clockwise;
    OdGePoint3d p(-1, -1, -1);
    QString error;
    const bool ok = CFxTypedPoint::ParsePoint(QString::fromUtf8(c.text), last, units, p, &error);
    ASSERT_EQ(ok, c.ok) << c.text;
    if (!ok) {
      EXPECT_FALSE(error.isEmpty()) << c.text;
      EXPECT_EQ(p.x, -1) << "a refused text leaves the point alone: " << c.text;
      continue;
    }
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.text;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.text;
    EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.text;
  }
}

// In a user coordinate system whose origin is (100,50,0) and whose X axis is the world's Y (a
// quarter turn), typed points are read in it and come out in the world: absolute ones from its
// origin, offsets and polar directions along its axes from the (world) last point; a program's
// world point stays as it is, and axes that make no system leave the world's.
TEST(CFxTypedPoint, PointsTypedInTheUserCoordinateSystem)
{
  CFxTypedPoint::AngleUnits ucs;
  ucs.ucsOrigin = OdGePoint3d(100, 50, 0);
  ucs.ucsXAxis = OdGeVector3d(0, 1, 0);
  ucs.ucsYAxis = OdGeVector3d(-1, 0, 0);
  const OdGePoint3d last(100, 55, 0);
  struct Case
  {
    const char* text;
    OdGePoint3d expected;
  };
  const Case cases[] = {
    {"0,0", {100, 50, 0}},
    {"5,0", {100, 55, 0}},
    {"0,3,2", {97, 50, 2}},
    {"@0,3", {97, 55, 0}},
    {"@2<0", {100, 57, 0}},
    {"2<90", {98, 50, 0}},
    {"@", {100, 55, 0}},
    {"\x1e" "7,8,9", {7, 8, 9}},
  };
  for (const Case& c : cases) {
    OdGePoint3d p;
    ASSERT_TRUE(CFxTypedPoint::ParsePoint(QString::fromUtf8(c.text), last, ucs, p)) << c.text;
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.text;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.text;
    EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.text;
  }
  CFxTypedPoint::AngleUnits none = ucs;
  none.ucsXAxis = OdGeVector3d(0, 1, 0);
  none.ucsYAxis = OdGeVector3d(0, 2, 0);
  OdGePoint3d p;
  ASSERT_TRUE(CFxTypedPoint::ParsePoint(QStringLiteral("3,4"), last, none, p));
  EXPECT_NEAR(p.x, 3, 1e-9);
  EXPECT_NEAR(p.y, 4, 1e-9);
}

TEST(CFxTypedPoint, AngleAmountsAndNumbers)
{
  CFxTypedPoint::AngleUnits degrees, radians;
  radians.aunits = 3;
  radians.angbase = 1.0; // an amount is not a direction: the base does not count
  double a = 0;
  ASSERT_TRUE(CFxTypedPoint::ParseAngleAmount("90", degrees, a));
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  ASSERT_TRUE(CFxTypedPoint::ParseAngleAmount("1", radians, a));
  EXPECT_NEAR(a, 1.0, 1e-12);
  ASSERT_TRUE(CFxTypedPoint::ParseAngleAmount("-10d30'", radians, a));
  EXPECT_NEAR(a, -10.5 * kPi / 180, 1e-12);
  EXPECT_FALSE(CFxTypedPoint::ParseAngleAmount("north", degrees, a));

  int i = 0;
  EXPECT_TRUE(CFxTypedPoint::ParseInteger(" -12 ", i));
  EXPECT_EQ(i, -12);
  EXPECT_FALSE(CFxTypedPoint::ParseInteger("1.5", i));
  EXPECT_FALSE(CFxTypedPoint::ParseInteger("99999999999", i));
  double d = 0;
  EXPECT_FALSE(CFxTypedPoint::ParseReal("", d));
  EXPECT_FALSE(CFxTypedPoint::ParseReal("1,5", d));
}
} // namespace
