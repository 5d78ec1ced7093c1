// Object-snap points of real entities near a pick.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include "CFxGripPoints.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxOsnapFinder.h"
#include "CFxPickIndex.h"
#include "CFxPickShapeBuilder.h"
#include "OdDbArc.h"
#include "OdDbDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbBlockReference.h"
#include "OdDbEllipse.h"
#include "OdDbRay.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "NestedBlockDrawing.h"
#include "OdDbDictionary.h"
#include "OdDbUnknownObject.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A drawing of a horizontal line (0,0)-(10,0), a vertical line (5,-5)-(5,5) crossing it, a
// circle of radius 5 about (20,0), an upper half arc of radius 2 about (0,10), a point at
// (30,30) and a polyline (40,0)-(50,0)-(50,10); their pick shapes indexed.
struct Drawing
{
  Drawing()
  {
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
    Add(Line(0, 0, 10, 0));
    Add(Line(5, -5, 5, 5));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(20, 0, 0));
    circle->setRadius(5);
    Add(circle);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(OdGePoint3d(0, 10, 0));
    arc->setRadius(2);
    arc->setStartAngle(0);
    arc->setEndAngle(kPi);
    Add(arc);
    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPosition(OdGePoint3d(30, 30, 0));
    Add(point);
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    pline->addVertexAt(0, OdGePoint2d(40, 0));
    pline->addVertexAt(1, OdGePoint2d(50, 0));
    pline->addVertexAt(2, OdGePoint2d(50, 10));
    Add(pline);
  }
  static OdDbLinePtr Line(double x1, double y1, double x2, double y2)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x1, y1, 0));
    line->setEndPoint(OdGePoint3d(x2, y2, 0));
    return line;
  }
  void Add(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = space->appendOdDbEntity(entity);
    index.Insert(CFxPickShapeBuilder::FromEntity(id, entity));
    ids.push_back(id);
  }
  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> ids;  // in the order above
  CFxPickIndex index;
};

}  // namespace

TEST(CFxOsnapFinder, SnapPointsByMode)
{
  Drawing d;
  struct Case
  {
    CFxOsnapFinder::Mode mode;
    QPointF pick;
    bool found;
    OdGePoint3d expected;
  };
  const Case cases[] = {
    { CFxOsnapFinder::kEnd, { 9.5, 0.3 }, true, { 10, 0, 0 } },
    { CFxOsnapFinder::kEnd, { 1.6, 10.9 }, true, { 2, 10, 0 } },       // the arc's start
    { CFxOsnapFinder::kEnd, { 49.5, 0.5 }, true, { 50, 0, 0 } },       // a polyline vertex
    { CFxOsnapFinder::kEnd, { 20, 5.2 }, false, {} },                  // a circle has none
    { CFxOsnapFinder::kMid, { 4.6, 0.3 }, true, { 5, 0, 0 } },
    { CFxOsnapFinder::kMid, { 0.3, 11.8 }, true, { 0, 12, 0 } },       // the arc's middle
    { CFxOsnapFinder::kMid, { 45.5, 0.2 }, true, { 45, 0, 0 } },
    { CFxOsnapFinder::kCenter, { 20, 5.3 }, true, { 20, 0, 0 } },      // picked on the outline
    { CFxOsnapFinder::kCenter, { 20, 0.5 }, false, {} },               // not at the centre
    { CFxOsnapFinder::kQuadrant, { 20.4, 4.8 }, true, { 20, 5, 0 } },
    { CFxOsnapFinder::kQuadrant, { 0.2, 8.1 }, false, {} },            // not on the half arc
    { CFxOsnapFinder::kIntersection, { 5.4, 0.4 }, true, { 5, 0, 0 } },
    { CFxOsnapFinder::kIntersection, { 20, 5 }, false, {} },
    { CFxOsnapFinder::kNode, { 30.5, 29.5 }, true, { 30, 30, 0 } },
    { CFxOsnapFinder::kNearest, { 3, 0.4 }, true, { 3, 0, 0 } },
    { CFxOsnapFinder::kNearest, { 60, 60 }, false, {} },
  };
  for (const Case& c : cases) {
    const std::optional<OdGePoint3d> p = CFxOsnapFinder::Find(d.index, c.mode, c.pick, 1.0);
    ASSERT_EQ(p.has_value(), c.found) << c.mode << " at " << c.pick.x() << "," << c.pick.y();
    if (p)
      EXPECT_TRUE(p->isEqualTo(c.expected, OdGeTol(1e-9))) << c.mode << ": " << p->x << "," << p->y;
  }
}

