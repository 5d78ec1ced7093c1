root='/work/wt/snaps/'
def edit(path, pairs):
    s=open(root+path).read()
    for a,b in pairs:
        assert a in s, (path, a[:80])
        s=s.replace(a,b,1)
    open(root+path,'w').write(s)
edit('input/tests/FakeUserIOSite.h', [
('''  double WorldPerPixel() const override { return worldPerPixel; }''','''  double WorldPerPixel() const override { return worldPerPixel; }
  int TrackingModes() const override { return trackingModes; }
  double PolarAngleDegrees() const override { return polarAngle; }'''),
('''  double worldPerPixel = 0.1;''','''  double worldPerPixel = 0.1;
  int trackingModes = 0;  // DYNASNAP
  double polarAngle = 90.0;'''),
])
s=open(root+'input/tests/CFxPointModifierTest.cpp').read()
s+='''
TEST(CFxTracking, PolarPathsAndTrackingFromAcquiredPoints)
{
  Document d;
  d.site.trackingModes = 8;  // polar tracking
  d.site.polarAngle = 30;
  const OdGePoint3d base(1, 1, 0);
  OdGePoint3d p;
  // The cursor near the 30 degree path from the base, then a typed 10: exactly on the path.
  QTimer::singleShot(0, [&] {
    QMouseEvent move(QEvent::MouseMove, QPointF(d.site.Pixel(1 + 8.66, 1 + 5.3)), QPointF(d.site.Pixel(1 + 8.66, 1 + 5.3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&d.site.view, &move);
    d.io.PostInput(QStringLiteral("10\\n"));
  });
  ASSERT_EQ(d.io.GetPoint(QStringLiteral("Next"), nullptr, &base, p), 5100);
  EXPECT_NEAR(p.x, 1 + 10 * std::cos(3.14159265358979323846 / 6), 1e-12);
  EXPECT_NEAR(p.y, 1 + 10 * std::sin(3.14159265358979323846 / 6), 1e-12);

  // Object tracking from two acquired end points: the point aligned with both.
  d.site.trackingModes = 16;
  d.io.SetBasePoint(std::nullopt);
  CFxOsnapFinder::Snap a, b;
  a.mode = b.mode = CFxOsnapFinder::kEnd;
  a.point = OdGePoint3d(10, 20, 0);
  b.point = OdGePoint3d(30, 5, 0);
  d.io.AddOtrackBasePoint(a, false);
  d.io.AddOtrackBasePoint(b, false);
  const std::optional<OdGePoint3d> both = d.io.TrackCursor(OdGePoint3d(30.4, 19.7, 0));
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->isEqualTo(OdGePoint3d(30, 20, 0)));
  EXPECT_EQ(d.io.GetOtrackPointAndCurves().size(), 2u);
  const std::optional<OdGePoint3d> one = d.io.TrackCursor(OdGePoint3d(50, 19.6, 0));
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->isEqualTo(OdGePoint3d(50, 20, 0)));
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(50, 40, 0)));
  d.site.trackingModes = 0;
  EXPECT_FALSE(d.io.TrackCursor(OdGePoint3d(50, 19.6, 0)));
}
'''
s=s.replace('#include <functional>\n','#include <cmath>\n#include <functional>\n',1)
open(root+'input/tests/CFxPointModifierTest.cpp','w').write(s)
