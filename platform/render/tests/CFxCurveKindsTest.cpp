// Polylines of the older kinds, bulges, rays and points drawn where their geometry lies, and the
// regeneration of a large drawing shown through the host's progress meter.
#include "ViewFixture.h"

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "MeterServices.h"
#include "OdDbHostAppServices.h"
#include "CFxPickShapeBuilder.h"
#include "CFxScene.h"
#include "OdDbArc.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbRay.h"
#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

// A polyface mesh draws the visible edges of its faces; a polygon mesh its rows and columns.
TEST(CFxCurveKindsTest, MeshesDrawTheirEdges)
{
  ViewFixture f;
  // A square face from (10, 10) to (40, 40), its edge from the first corner hidden.
  OdDbPolyFaceMeshPtr faces = OdDbPolyFaceMesh::createObject();
  faces->setColorIndex(1);
  rendertest::addToModelSpace(f.db, faces);
  for (const OdGePoint3d& p : { OdGePoint3d(10, 10, 0), OdGePoint3d(40, 10, 0), OdGePoint3d(40, 40, 0),
                                OdGePoint3d(10, 40, 0) })
  {
    OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
    v->setPosition(p);
    faces->appendVertex(v);
  }
  OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
  for (int corner = 0; corner < 4; ++corner)
    face->setVertexAt(corner, OdInt16(corner == 0 ? -1 : corner + 1));
  faces->appendFaceRecord(face);
  faces.release();
  // A mesh of 2 by 2 vertices from (60, 60) to (90, 90).
  OdDbPolygonMeshPtr grid = OdDbPolygonMesh::createObject();
  grid->setColorIndex(3);
  grid->setMSize(2);
  grid->setNSize(2);
  rendertest::addToModelSpace(f.db, grid);
  for (const OdGePoint3d& p : { OdGePoint3d(60, 60, 0), OdGePoint3d(90, 60, 0), OdGePoint3d(60, 90, 0),
                                OdGePoint3d(90, 90, 0) })
  {
    OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
    v->setPosition(p);
    grid->appendVertex(v);
  }
  grid.release();
  f.Show();
  const QImage image = f.Grab();
  EXPECT_EQ(f.Drawn(image, 25, 10, 2), 0);            // the hidden edge
  for (const QPoint& edge : { QPoint(40, 25), QPoint(25, 40), QPoint(10, 25) })
    EXPECT_GT(f.Count(image, edge.x(), edge.y(), 1, 0xFF0000), 0) << edge.x() << "," << edge.y();
  EXPECT_EQ(f.Drawn(image, 25, 25, 3), 0);            // a face is drawn as its edges only
  for (const QPoint& edge : { QPoint(75, 60), QPoint(75, 90), QPoint(60, 75), QPoint(90, 75) })
    EXPECT_GT(f.Count(image, edge.x(), edge.y(), 1, 0x00FF00), 0) << edge.x() << "," << edge.y();
  EXPECT_EQ(f.Drawn(image, 75, 75, 3), 0);
}

using rendertest::CountingMeter;
using rendertest::MeterServices;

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