TEST(CFxOsnapFinder, PerpendicularsFromTheBase)
{
  Drawing d;
  // The foot of the perpendicular from the base on the line under the pick, beyond its end.
  const std::optional<OdGePoint3d> p =
      CFxOsnapFinder::Find(d.index, CFxOsnapFinder::kPerpendicular, QPointF(9, 0.2), 1.0, OdGePoint3d(12, 7, 0));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->isEqualTo(OdGePoint3d(12, 0, 0)));
  // Without a base there is no perpendicular; a zero aperture finds nothing.
  EXPECT_FALSE(CFxOsnapFinder::Find(d.index, CFxOsnapFinder::kPerpendicular, QPointF(9, 0.2), 1.0));
  EXPECT_FALSE(CFxOsnapFinder::Find(d.index, CFxOsnapFinder::kEnd, QPointF(10, 0), 0.0));
}

namespace {

// More kinds of entity: an ellipse about (0,-30) with half axes 4 (along X) and 2, a block
// reference at (100,0) turned by 30 degrees and scaled by 2 of a block holding a line from
// (0,0) to (2,0) and a circle of radius 0.5 about (1,1), a text at (60,60), a ray from
// (-60,60) along +X and a construction line through (-50,80) along +Y.
struct MoreKinds : Drawing
{
  MoreKinds()
  {
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setCenter(OdGePoint3d(0, -30, 0));
    ellipse->setMajorAxis(OdGeVector3d(4, 0, 0));
    ellipse->setRadiusRatio(0.5);
    Add(ellipse);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(QStringLiteral("B")));
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    const OdDbObjectId blockId = blocks->add(block);
    block->appendOdDbEntity(Line(0, 0, 2, 0));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(1, 1, 0));
    circle->setRadius(0.5);
    block->appendOdDbEntity(circle);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(OdGePoint3d(100, 0, 0));
    ref->setRotation(kPi / 6);
    ref->setScaleFactors(OdGeVector3d(2, 2, 2));
    Add(ref);
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(60, 60, 0));
    text->setHeight(2);
    text->setTextString(OdString(QStringLiteral("A")));
    Add(text);
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setBasePoint(OdGePoint3d(-60, 60, 0));
    ray->setUnitDir(OdGeVector3d(1, 0, 0));
    Add(ray);
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(-50, 80, 0));
    xline->setUnitDir(OdGeVector3d(0, 1, 0));
    Add(xline);
  }
};

const double kC = std::cos(kPi / 6), kS = std::sin(kPi / 6);

}  // namespace

