// Polar tracking and object-snap tracking at point prompts: the cursor near an alignment path is
// put on it, near two crossing paths on their crossing, and a typed distance goes along the path
// the cursor follows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <functional>
#include "CFxPickShapeBuilder.h"
#include "CFxUserIOImpl.h"
#include "FakeUserIOSite.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Document
{
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  // The mouse moved over the view to a drawing point.
  void MoveTo(double x, double y)
  {
    const QPointF at(site.Pixel(x, y));
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&site.view, &move);
  }
  // A point prompt from a base point, answered by moving the mouse and then typing.
  int PointFrom(const OdGePoint3d& base, std::function<void()> moves, const QString& typed, OdGePoint3d& p)
  {
    QTimer::singleShot(0, [&, moves] {
      moves();
      io.PostInput(typed);
    });
    return io.GetPoint(QStringLiteral("Next point"), nullptr, &base, p);
  }
};

CFxOsnapFinder::Snap EndAt(double x, double y)
{
  CFxOsnapFinder::Snap s;
  s.mode = CFxOsnapFinder::kEnd;
  s.point = OdGePoint3d(x, y, 0);
  return s;
}

}  // namespace

TEST(CFxTracking, PolarTrackingPutsATypedDistanceExactlyOnThePath)
{
  struct Case { double polar; double dx, dy; OdGePoint3d expected; };
  const double c30 = 10 * std::cos(kPi / 6), s30 = 10 * std::sin(kPi / 6), c45 = 10 * std::cos(kPi / 4);
  const OdGePoint3d base(1, 1, 0);
  const Case cases[] = {
    { 30, 8.66, 5.3, { 1 + c30, 1 + s30, 0 } },      // 31.5 degrees: the 30 degree path
    { 30, -8.5, -5.4, { 1 - c30, 1 - s30, 0 } },     // the 210 degree path
    { 45, 7.2, 6.9, { 1 + c45, 1 + c45, 0 } },
    { 90, 0.3, 8, { 1, 11, 0 } },                    // on an axis the point is exact
    { 22.5, -0.4, -9, { 1, -9, 0 } },                // 270 degrees, a multiple of 22.5
  };
  for (const Case& c : cases) {
    Document d;
    d.site.trackingModes = 8;
    d.site.polarAngle = c.polar;
    OdGePoint3d p;
    ASSERT_EQ(d.PointFrom(base, [&] { d.MoveTo(base.x + c.dx, base.y + c.dy); }, QStringLiteral("10\n"), p), 5100);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.polar << " " << c.dx << "," << c.dy;
    EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.polar << " " << c.dx << "," << c.dy;
    if (std::fmod(std::atan2(c.expected.y - base.y, c.expected.x - base.x) * 180 / kPi, 90) == 0)
      EXPECT_TRUE(p.x == c.expected.x && p.y == c.expected.y) << p.x << "," << p.y;
  }
}

TEST(CFxTracking, ACursorAwayFromEveryPathOrWithTrackingOffIsNotMoved)
{
  Document d;
  const OdGePoint3d base(1, 1, 0);
  d.io.SetBasePoint(base);
  d.site.polarAngle = 45;
  // Polar tracking off: no path even on the 45 degree line.
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(6.2, 6, 0)));
  d.site.trackingModes = 8;
  EXPECT_TRUE(d.io.TrackCursor(OdGePoint3d(6.2, 6, 0)));
  // Halfway between two paths (22.5 degrees off each, far out): no path is within the aperture.
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(1 + 20 * std::cos(kPi / 8), 1 + 20 * std::sin(kPi / 8), 0)));
  // At the base point the cursor's direction means nothing: no path.
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(1.3, 1.2, 0)));
  // Without a base point there is nothing to track from.
  d.io.SetBasePoint(std::nullopt);
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(6.2, 6, 0)));
  // A polar angle of zero or beyond a turn is no angle.
  d.io.SetBasePoint(base);
  for (double bad : { 0.0, -30.0, 400.0, std::nan("") }) {
    d.site.polarAngle = bad;
    EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(11, 1.2, 0))) << bad;
  }
}

TEST(CFxTracking, ObjectTrackingAlignsWithAcquiredPointsBothWays)
{
  Document d;
  d.site.trackingModes = 16;
  d.io.AddOtrackBasePoint(EndAt(10, 20), false);
  d.io.AddOtrackBasePoint(EndAt(30, 5), false);
  struct Case { OdGePoint3d cursor; bool found; OdGePoint3d expected; size_t paths; };
  const Case cases[] = {
    { { 30.4, 19.7, 0 }, true, { 30, 20, 0 }, 2 },  // level with one, above the other
    { { 50, 19.6, 0 }, true, { 50, 20, 0 }, 1 },    // level with (10,20), right of it
    { { -40, 20.5, 0 }, true, { -40, 20, 0 }, 1 },  // and left of it: a path runs both ways
    { { 29.3, -12, 0 }, true, { 30, -12, 0 }, 1 },  // below (30,5)
    { { 50, 40, 0 }, false, {}, 0 },
  };
  for (const Case& c : cases) {
    const std::optional<OdGePoint3d> tracked = d.io.TrackCursor(c.cursor);
    ASSERT_EQ(tracked.has_value(), c.found) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(d.io.GetOtrackPointAndCurves().size(), c.paths);
    if (tracked)
      EXPECT_TRUE(tracked->x == c.expected.x && tracked->y == c.expected.y) << tracked->x << "," << tracked->y;
  }
  // Object tracking switched off (as an input modifier does), or DYNASNAP without bit 16.
  d.io.EnableOtrackCalculation(false);
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(50, 19.6, 0)));
  d.io.EnableOtrackCalculation(true);
  d.site.trackingModes = 8;
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(50, 19.6, 0)));
  // A polar path and an object-tracking path crossing: the point on both.
  d.site.trackingModes = 8 | 16;
  d.site.polarAngle = 45;
  d.io.SetBasePoint(OdGePoint3d(0, 0, 0));
  const std::optional<OdGePoint3d> both = d.io.TrackCursor(OdGePoint3d(19.7, 20.2, 0));
  ASSERT_TRUE(both);
  EXPECT_NEAR(both->x, 20, 1e-12);
  EXPECT_EQ(both->y, 20);
}