// Circles and circular arcs are kept in fewer points than other arcs; whatever kind keeps an
// arc gives back the very numbers it was given, so that it is drawn and picked the same.
TEST(CFxCurveKindsTest, ArcsKeptShorterGiveBackTheirExactNumbers)
{
  using G = CFxEntityGraphics;
  const double r = 0.25 + 3 * 0.01;   // no short binary fraction
  struct Case
  {
    const char* name;
    G::Arc arc;
    G::Kind kind;
    std::uint32_t count;
  };
  const Case cases[] = {
    { "circle", { QPointF(7.1, -3.3), QPointF(r, 0), QPointF(0, r), 0.0, 2 * 3.14159265358979323846 }, G::kCircle, 2 },
    { "circle from another start", { QPointF(1, 2), QPointF(r, 0), QPointF(0, r), 0.7, 0.7 + G::kTurn }, G::kCircle, 2 },
    { "arc", { QPointF(1e6 + 0.1, 2), QPointF(r, 0), QPointF(0, r), 0.1, 2.1 }, G::kCircleArc, 3 },
    { "arc one bit short of a turn", { QPointF(1, 2), QPointF(r, 0), QPointF(0, r), 0.5, std::nextafter(0.5 + G::kTurn, 0.0) },
      G::kCircleArc, 3 },
    { "ellipse", { QPointF(1, 2), QPointF(2 * r, 0), QPointF(0, r), 0.0, G::kTurn }, G::kArc, 4 },
    { "turned circle", { QPointF(1, 2), QPointF(0, r), QPointF(-r, 0), 0.0, G::kTurn }, G::kArc, 4 },
    { "mirrored circle", { QPointF(1, 2), QPointF(r, 0), QPointF(0, -r), 0.0, G::kTurn }, G::kArc, 4 },
    { "negative zero in an axis", { QPointF(1, 2), QPointF(r, -0.0), QPointF(0, r), 0.0, G::kTurn }, G::kArc, 4 },
  };
  const auto bits = [](double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    QPointF points[4];
    G::Run run;
    run.kind = G::StoreArc(c.arc, points, run.count);
    EXPECT_EQ(run.kind, c.kind);
    EXPECT_EQ(run.count, c.count);
    G::Arc back;
    ASSERT_TRUE(G::ArcOf(run, points, back));
    const double given[] = { c.arc.centre.x(), c.arc.centre.y(), c.arc.first.x(), c.arc.first.y(), c.arc.second.x(),
                             c.arc.second.y(), c.arc.start, c.arc.end };
    const double got[] = { back.centre.x(), back.centre.y(), back.first.x(), back.first.y(), back.second.x(),
                           back.second.y(), back.start, back.end };
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(bits(got[i]), bits(given[i])) << "number " << i;
    // Fewer points than the kind needs are no arc.
    run.count = c.count - 1;
    EXPECT_FALSE(G::ArcOf(run, points, back));
  }
}

// A circle and an arc drawn and picked where they lie, stored in their short kinds.
TEST(CFxCurveKindsTest, CirclesAndArcsKeptShortAreDrawnAndPickedOnTheirCurve)
{
  ViewFixture f;
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(20, 20, 0));
  circle->setRadius(10);
  circle->setColorIndex(1);
  rendertest::addToModelSpace(f.db, circle);
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(60, 20, 0));
  arc->setRadius(10);
  arc->setStartAngle(0);
  arc->setEndAngle(3.14159265358979323846 / 2);
  arc->setColorIndex(3);
  rendertest::addToModelSpace(f.db, arc);
  f.Show();
  const CFxScene::Space* space = f.device->GetScene()->SpaceOf(f.device->GetSpaceBlock());
  ASSERT_NE(space, nullptr);
  std::vector<CFxEntityGraphics::Kind> kinds;
  for (const CFxScene::Record& rec : space->records)
    for (std::uint32_t k = 0; k < rec.runCount; ++k)
      kinds.push_back(space->runs[rec.firstRun + k].kind);
  EXPECT_EQ(kinds, (std::vector<CFxEntityGraphics::Kind>{ CFxEntityGraphics::kCircle, CFxEntityGraphics::kCircleArc }));
  const QImage image = f.Grab();
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
  // On the circle's curve at its top and left, not at its centre; the arc's quarter from its
  // start (east) to its end (north), none of the rest of its circle.
  EXPECT_GT(f.Count(image, 20, 30, 2, red), 0);
  EXPECT_GT(f.Count(image, 10, 20, 2, red), 0);
  EXPECT_EQ(f.Count(image, 20, 20, 3, red), 0);
  EXPECT_GT(f.Count(image, 70, 20, 2, green), 0);
  EXPECT_GT(f.Count(image, 60 + 7.07, 20 + 7.07, 2, green), 0);
  EXPECT_EQ(f.Count(image, 50, 20, 2, green), 0);
  EXPECT_EQ(f.Count(image, 60, 10, 2, green), 0);
  // The pick outlines made from the graphics follow the curves.
  ASSERT_EQ(space->records.size(), 2u);
  const CFxPickShape c = CFxPickShapeBuilder::FromGraphics(circle->objectId(), *space, space->records[0]);
  const CFxPickShape a = CFxPickShapeBuilder::FromGraphics(arc->objectId(), *space, space->records[1]);
  EXPECT_LT(c.DistanceTo(QPointF(20, 30)), 0.1);
  EXPECT_LT(c.DistanceTo(QPointF(27.07, 12.93)), 0.1);
  EXPECT_NEAR(c.DistanceTo(QPointF(20, 20)), 10, 0.1);
  EXPECT_LT(a.DistanceTo(QPointF(60, 30)), 0.1);
  EXPECT_NEAR(a.DistanceTo(QPointF(50, 20)), std::hypot(10.0, 10.0), 0.1) << "west of the arc's centre: nearest its end";
}