TEST(CFxOsnapFinder, EveryKindOfEntityAndBlockContents)
{
  MoreKinds d;
  using F = CFxOsnapFinder;
  struct Case
  {
    F::Mode mode;
    QPointF pick;
    bool found;
    OdGePoint3d expected;
  };
  // The block's line ends at (100,0) + 2 * R30 (2,0); its circle's centre is at
  // (100,0) + 2 * R30 (1,1), radius 1.
  const OdGePoint3d lineEnd(100 + 4 * kC, 4 * kS, 0);
  const OdGePoint3d centre(100 + 2 * kC - 2 * kS, 2 * kS + 2 * kC, 0);
  const Case cases[] = {
    { F::kQuadrant, { 0.3, -28.2 }, true, { 0, -28, 0 } },         // the ellipse's minor axis end
    { F::kQuadrant, { 3.7, -30.2 }, true, { 4, -30, 0 } },
    { F::kCenter, { 4.1, -30 }, true, { 0, -30, 0 } },
    { F::kNearest, { 0, -27.5 }, true, { 0, -28, 0 } },
    { F::kEnd, { lineEnd.x - 0.3, lineEnd.y + 0.2 }, true, lineEnd },
    { F::kMid, { 100 + 2 * kC, 2 * kS + 0.3 }, true, { 100 + 2 * kC, 2 * kS, 0 } },
    { F::kCenter, { centre.x + 1.1, centre.y }, true, centre },
    { F::kInsertion, { 100.3, -0.2 }, true, { 100, 0, 0 } },
    { F::kInsertion, { 60.2, 59.9 }, true, { 60, 60, 0 } },         // the text
    { F::kEnd, { -59.6, 60.3 }, true, { -60, 60, 0 } },             // the ray's start
    { F::kNearest, { 500, 60.4 }, true, { 500, 60, 0 } },           // far along the ray
    { F::kNearest, { -500, 60.4 }, false, {} },                      // behind its start
    { F::kNearest, { -49.7, -400 }, true, { -50, -400, 0 } },       // on the construction line
    { F::kIntersection, { -49.8, 60.2 }, true, { -50, 60, 0 } },    // the ray and the construction line
  };
  // Rays and construction lines have no pick shape: the entities are tried one by one.
  for (const Case& c : cases) {
    const std::optional<F::Snap> s = F::FindAmong(d.ids, 1 << (c.mode - 1), c.pick, 1.0);
    ASSERT_EQ(s.has_value(), c.found) << c.mode << " at " << c.pick.x() << "," << c.pick.y();
    if (s)
      EXPECT_TRUE(s->point.isEqualTo(c.expected, OdGeTol(1e-9))) << c.mode << ": " << s->point.x << "," << s->point.y;
  }
}

TEST(CFxOsnapFinder, TangentsApparentIntersectionsAndExtensions)
{
  Drawing d;
  using F = CFxOsnapFinder;
  // Tangent from (20,10) to the circle of radius 5 about (20,0): the points where the tangents
  // touch, at 60 degrees either side of the way up.
  const std::optional<OdGePoint3d> t = F::Find(d.index, F::kTangent, QPointF(24.5, 2.4), 1.0, OdGePoint3d(20, 10, 0));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isEqualTo(OdGePoint3d(20 + 5 * std::cos(kPi / 6), 2.5, 0), OdGeTol(1e-9))) << t->x << "," << t->y;

  // Two segments that stop short of each other meet where they would cross when extended.
  Drawing e;
  e.Add(Drawing::Line(200, 0, 209.5, 0));
  e.Add(Drawing::Line(210, 0.5, 210, 10));
  EXPECT_FALSE(F::Find(e.index, F::kIntersection, QPointF(209.8, 0.2), 1.0));
  const std::optional<OdGePoint3d> a = F::Find(e.index, F::kApparent, QPointF(209.8, 0.2), 1.0);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isEqualTo(OdGePoint3d(210, 0, 0), OdGeTol(1e-9)));

  // Acquired, both lines lead far beyond their ends; where their extensions cross wins over
  // the points along either.
  F::Context context;
  context.acquired = { e.ids[6], e.ids[7] };
  const std::optional<F::Snap> x = F::FindRunning(e.index, 1 << (F::kExtension - 1), QPointF(230.4, 0.3), 1.0, context);
  ASSERT_TRUE(x);
  EXPECT_TRUE(x->point.isEqualTo(OdGePoint3d(230.4, 0, 0), OdGeTol(1e-9))) << x->point.x << "," << x->point.y;
  EXPECT_FALSE(F::FindRunning(e.index, 1 << (F::kExtension - 1), QPointF(205, 0.3), 1.0, context))
      << "on the line itself is no extension";
  const std::optional<F::Snap> both =
      F::FindRunning(e.index, 1 << (F::kExtension - 1), QPointF(210.3, -0.2), 1.0, context);
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->point.isEqualTo(OdGePoint3d(210, 0, 0), OdGeTol(1e-9)));
  // Parallel: through the base, along an acquired line.
  context.base = OdGePoint3d(0, 50, 0);
  const std::optional<F::Snap> par = F::FindRunning(e.index, 1 << (F::kParallel - 1), QPointF(30, 50.6), 1.0, context);
  ASSERT_TRUE(par);
  EXPECT_TRUE(par->point.isEqualTo(OdGePoint3d(30, 50, 0), OdGeTol(1e-9)));
}

