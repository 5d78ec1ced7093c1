// Object-snap points of real entities near a pick.
#include <gtest/gtest.h>

#include <cmath>
#include "CFxGripPoints.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxOsnapFinder.h"
#include "CFxPickIndex.h"
#include "CFxPickShapeBuilder.h"
#include "OdDbArc.h"
#include "OdDbDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"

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
