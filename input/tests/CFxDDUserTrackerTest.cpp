#include <gtest/gtest.h>

#include <vector>

#include "CFxDDUserTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "FakeUserIOSite.h"
#include "OdDbUserIO.h"
#include "OdStaticRxObject.h"

namespace {

class RecordingPointTracker : public OdEdPointTracker
{
public:
  void setValue(const OdGePoint3d& value) override { values.push_back(value); }
  std::vector<OdGePoint3d> values;
};

class RecordingRealTracker : public OdEdRealTracker
{
public:
  void setValue(double value) override { values.push_back(value); }
  std::vector<double> values;
};

}  // namespace

TEST(CFxDDUserTracker, CursorPointsReachOnlyAnEnginePointTracker)
{
  OdStaticRxObject<RecordingPointTracker> points;
  CFxDDPointTracker wrapped(&points);
  wrapped.Update(OdGePoint3d(1, 2, 0));
  wrapped.SetValue(OdGePoint3d(3, 4, 5));
  ASSERT_EQ(points.values.size(), 2u);
  EXPECT_EQ(points.values[0], OdGePoint3d(1, 2, 0));
  EXPECT_EQ(points.values[1], OdGePoint3d(3, 4, 5));
  EXPECT_EQ(wrapped.GetTracker(), &points);

  // A tracker of other values hears of no points; wrappers of no tracker pass nothing on.
  OdStaticRxObject<RecordingRealTracker> reals;
  CFxDDUserTracker user(&reals);
  user.Update(OdGePoint3d(1, 2, 0));
  user.SetValue(OdGePoint3d(1, 2, 0));
  EXPECT_TRUE(reals.values.empty());
  CFxDDPointTracker none(nullptr);
  none.Update(OdGePoint3d(1, 2, 0));
  none.SetValue(OdGePoint3d(1, 2, 0));
  CFxDDUserTracker noUser(nullptr);
  noUser.SetValue(OdGePoint3d(1, 2, 0));
  EXPECT_EQ(noUser.GetTracker(), nullptr);
}

TEST(CFxDDUserTracker, EngineGetPointGivesItsTrackerTheAnswer)
{
  FakeUserIOSite site;
  site.exiting = true;
  CFxUserIOImpl io(&site);
  OdStaticRxObject<RecordingPointTracker> points;
  site.Type(QStringLiteral("3,4\n"));
  const OdGePoint3d answer = io.getPoint(OdString(u"Point"), 0, nullptr, OdString(), &points);
  EXPECT_EQ(answer, OdGePoint3d(3, 4, 0));
  ASSERT_FALSE(points.values.empty());
  EXPECT_EQ(points.values.back(), OdGePoint3d(3, 4, 0));
  EXPECT_FALSE(ShowsTracker(io, "CFxDDPointTracker")) << "the wrapper leaves with the prompt";

  // A cancelled prompt gives the tracker nothing.
  OdStaticRxObject<RecordingPointTracker> cancelled;
  site.Type(QStringLiteral("\x1b"));
  EXPECT_ANY_THROW(io.getPoint(OdString(u"Point"), 0, nullptr, OdString(), &cancelled));
  EXPECT_TRUE(cancelled.values.empty());
}

TEST(CFxDDUserTracker, ThePointPromptGivesTheCallersTrackerTheAnswerOnce)
{
  struct Probe : CFxEdInputTracker
  {
    QString Name() const override { return QStringLiteral("Probe"); }
    void SetValue(const OdGePoint3d& p) override { values.push_back(p); }
    std::vector<OdGePoint3d> values;
  };
  FakeUserIOSite site;
  site.exiting = true;
  CFxUserIOImpl io(&site);
  Probe probe;
  site.Type(QStringLiteral("5,6\n"));
  OdGePoint3d point;
  const std::vector<CFxTracker*> extra;
  ASSERT_EQ(io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, point, &probe, QString(), &extra), 5100);
  ASSERT_EQ(probe.values.size(), 1u) << "the answer, once";
  EXPECT_EQ(probe.values[0], OdGePoint3d(5, 6, 0));
  io.UpdateTrackers(OdGePoint3d(9, 9, 0));
  EXPECT_EQ(probe.values.size(), 1u) << "no longer a tracker of the view after the prompt";
}

TEST(CFxDDUserTracker, PromptTrackersPassTheCursorToTheCallersTracker)
{
  OdStaticRxObject<RecordingPointTracker> points;
  CFxDDPointTracker caller(&points);
  CFxUserIOTracker plain(&caller);
  CFxUserIOLineTracker line(OdGePoint3d(0, 0, 0), &caller);
  plain.Update(OdGePoint3d(1, 1, 0));
  line.Update(OdGePoint3d(2, 2, 0));
  ASSERT_EQ(points.values.size(), 2u);
  EXPECT_EQ(points.values[1], OdGePoint3d(2, 2, 0));
  EXPECT_EQ(line.Cursor(), OdGePoint3d(2, 2, 0)) << "the rubber band follows as well";
  CFxUserIOTracker none;  // a prompt without a caller's tracker
  none.Update(OdGePoint3d(3, 3, 0));
  EXPECT_EQ(points.values.size(), 2u);
}