TEST(CFxOsnapFinder, RunningSnapsByOsmode)
{
  Drawing d;
  using F = CFxOsnapFinder;
  struct Case
  {
    int osmode;
    QPointF pick;
    F::Mode mode;  // kNone: nothing found
    OdGePoint3d expected;
  };
  const int end = 1, mid = 2, cen = 4, intersection = 32, nearest = 512;
  const Case cases[] = {
    { end | mid | cen | intersection, { 9.6, 0.3 }, F::kEnd, { 10, 0, 0 } },
    { end | cen | intersection, { 5.3, 0.2 }, F::kIntersection, { 5, 0, 0 } },
    { end | mid, { 4.8, 0.2 }, F::kMid, { 5, 0, 0 } },
    { end | mid | cen | intersection, { 24.8, 1 }, F::kCenter, { 20, 0, 0 } },       // on the circle
    { end | mid | cen | intersection | nearest, { 2.0, 0.3 }, F::kNearest, { 2, 0, 0 } },
    { end | mid | cen | intersection | 16384, { 9.6, 0.3 }, F::kNone, {} },          // snaps off
    { 0, { 9.6, 0.3 }, F::kNone, {} },
    { end, { 60, 60 }, F::kNone, {} },
  };
  for (const Case& c : cases) {
    const std::optional<F::Snap> s = F::FindRunning(d.index, c.osmode, c.pick, 1.0);
    ASSERT_EQ(s.has_value(), c.mode != F::kNone) << c.osmode << " at " << c.pick.x() << "," << c.pick.y();
    if (!s)
      continue;
    EXPECT_EQ(s->mode, c.mode) << c.osmode << " at " << c.pick.x() << "," << c.pick.y();
    EXPECT_TRUE(s->point.isEqualTo(c.expected, OdGeTol(1e-9))) << s->point.x << "," << s->point.y;
  }
  // The walk over every entity finds the same snaps as the index.
  for (const Case& c : cases) {
    const std::optional<F::Snap> a = F::FindRunning(d.index, c.osmode, c.pick, 1.0);
    const std::optional<F::Snap> b = F::FindAmong(d.ids, c.osmode, c.pick, 1.0);
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a)
      EXPECT_TRUE(a->point.isEqualTo(b->point));
  }
}

TEST(CFxInputPointManager, RunningSnapWinsOverTheCursorAndShowsItsMarker)
{
  Drawing d;
  struct Manager : CFxInputPointManagerImpl
  {
    const CFxPickSource* source = nullptr;
    int invalidated = 0;
    const CFxPickSource* OsnapSource() const override { return source; }
    double OsnapAperture() const override { return 1.0; }
    void InvalidateOverlay() override { ++invalidated; }
  } m;
  m.source = &d.index;
  m.SetCurrentOSMODE(1 | 4);
  EXPECT_TRUE(m.InputPoint(OdGePoint3d(9.6, 0.3, 0), d.db.get()).isEqualTo(OdGePoint3d(10, 0, 0)));
  ASSERT_TRUE(m.GetOsnapPoint(false));
  EXPECT_EQ(m.GetOsnapPoint(false)->mode, CFxOsnapFinder::kEnd);
  EXPECT_EQ(m.AcquiredEntities(), std::vector<OdDbObjectId>{ d.ids[0] });
  // The marker is painted where the snap is.
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    m.DrawOsnapMarker(painter, QTransform::fromTranslate(10, 10), Qt::white);  // (10,0) -> pixel (20,10)
  }
  EXPECT_NE(image.pixelColor(20 - CFxInputPointManagerImpl::kMarkerHalfSize, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::black));
  // Away from everything: the cursor as it is, no marker; switched off: no snap either.
  EXPECT_TRUE(m.InputPoint(OdGePoint3d(60, 60, 0), d.db.get()).isEqualTo(OdGePoint3d(60, 60, 0)));
  EXPECT_FALSE(m.GetOsnapPoint(false));
  m.EnableOsnapCalculation(false);
  EXPECT_TRUE(m.InputPoint(OdGePoint3d(9.6, 0.3, 0), d.db.get()).isEqualTo(OdGePoint3d(9.6, 0.3, 0)));
  m.EnableOsnapCalculation(true);
  m.SetCurrentOSMODE(1 | 4 | 16384);
  EXPECT_TRUE(m.InputPoint(OdGePoint3d(9.6, 0.3, 0), d.db.get()).isEqualTo(OdGePoint3d(9.6, 0.3, 0)));
}

