#include <gtest/gtest.h>

#include <cmath>
#include "CFxUserIOImpl.h"
#include "OdGePlane.h"
#include "FakeUserIOSite.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Answers are queued; running out of them cancels.
struct Engine
{
  Engine() { site.exiting = true; }
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
};

double Degrees(double radians)
{
  return radians * 180.0 / kPi;
}

}  // namespace

TEST(CFxUserIOAngleDistance, AnglesByTypingAndByTwoPoints)
{
  struct Case { const char* answers; double angbase; int angdir; bool orientation; int status; double degrees; };
  const Case cases[] = {
    { "30\n", 0, 0, false, 5100, 30 },
    { "1,1\n2,2\n", 0, 0, false, 5100, 45 },
    { "1,1\n2,2\n", 0, 1, false, 5100, 315 },        // clockwise: the user's sense
    { "1,1\n2,2\n", 90, 0, false, 5100, 315 },       // from the prompt drawing's ANGBASE
    { "1,1\n2,2\n", 90, 1, true, 5100, 45 },         // an orientation ignores both
    { "1,1\n@1<90\n", 0, 0, false, 5100, 90 },       // the second point relative to the first
    { "\n", 0, 0, false, -5005, 0 },
    { "abc\n", 0, 0, false, -5002, 0 },               // refused, then no more answers
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.units.angbase = c.angbase * kPi / 180.0;
    e.site.units.angdir = c.angdir;
    e.site.Type(QString::fromUtf8(c.answers));
    double angle = -1;
    const int status = c.orientation ? e.io.GetOrientation(QStringLiteral("Angle"), nullptr, nullptr, angle)
                                     : e.io.GetAngle(QStringLiteral("Angle"), nullptr, nullptr, angle);
    EXPECT_EQ(status, c.status) << c.answers;
    if (status == 5100)
      EXPECT_NEAR(Degrees(angle), c.degrees, 1e-9) << c.answers << " base " << c.angbase << " dir " << c.angdir;
  }
}

TEST(CFxUserIOAngleDistance, CoincidentPointsAreRefused)
{
  Engine e;
  e.site.lastPoint = OdGePoint3d(9, 9, 0);
  e.site.Type(QStringLiteral("1,1\n1,1\n1,2\n"));
  double angle = 0;
  EXPECT_EQ(e.io.GetAngle(QStringLiteral("Angle"), nullptr, nullptr, angle), 5100);
  EXPECT_NEAR(Degrees(angle), 90, 1e-9);
  EXPECT_TRUE(e.site.TakeOutput().contains(QStringLiteral("The two points coincide")));
  EXPECT_TRUE(e.site.lastPoint.isEqualTo(OdGePoint3d(9, 9, 0))) << "LASTPOINT given back";
}

// An angle or orientation measured from the caller's base point leaves that point as LASTPOINT
// when it is answered; a cancelled one puts back the LASTPOINT from before it.
TEST(CFxUserIOAngleDistance, AnAnsweredAngleFromABasePointLeavesItAsLastPoint)
{
  const OdGePoint3d before(9, 9, 0), base(1, 1, 0);
  struct Case { const char* answers; bool orientation; int status; OdGePoint3d last; };
  const Case cases[] = {
    { "2,2\n", false, 5100, base },
    { "2,2\n", true, 5100, base },
    { "30\n", false, 5100, base },
    { "", false, -5002, before },
    { "", true, -5002, before },
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.lastPoint = before;
    e.site.Type(QString::fromUtf8(c.answers));
    double angle = -1;
    const int status = c.orientation ? e.io.GetOrientation(QStringLiteral("Angle"), nullptr, &base, angle)
                                     : e.io.GetAngle(QStringLiteral("Angle"), nullptr, &base, angle);
    EXPECT_EQ(status, c.status) << c.answers;
    EXPECT_TRUE(e.site.lastPoint.isEqualTo(c.last)) << c.answers << c.orientation;
  }
}

TEST(CFxUserIOAngleDistance, Distances)
{
  struct Case { const char* answers; int flags; bool base; int status; double distance; const char* message; };
  const Case cases[] = {
    { "2.5\n", 0, false, 5100, 2.5, "" },
    { "0,0\n3,4\n", 0, false, 5100, 5, "" },
    { "0,0,0\n3,4,12\n", 0, false, 5100, 13, "" },
    { "0,0,0\n3,4,12\n", 0x40, false, 5100, 5, "" },           // in the XY plane
    { "1,1\n1,1\n1,3\n", 0x02, false, 5100, 2, "Value must be nonzero." },
    { "-4\n4\n", 0x04, false, 5100, 4, "Value must be positive." },
    { "-4\n4\n", 0x04, true, 5100, 4, "Value must be positive." },  // from the caller's base point
    { "0,0\n-4\n", 0x04, false, 5100, 4, "" },                    // from a picked point: either way
    { "@0,3\n", 0, true, 5100, 3, "" },                        // from the caller's base point
    { "abc\n2\n", 0, false, 5100, 2, "Requires valid numeric distance or two points." },
    { "0,0\nabc\n0,2\n", 0, false, 5100, 2, "Requires valid numeric distance or second point." },
    { "\n", 0, false, -5005, 0, "" },
  };
  for (const Case& c : cases) {
    Engine e;
    e.io.SetInitFlags(c.flags);
    e.site.Type(QString::fromUtf8(c.answers));
    const OdGePoint3d base(5, 5, 0);
    double d = -1;
    EXPECT_EQ(e.io.GetDistance(QStringLiteral("Distance"), nullptr, c.base ? &base : nullptr, d), c.status) << c.answers;
    if (c.status == 5100)
      EXPECT_NEAR(d, c.distance, 1e-9) << c.answers;
    EXPECT_TRUE(e.site.TakeOutput().contains(QString::fromUtf8(c.message))) << c.answers;
  }
  // A range holds a typed distance, not one measured between two points.
  struct RangeCase { const char* answers; double distance; const char* message; };
  const RangeCase ranged[] = {
    { "6\n5\n", 5, "Requires a number between 1 and 5." },
    { "1\n", 1, "" },
    { "0,0\n6,0\n", 6, "" },
    { "0,0\n6\n", 6, "" },
  };
  for (const RangeCase& c : ranged) {
    Engine e;
    e.site.Type(QString::fromUtf8(c.answers));
    const double range[2] = { 1, 5 };
    double d = -1;
    EXPECT_EQ(e.io.GetDistance(QStringLiteral("Distance"), nullptr, nullptr, d, range, QString()), 5100) << c.answers;
    EXPECT_NEAR(d, c.distance, 1e-9) << c.answers;
    const QString out = e.site.TakeOutput();
    EXPECT_EQ(out.contains(QStringLiteral("Requires a number")), *c.message != 0) << c.answers;
  }
  // Enter takes the default distance before and after a picked first point.
  for (const char* answers : { "\n", "0,0\n\n" }) {
    Engine e;
    e.site.Type(QString::fromUtf8(answers));
    const double def = 7.0;
    double d = -1;
    EXPECT_EQ(e.io.GetDistance(QStringLiteral("Distance"), &def, nullptr, d), 5100) << answers;
    EXPECT_EQ(d, 7.0) << answers;
  }
}