// A light polyline of arcs in the drawing's plane keeps its vertices and bulges, fewer points
// than its arcs' points; it is drawn, boxed and picked on the points they stand for.
TEST(CFxCurveKindsTest, PolylinesOfArcsKeepTheirBulgesAndAreDrawnOnTheirArcs)
{
  using G = CFxEntityGraphics;
  ViewFixture f;
  // A closed triangle whose third segment, from (30, 80) back to (10, 50), bows out to the west
  // (bulge 0.5: its middle 9.01 from its chord's middle (20, 65), at (12.5, 70)).
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  pl->addVertexAt(0, OdGePoint2d(10, 50));
  pl->addVertexAt(1, OdGePoint2d(50, 50));
  pl->addVertexAt(2, OdGePoint2d(30, 80), 0.5);
  pl->setClosed(true);
  pl->setColorIndex(1);
  rendertest::addToModelSpace(f.db, pl);
  f.Show();
  const CFxScene::Space* space = f.device->GetScene()->SpaceOf(f.device->GetSpaceBlock());
  ASSERT_NE(space, nullptr);
  ASSERT_EQ(space->records.size(), 1u);
  const CFxScene::Record& rec = space->records[0];
  ASSERT_EQ(rec.runCount, 1u);
  const G::Run& run = space->runs[rec.firstRun];
  EXPECT_EQ(run.kind, G::kBulged);
  EXPECT_EQ(run.count, G::BulgedCount(3, true));
  std::vector<QPointF> flat;
  G::Run drawn;
  ASSERT_TRUE(G::FlattenBulged(run, space->points.data() + run.start, flat, drawn));
  EXPECT_EQ(drawn.kind, G::kClosed);
  EXPECT_EQ(drawn.count, flat.size());
  EXPECT_GT(flat.size(), std::size_t(run.count));
  EXPECT_EQ(flat[0], QPointF(10, 50));
  EXPECT_EQ(flat[1], QPointF(50, 50));
  EXPECT_EQ(flat[2], QPointF(30, 80));
  // The box is the box of those points, to the last bit.
  QPointF least = flat[0], greatest = flat[0];
  for (const QPointF& p : flat)
  {
    least = QPointF(std::min(least.x(), p.x()), std::min(least.y(), p.y()));
    greatest = QPointF(std::max(greatest.x(), p.x()), std::max(greatest.y(), p.y()));
  }
  const QRectF box(least, greatest);
  EXPECT_EQ(rec.box.left(), box.left());
  EXPECT_EQ(rec.box.top(), box.top());
  EXPECT_EQ(rec.box.width(), box.width());
  EXPECT_EQ(rec.box.height(), box.height());
  EXPECT_LT(box.left(), 12.6);
  const QImage image = f.Grab();
  EXPECT_GT(f.Count(image, 12.5, 70, 1, qRgb(255, 0, 0)), 0);   // on the arc
  EXPECT_EQ(f.Count(image, 20, 65, 2, qRgb(255, 0, 0)), 0);     // not on its chord
  const CFxPickShape shape = CFxPickShapeBuilder::FromGraphics(pl->objectId(), *space, rec);
  EXPECT_LT(shape.DistanceTo(QPointF(12.5, 70)), 0.1);
  EXPECT_NEAR(shape.DistanceTo(QPointF(20, 65)), 9.01, 0.1);
  EXPECT_LT(shape.DistanceTo(QPointF(30, 50)), 1e-9);

  // Points that hold no polyline draw nothing.
  std::vector<QPointF> kept(space->points.begin() + run.start, space->points.begin() + run.start + run.count);
  struct Bad
  {
    const char* name;
    QPointF head;
    std::uint32_t count;
  };
  const Bad bad[] = {
    { "one vertex", QPointF(1, 1), run.count },
    { "a vertex count that is no whole number", QPointF(2.5, 1), run.count },
    { "more vertices than points", QPointF(1e9, 1), run.count },
    { "a vertex count that is not a number", QPointF(std::nan(""), 1), run.count },
    { "points of a polyline that is not closed", QPointF(3, 0), run.count },
    { "a point short", QPointF(3, 1), run.count - 1 },
  };
  for (const Bad& b : bad)
  {
    SCOPED_TRACE(b.name);
    std::vector<QPointF> points = kept;
    points[0] = b.head;
    G::Run r = run;
    r.count = b.count;
    EXPECT_FALSE(G::FlattenBulged(r, points.data(), flat, drawn));
  }
}