TEST(CFxGripPoints, GripsOfEachKindOfEntity)
{
  Drawing d;
  struct Case { size_t entity; std::vector<QPointF> grips; };
  const Case cases[] = {
    { 0, { { 0, 0 }, { 10, 0 }, { 5, 0 } } },                          // line: ends, middle
    { 2, { { 20, 0 }, { 25, 0 }, { 20, 5 }, { 15, 0 }, { 20, -5 } } }, // circle: centre, quadrants
    { 3, { { 2, 10 }, { -2, 10 }, { 0, 12 }, { 0, 10 } } },            // arc: ends, middle, centre
    { 4, { { 30, 30 } } },                                             // point
    { 5, { { 40, 0 }, { 50, 0 }, { 50, 10 }, { 45, 0 }, { 50, 5 } } }, // polyline: vertices, middles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity);
    CFxGripPoints grips;
    grips.UpdateAll({ d.ids[c.entity] });
    ASSERT_EQ(grips.Grips().size(), c.grips.size());
    for (size_t i = 0; i < c.grips.size(); ++i) {
      EXPECT_NEAR(grips.Grips()[i].point.x, c.grips[i].x(), 1e-9) << i;
      EXPECT_NEAR(grips.Grips()[i].point.y, c.grips[i].y(), 1e-9) << i;
      EXPECT_EQ(grips.Grips()[i].id, d.ids[c.entity]);
    }
  }
}

TEST(CFxGripPoints, FollowTheDrawingWhenToldAndFindTheNearestGrip)
{
  Drawing d;
  CFxGripPoints grips;
  grips.UpdateAll({ d.ids[0], d.ids[1] });
  EXPECT_EQ(grips.Grips().size(), 6u);
  // (5,0) is the middle of both lines: the grip of the entity selected first is taken.
  const CFxGripPoints::Grip* hit = grips.Find(QPointF(5.2, 0.1), 0.5);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->id, d.ids[0]);
  EXPECT_TRUE(hit->point.isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_EQ(grips.Find(QPointF(7.5, 0), 0.5), nullptr) << "no grip within the tolerance";

  // The line moves: its grips follow only after the update.
  OdDbLinePtr line = OdDbLine::cast(d.ids[0].openObject(OdDb::kForWrite));
  line->setEndPoint(OdGePoint3d(20, 0, 0));
  EXPECT_EQ(grips.Find(QPointF(20, 0), 0.5), nullptr);
  grips.UpdateAll();
  EXPECT_NE(grips.Find(QPointF(20, 0), 0.5), nullptr);
  EXPECT_NE(grips.Find(QPointF(10, 0), 0.5), nullptr) << "the new middle";

  // An erased entity has no grips; Remove drops one entity's grips.
  line->erase();
  grips.UpdateAll({ d.ids[0], d.ids[1] });
  EXPECT_EQ(grips.Grips().size(), 3u);
  grips.Remove(d.ids[1]);
  EXPECT_TRUE(grips.IsEmpty());
}

// What lies on a locked layer cannot be edited: selected, it shows no grips, and shows them
// again once its layer is unlocked and the grips are brought up to date.
TEST(CFxGripPoints, AnEntityOnALockedLayerShowsNoGrips)
{
  Drawing d;
  OdDbLayerTablePtr table = OdDbLayerTable::cast(d.db->getLayerTableId().openObject(OdDb::kForWrite));
  OdDbLayerTableRecordPtr locked = OdDbLayerTableRecord::createObject();
  locked->setName(OdString(u"Locked"));
  locked->setIsLocked(true);
  const OdDbObjectId layer = table->add(locked.get());
  OdDbEntity::cast(d.ids[2].openObject(OdDb::kForWrite))->setLayer(layer);

  CFxGripPoints grips;
  grips.UpdateAll({ d.ids[0], d.ids[2] });
  EXPECT_EQ(grips.Grips().size(), 3u) << "the line's grips only";
  EXPECT_EQ(grips.Find(QPointF(20, 0), 0.5), nullptr) << "no grip at the locked circle's centre";

  OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsLocked(false);
  grips.UpdateAll();
  EXPECT_EQ(grips.Grips().size(), 8u);
  EXPECT_NE(grips.Find(QPointF(20, 0), 0.5), nullptr);
}

