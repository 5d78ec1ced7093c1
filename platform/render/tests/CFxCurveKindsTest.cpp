// Polylines of the older kinds, bulges, rays and points drawn where their geometry lies, and the
// regeneration of a large drawing shown through the host's progress meter.
#include "ViewFixture.h"

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbHostAppProgressMeter.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

TEST(CFxCurveKindsTest, PolylinesBulgesRaysAndPointsDrawOnTheirGeometry)
{
  ViewFixture f;
  // A 2D polyline with a half-circle bulge from (10, 10) to (30, 10): its top at (20, 20).
  OdDb2dPolylinePtr p2 = OdDb2dPolyline::createObject();
  p2->setColorIndex(1);
  rendertest::addToModelSpace(f.db, p2);
  const double bulges[] = { -1.0, 0.0 };
  const double xs[] = { 10, 30 };
  for (int i = 0; i < 2; ++i)
  {
    OdDb2dVertexPtr v = OdDb2dVertex::createObject();
    v->setPosition(OdGePoint3d(xs[i], 10, 0));
    v->setBulge(bulges[i]);
    p2->appendVertex(v);
  }
  p2.release();
  // A 3D polyline from (50, 10, 0) to (90, 10, 40): seen from above, along y 10.
  OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
  p3->setColorIndex(3);
  rendertest::addToModelSpace(f.db, p3);
  for (int i = 0; i < 2; ++i)
  {
    OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
    v->setPosition(OdGePoint3d(50 + 40 * i, 10, 40 * i));
    p3->appendVertex(v);
  }
  p3.release();
  // A ray from (50, 50) to the right only.
  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setBasePoint(OdGePoint3d(50, 50, 0));
  ray->setUnitDir(OdGeVector3d(1, 0, 0));
  ray->setColorIndex(5);
  rendertest::addToModelSpace(f.db, ray);
  OdDbPointPtr point = OdDbPoint::createObject();
  point->setPosition(OdGePoint3d(20, 80, 0));
  point->setColorIndex(2);
  rendertest::addToModelSpace(f.db, point);
  f.Show();
  const QImage image = f.Grab();
  EXPECT_GT(f.Count(image, 20, 20, 1, 0xFF0000), 0);   // the bulge bows upwards
  EXPECT_EQ(f.Drawn(image, 20, 0, 2), 0);
  EXPECT_GT(f.Count(image, 70, 10, 1, 0x00FF00), 0);
  EXPECT_GT(f.Count(image, 99, 50, 1, 0x0000FF), 0);
  EXPECT_EQ(f.Drawn(image, 10, 50, 2), 0);             // nothing behind the ray's base
  EXPECT_GT(f.Count(image, 20, 80, 1, 0xFFFF00), 0);
}

namespace {
class CountingMeter : public OdDbHostAppProgressMeter
{
public:
  int starts = 0, stops = 0, steps = 0, limit = 0;
  void start(const OdString&) override { ++starts; }
  void stop() override { ++stops; }
  void meterProgress() override { ++steps; }
  void setLimit(int max) override { limit = max; }
};

class MeterServices : public OdDbHostAppServices
{
public:
  CountingMeter meter;
  OdDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(OdDbHostAppProgressMeter*) override {}
};
} // namespace

TEST(CFxCurveKindsTest, BuildingALargeDrawingShowsItsProgressAndASmallOneDoesNot)
{
  static OdStaticRxObject<MeterServices> services;
  for (int lines : { 50, 12000 })
  {
    services.meter = CountingMeter();
    OdDbDatabasePtr db = rendertest::newDrawing();
    db->setAppServices(&services);
    for (int i = 0; i < lines; ++i)
      rendertest::addLine(db, i % 100, i / 100, i % 100 + 0.5, i / 100);
    ViewFixture f(db);
    f.Show();
    const bool large = lines > 10000;
    EXPECT_EQ(services.meter.starts, large ? 1 : 0) << lines;
    EXPECT_EQ(services.meter.stops, services.meter.starts) << lines;
    EXPECT_EQ(services.meter.steps, large ? lines / 1000 : 0) << lines;
    EXPECT_EQ(services.meter.limit, large ? lines / 1000 : 0) << lines;
    EXPECT_EQ(f.device->GetScene()->SpaceOf(db->getModelSpaceId())->index.Size(), std::size_t(lines));
    // Built again while the view paints (a new linetype scale), the graphics show no progress:
    // the meter's widgets would paint inside that paint.
    const int startsBefore = services.meter.starts;
    db->setLTSCALE(2.0);
    f.Grab();
    EXPECT_EQ(services.meter.starts, startsBefore) << lines;
    db->setAppServices(nullptr);
  }
}

TEST(CFxCurveKindsTest, ARegenerationRightAfterShowingTheLayoutBuildsNothingTwice)
{
  ViewFixture f;
  for (int i = 0; i < 10; ++i)
    rendertest::addLine(f.db, i, 0, i, 5);
  f.device->InitializeLayout(OdDbObjectId());
  const std::size_t built = f.device->GetScene()->BuildCount();
  EXPECT_EQ(built, 10u);
  // As a document does when it attaches its drawing.
  f.device->SetRegeneration(true);
  f.device->Update(200, 200, true);
  EXPECT_EQ(f.device->GetScene()->BuildCount(), built);
  // Asked for again later, it builds everything.
  f.device->SetRegeneration(true);
  f.device->Update(200, 200, false);
  EXPECT_EQ(f.device->GetScene()->BuildCount(), 2 * built);
}