TEST(CFxUserIOAngleDistance, TwoPointsMeasureInTheWorkingPlaneOfThePrompt)
{
  // A plane whose X axis is the world's Y axis: a line up the world's Y axis has angle 0 in
  // it, and one along the world's X axis 270 degrees. The plane is the prompt's alone.
  const OdGePlane plane(OdGePoint3d(5, 5, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
  struct Case { const char* answers; bool orientation; double degrees; };
  const Case cases[] = {
    { "0,0\n0,3\n", false, 0 },
    { "0,0\n3,0\n", false, 270 },
    { "1,1\n0,2\n", true, 45 },
    { "30\n", false, 30 },  // a typed angle is taken as typed
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.Type(QString::fromUtf8(c.answers));
    double angle = -1;
    const int status = c.orientation
                           ? e.io.GetOrientation(QStringLiteral("Angle"), nullptr, nullptr, angle, QString(), &plane)
                           : e.io.GetAngle(QStringLiteral("Angle"), nullptr, nullptr, angle, QString(), &plane);
    EXPECT_EQ(status, 5100) << c.answers;
    EXPECT_NEAR(Degrees(angle), c.degrees, 1e-9) << c.answers;
    EXPECT_TRUE(e.io.WorldToWorkingPlaneMatrix().isIdentity()) << c.answers;
  }
}

TEST(CFxUserIOAngleDistance, TypedAnglesAtTheAngleAndOrientationPrompts)
{
  // The angle prompt gives the typed angle back in the user's sense, sign and size kept; the
  // orientation prompt gives the world direction that the typed angle names.
  struct Case { const char* answer; double angbase; int angdir; int aunits; bool orientation; double degrees; };
  const Case cases[] = {
    { "-90\n", 0, 0, 0, false, -90 },
    { "30\n", 90, 0, 0, false, 30 },
    { "30\n", 90, 0, 0, true, 120 },   // 30 from north, counter-clockwise
    { "30\n", 90, 1, 0, true, 60 },    // 30 from north, clockwise
    { "0\n", 0, 0, 0, true, 0 },
    { "100\n", 0, 0, 2, false, 90 },   // grads
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.units.angbase = c.angbase * kPi / 180.0;
    e.site.units.angdir = c.angdir;
    e.site.units.aunits = c.aunits;
    e.site.Type(QString::fromUtf8(c.answer));
    double angle = -1;
    const int status = c.orientation ? e.io.GetOrientation(QStringLiteral("Angle"), nullptr, nullptr, angle)
                                     : e.io.GetAngle(QStringLiteral("Angle"), nullptr, nullptr, angle);
    ASSERT_EQ(status, 5100) << c.answer;
    EXPECT_NEAR(Degrees(angle), c.degrees, 1e-9) << c.answer << " orientation " << c.orientation;
  }
}

TEST(CFxUserIOAngleDistance, PlanarAngleCountsFromThePlanesXAxis)
{
  const OdGePlane turned(OdGePoint3d(5, 5, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));  // X along world Y
  struct Case { const char* answers; const OdGePlanarEnt* plane; const double* def; int status; double degrees; };
  const double def30 = 30 * kPi / 180;
  const Case cases[] = {
    { "30\n", nullptr, nullptr, 5100, 30 },            // the world plane: the answer as it is
    { "\n", nullptr, &def30, 5100, 30 },               // ... and the default handed on unchanged
    { "30\n", &OdGePlane::kXYPlane, nullptr, 5100, 30 },
    { "30\n", &turned, nullptr, 5100, 120 },           // 30 from the plane's X axis
    { "\n", &turned, &def30, 5100, 30 },               // the default goes through the plane and back
    { "0,0\n0,1\n", &turned, nullptr, 5100, 90 },      // picked in the world: the world direction
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.Type(QString::fromUtf8(c.answers));
    double angle = -1;
    CFxUserIO& io = e.io;  // as the kernel's interface offers it
    ASSERT_EQ(io.GetPlanarAngle(QStringLiteral("Angle"), c.def, nullptr, angle, c.plane), c.status) << c.answers;
    EXPECT_NEAR(std::fmod(Degrees(angle) + 360.0, 360.0), c.degrees, 1e-9) << c.answers;
  }
}