TEST(CFxGripPoints, AHotGripLeavesWithItsEntitysSelection)
{
  Drawing d;
  CFxInputPointManagerImpl manager;
  manager.UpdateOnMainSelectionChanged({ d.ids[0], d.ids[2] });
  EXPECT_EQ(manager.GetGripPointsImpl().Grips().size(), 8u);
  const CFxGripPoints::Grip* circleCentre = manager.GetGripPointsImpl().Find(QPointF(20, 0), 0.1);
  ASSERT_NE(circleCentre, nullptr);
  manager.SetGripPoint(circleCentre);
  // The line leaves the set: the hot grip on the circle stays.
  manager.UpdateOnMainSelectionChanged({ d.ids[2] });
  ASSERT_NE(manager.GetGripPoint(), nullptr);
  EXPECT_EQ(manager.GetGripPoint()->id, d.ids[2]);
  // The circle leaves: no hot grip, no grips.
  manager.UpdateOnMainSelectionChanged({});
  EXPECT_EQ(manager.GetGripPoint(), nullptr);
  EXPECT_TRUE(manager.GetGripPointsImpl().IsEmpty());

  // Up to the limit every entity shows its grips; above it none does.
  std::vector<OdDbObjectId> many;
  for (size_t i = 0; i < CFxInputPointManagerImpl::kGripEntityLimit; ++i)
    many.push_back(d.ids[i % d.ids.size()]);
  manager.UpdateOnMainSelectionChanged(many);
  EXPECT_FALSE(manager.GetGripPointsImpl().IsEmpty());
  many.push_back(d.ids[0]);
  manager.UpdateOnMainSelectionChanged(many);
  EXPECT_TRUE(manager.GetGripPointsImpl().IsEmpty());
}

// The extended intersection keeps the heights of the curves where they meet: two lines at the
// same height meet at that height; at different heights they meet in space nowhere, though seen
// from above they still seem to; a line meets a circle raised to its height there, and a sloping
// line is met at its height over the crossing.
TEST(CFxOsnapFinder, ExtendedIntersectionsKeepTheHeightsWhereTheCurvesMeet)
{
  Drawing d;
  const auto line3d = [&](OdGePoint3d a, OdGePoint3d b) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    d.Add(line);
    return d.ids.back();
  };
  const OdDbObjectId low = line3d({ 100, 0, 5 }, { 104, 0, 5 });       // y = 0 at z 5, stops short of x 110
  const OdDbObjectId high = line3d({ 110, 2, 5 }, { 110, 6, 5 });      // x = 110 at z 5, stops short of y 0
  const OdDbObjectId higher = line3d({ 120, 2, 8 }, { 120, 6, 8 });    // x = 120 at z 8
  const OdDbObjectId slope = line3d({ 130, 2, 0 }, { 130, 6, 4 });     // x = 130, z rises 1 a unit of y
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(150, 0, 5));
  circle->setRadius(4);
  d.Add(circle);
  const OdDbObjectId ring = d.ids.back();

  struct Case
  {
    const char* what;
    OdDbObjectId second;
    QPointF secondPick;
    bool inSpace;
    std::vector<OdGePoint3d> expected;
  };
  const Case cases[] = {
    { "same height", high, { 110, 4 }, true, { { 110, 0, 5 } } },
    { "different heights, in space", higher, { 120, 4 }, true, {} },
    { "different heights, seen from above", higher, { 120, 4 }, false, { { 120, 0, 5 } } },
    { "a sloping line, in space", slope, { 130, 4 }, true, {} },
    { "a sloping line, seen from above", slope, { 130, 4 }, false, { { 130, 0, 5 } } },
    { "a circle at the same height", ring, { 150, 4 }, true, { { 146, 0, 5 }, { 154, 0, 5 } } },
  };
  for (const Case& c : cases) {
    const std::vector<OdGePoint3d> points =
        CFxOsnapFinder::ExtendedIntersections(low, QPointF(102, 0), c.second, c.secondPick, c.inSpace);
    ASSERT_EQ(points.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-9) << c.what;
      EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-9) << c.what;
      EXPECT_NEAR(points[i].z, c.expected[i].z, 1e-9) << c.what;
    }
  }
  // The sloping line extended reaches y = 0 at z -2, where a flat line at -2 meets it.
  const OdDbObjectId flatAtMinusTwo = line3d({ 125, 0, -2 }, { 128, 0, -2 });
  const std::vector<OdGePoint3d> met =
      CFxOsnapFinder::ExtendedIntersections(slope, QPointF(130, 4), flatAtMinusTwo, QPointF(126, 0), true);
  ASSERT_EQ(met.size(), 1u);
  EXPECT_NEAR(met[0].x, 130, 1e-9);
  EXPECT_NEAR(met[0].y, 0, 1e-9);
  EXPECT_NEAR(met[0].z, -2, 1e-9);
}