// The points tracked from belong to the prompt that acquired them: a prompt asked while it
// waits (an input modifier's, a transparent command's) starts with none, and when it ends the
// outer prompt's are back, without those the inner one acquired.
TEST(CFxTracking, ANestedPromptTracksFromItsOwnPointsAndTheOuterOnesComeBack)
{
  Document d;
  d.site.trackingModes = 16;
  d.io.PushPromptFrame();  // the waiting prompt
  d.io.AddOtrackBasePoint(EndAt(10, 20), false);
  ASSERT_TRUE(d.io.TrackCursor(OdGePoint3d(50, 19.6, 0)));

  d.io.PushPromptFrame();  // a question asked inside it
  EXPECT_TRUE(d.io.GetOtrackBasePoints().empty());
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(50, 19.6, 0))) << "the outer prompt's point is not the inner one's";
  d.io.AddOtrackBasePoint(EndAt(30, 5), false);
  EXPECT_TRUE(d.io.TrackCursor(OdGePoint3d(29.3, -12, 0)));
  d.io.PopPromptFrame();

  ASSERT_EQ(d.io.GetOtrackBasePoints().size(), 1u);
  EXPECT_EQ(d.io.GetOtrackBasePoints().front().point, OdGePoint3d(10, 20, 0));
  const std::optional<OdGePoint3d> back = d.io.TrackCursor(OdGePoint3d(50, 19.6, 0));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, OdGePoint3d(50, 20, 0));
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(29.3, -12, 0))) << "the inner prompt's point went with it";
  d.io.PopPromptFrame();
  EXPECT_TRUE(d.io.GetOtrackBasePoints().empty()) << "no prompt waits: nothing is tracked";
}

TEST(CFxTracking, SnappedEndPointIsAcquiredAndATypedDistanceRunsFromIt)
{
  Document d;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(5, 5, 0));
  line->setEndPoint(OdGePoint3d(10, 12, 0));
  d.site.index.Insert(CFxPickShapeBuilder::FromEntity(space->appendOdDbEntity(line), line));
  d.site.trackingModes = 16;
  d.site.osmode = 1;  // end points

  // The cursor rests on the end (10,12), then moves right along its level: a typed distance
  // runs from the end along the level; a click there gives the point level with the end.
  OdGePoint3d p;
  const OdGePoint3d base(0, 0, 0);
  const auto acquireAndFollow = [&] {
    d.MoveTo(10.2, 12.1);
    d.MoveTo(25, 12.4);
  };
  ASSERT_EQ(d.PointFrom(base, acquireAndFollow, QStringLiteral("7\n"), p), 5100);
  EXPECT_TRUE(p.x == 17 && p.y == 12) << p.x << "," << p.y;
  ASSERT_EQ(d.PointFrom(base, [&] {
    acquireAndFollow();
    const QPointF at(d.site.Pixel(25, 12.4));
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&d.site.view, &press);
  }, QString(), p), 5100);
  EXPECT_TRUE(p.x == 25 && p.y == 12) << p.x << "," << p.y;
  EXPECT_TRUE(d.io.GetOtrackBasePoints().empty()) << "acquired points end with the prompt";

  // Without object-snap tracking the same moves acquire nothing and the click is where it was.
  d.site.trackingModes = 0;
  ASSERT_EQ(d.PointFrom(base, [&] {
    acquireAndFollow();
    const QPointF at(d.site.Pixel(25, 12.4));
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&d.site.view, &press);
  }, QString(), p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(25, 12.4, 0))) << p.x << "," << p.y;
}

TEST(CFxTracking, ANewBasePointForgetsThePathOfTheOldOne)
{
  // A path followed at one prompt does not carry a typed distance at the next, whose base point
  // differs: the distance goes along the rubber band from the new base.
  Document d;
  d.site.trackingModes = 8;
  d.site.polarAngle = 45;
  OdGePoint3d p;
  ASSERT_EQ(d.PointFrom(OdGePoint3d(0, 0, 0), [&] { d.MoveTo(7.2, 6.9); }, QStringLiteral("10\n"), p), 5100);
  EXPECT_FALSE(d.io.GetOtrackPoint());
  const OdGePoint3d next(50, 0, 0);
  d.io.SetPrimaryPoint(OdGePoint3d(50, 20, 0));
  d.site.Type(QStringLiteral("10\n"));
  ASSERT_EQ(d.io.GetPoint(QStringLiteral("Next point"), nullptr, &next, p), 5100);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(50, 10, 0))) << p.x << "," << p.y;
}