// A clipped block reference offers the snaps of what shows of its block: none of what the clip
// hides, and no middle of a line that it cuts; an inverted clip hides what the other shows.
TEST(CFxOsnapFinder, AClippedReferenceSnapsOnlyToWhatShows)
{
  using F = CFxOsnapFinder;
  struct Case { F::Mode mode; QPointF pick; bool found; bool foundInverted; OdGePoint3d expected; };
  // Block: a line (0,0)-(10,0) and a circle of radius 2 about (8,5); the reference at (100,0),
  // clipped to (-1,-1)-(6.5,6.5) of the block: the line shows up to x 6.5, the circle's left part.
  const Case cases[] = {
    { F::kEnd, { 100.2, 0.3 }, true, false, { 100, 0, 0 } },
    { F::kEnd, { 109.8, 0.3 }, false, true, { 110, 0, 0 } },
    { F::kMid, { 105, 0.3 }, false, false, {} },               // the middle of the whole line: not offered
    { F::kNearest, { 104, 0.3 }, true, false, { 104, 0, 0 } },
    { F::kNearest, { 108, 0.3 }, false, true, { 108, 0, 0 } },
    { F::kQuadrant, { 106.2, 5.2 }, true, false, { 106, 5, 0 } },
    { F::kQuadrant, { 110.2, 5.2 }, false, true, { 110, 5, 0 } },
    { F::kCenter, { 106.2, 5.5 }, true, false, { 108, 5, 0 } },  // the curve shown under the pick
    { F::kInsertion, { 100.2, 0.2 }, true, true, { 100, 0, 0 } },  // the reference's own point
  };
  for (const bool inverted : { false, true }) {
    Drawing d;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(QStringLiteral("CLIPPED")));
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(d.db->getBlockTableId().openObject(OdDb::kForWrite));
    const OdDbObjectId blockId = blocks->add(block);
    block->appendOdDbEntity(Drawing::Line(0, 0, 10, 0));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(8, 5, 0));
    circle->setRadius(2);
    block->appendOdDbEntity(circle);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(OdGePoint3d(100, 0, 0));
    d.Add(ref);
    nestedblocks::clipReference(ref.get(), -1, -1, 6.5, 6.5, inverted);
    const std::vector<OdDbObjectId> only = { d.ids.back() };
    for (const Case& c : cases) {
      const bool found = inverted ? c.foundInverted : c.found;
      const std::optional<F::Snap> s = F::FindAmong(only, 1 << (c.mode - 1), c.pick, 0.6);
      ASSERT_EQ(s.has_value(), found) << "inverted " << inverted << ": " << c.mode << " at " << c.pick.x() << ","
                                      << c.pick.y();
      if (s)
        EXPECT_TRUE(s->point.isEqualTo(c.expected, OdGeTol(1e-6))) << c.mode << ": " << s->point.x << "," << s->point.y;
    }
  }
}
