// Rays and construction lines in the view: the spatial index knows them by their base points
// alone, yet a pick anywhere along their visible length finds them, running snaps see them, and a
// window never holds them whole.
#include "CFxOsnapFinder.h"
#include "CFxPickShapeBuilder.h"
#include "CFxViewPickSource.h"
#include "ViewFixture.h"

#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbRay.h"
#include "OdDbXline.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

namespace {

struct UnboundedDrawing
{
  UnboundedDrawing()
  {
    OdDbRayPtr r = OdDbRay::createObject();
    r->setBasePoint(OdGePoint3d(10, 10, 0));
    r->setUnitDir(OdGeVector3d(std::sqrt(0.5), std::sqrt(0.5), 0));
    ray = rendertest::addToModelSpace(f.db.get(), r);
    OdDbXlinePtr x = OdDbXline::createObject();
    x->setBasePoint(OdGePoint3d(50, 20, 0));
    x->setUnitDir(OdGeVector3d(1, 0, 0));
    xline = rendertest::addToModelSpace(f.db.get(), x);
    line = rendertest::addLine(f.db.get(), 60, 60, 90, 60);
    f.Show();
  }
  // The ids a pick box of half-side 1 about (x, y) finds.
  std::vector<OdDbObjectId> PickedAt(double x, double y)
  {
    std::vector<const CFxPickShape*> found;
    source.Query(QRectF(x - 1, y - 1, 2, 2), found);
    std::vector<OdDbObjectId> ids;
    for (const CFxPickShape* s : found)
      if (s->DistanceTo(QPointF(x, y)) <= 1)
        ids.push_back(s->Id());
    return ids;
  }
  static bool Has(const std::vector<OdDbObjectId>& ids, const OdDbObjectId& id)
  {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }

  ViewFixture f;
  OdDbObjectId ray, xline, line;
  CFxViewPickSource source{ f.device.get() };
};

}  // namespace

TEST(CFxUnboundedPick, APickAlongARayOrConstructionLineFindsIt)
{
  UnboundedDrawing d;
  struct Case { double x, y; bool ray, xline; };
  const Case cases[] = {
    { 80, 80.3, true, false },   // far along the ray from its base
    { 10.2, 10, true, false },   // at its base
    { 5, 5, false, false },      // behind the base: a ray runs one way only
    { 97, 20.4, false, true },   // the construction line both ways from its base
    { 1, 19.8, false, true },
    { 20, 20, true, true },      // where they cross
    { 40, 70, false, false },
  };
  for (const Case& c : cases) {
    const std::vector<OdDbObjectId> ids = d.PickedAt(c.x, c.y);
    EXPECT_EQ(UnboundedDrawing::Has(ids, d.ray), c.ray) << c.x << "," << c.y;
    EXPECT_EQ(UnboundedDrawing::Has(ids, d.xline), c.xline) << c.x << "," << c.y;
  }
}

TEST(CFxUnboundedPick, TheirShapesEndAtTheViewAndAWindowNeverHoldsThemWhole)
{
  UnboundedDrawing d;
  std::vector<const CFxPickShape*> found;
  d.source.Query(QRectF(96, 19, 2, 2), found);
  ASSERT_EQ(found.size(), 1u);
  const QRectF view = d.f.device->GetActiveView()->VisibleWorldRect();
  EXPECT_LE(found.front()->Bounds().width(), view.width() + 2) << "bounded to the view, not endless";

  std::vector<OdDbObjectId> inside;
  std::vector<const CFxPickShape*> others;
  d.source.QueryInside(QRectF(0, 0, 100, 100), inside, others);
  EXPECT_EQ(inside, std::vector<OdDbObjectId>{ d.line }) << "only the line lies wholly in the window";
  std::vector<OdDbObjectId> crossing;
  for (const CFxPickShape* s : others)
    if (s->TouchesRect(QRectF(0, 0, 100, 100)))
      crossing.push_back(s->Id());
  EXPECT_TRUE(UnboundedDrawing::Has(crossing, d.ray));
  EXPECT_TRUE(UnboundedDrawing::Has(crossing, d.xline));
}

// Whether the index gave a ray by its base point or not, a window's candidates hold it once,
// and only where its piece within the view reaches the window.
TEST(CFxUnboundedPick, AWindowFindsThemOnceWhereverTheirBasePointsLie)
{
  UnboundedDrawing d;
  struct Case { QRectF window; bool ray, xline; };
  const Case cases[] = {
    { QRectF(0, 0, 100, 100), true, true },     // both base points inside
    { QRectF(70, 15, 20, 20), false, true },    // neither base point inside; the construction line crosses it
    { QRectF(70, 65, 20, 20), true, false },    // far along the ray from its base
    { QRectF(45, 15, 10, 10), false, true },    // the construction line's base point alone
    { QRectF(0, 30, 5, 5), false, false },      // off both
  };
  for (const Case& c : cases) {
    std::vector<OdDbObjectId> inside;
    std::vector<const CFxPickShape*> others;
    d.source.QueryInside(c.window, inside, others);
    std::vector<OdDbObjectId> candidates;
    for (const CFxPickShape* s : others)
      candidates.push_back(s->Id());
    EXPECT_FALSE(UnboundedDrawing::Has(inside, d.ray) || UnboundedDrawing::Has(inside, d.xline)) << c.window.x();
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), d.ray), c.ray ? 1 : 0) << c.window.x() << "," << c.window.y();
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), d.xline), c.xline ? 1 : 0) << c.window.x() << "," << c.window.y();
  }
}

TEST(CFxUnboundedPick, RunningSnapsFindTheirCrossingAndPoints)
{
  UnboundedDrawing d;
  const int intersection = 1 << (CFxOsnapFinder::kIntersection - 1);
  const std::optional<CFxOsnapFinder::Snap> crossing = CFxOsnapFinder::FindRunning(d.source, intersection, QPointF(20.4, 19.7), 1.0);
  ASSERT_TRUE(crossing);
  EXPECT_NEAR(crossing->point.x, 20, 1e-9);
  EXPECT_NEAR(crossing->point.y, 20, 1e-9);
  const int nearest = 1 << (CFxOsnapFinder::kNearest - 1);
  const std::optional<CFxOsnapFinder::Snap> on = CFxOsnapFinder::FindRunning(d.source, nearest, QPointF(85, 20.5), 1.0);
  ASSERT_TRUE(on);
  EXPECT_EQ(on->id, d.xline);
  EXPECT_NEAR(on->point.y, 20, 1e-9);
}

TEST(CFxUnboundedPick, ClippingALineToARectangle)
{
  struct Case { QPointF base, direction; bool ray; bool hits; QLineF expected; };
  const QRectF rect(0, 0, 10, 10);
  const Case cases[] = {
    { { 5, 5 }, { 1, 0 }, false, true, { { 0, 5 }, { 10, 5 } } },
    { { 5, 5 }, { 1, 0 }, true, true, { { 5, 5 }, { 10, 5 } } },
    { { -5, 5 }, { -1, 0 }, true, false, {} },                 // pointing away
    { { -5, 0 }, { 1, 1 }, false, true, { { 0, 5 }, { 5, 10 } } },
    { { 5, 20 }, { 1, 0 }, false, false, {} },                 // parallel, outside
    { { 5, 5 }, { 0, 0 }, false, false, {} },                  // no direction
    { { qQNaN(), 5 }, { 1, 0 }, false, false, {} },
  };
  for (const Case& c : cases) {
    QLineF out;
    ASSERT_EQ(CFxPickShapeBuilder::ClipLine(c.base, c.direction, c.ray, rect, out), c.hits) << c.base.x() << "," << c.base.y();
    if (c.hits) {
      EXPECT_NEAR(out.p1().x(), c.expected.p1().x(), 1e-12);
      EXPECT_NEAR(out.p1().y(), c.expected.p1().y(), 1e-12);
      EXPECT_NEAR(out.p2().x(), c.expected.p2().x(), 1e-12);
      EXPECT_NEAR(out.p2().y(), c.expected.p2().y(), 1e-12);
    }
  }
}

// What the view does not draw is not picked: a line on a frozen layer or on one switched off is
// found neither by a pick on it nor by a window about it, and comes back with its layer.
TEST(CFxUnboundedPick, NothingOnAFrozenOrSwitchedOffLayerIsPicked)
{
  UnboundedDrawing d;
  OdDbLayerTablePtr table = OdDbLayerTable::cast(d.f.db->getLayerTableId().openObject(OdDb::kForWrite));
  OdDbLayerTableRecordPtr hidden = OdDbLayerTableRecord::createObject();
  hidden->setName(OdString(u"Hidden"));
  const OdDbObjectId layer = table->add(hidden.get());
  OdDbEntity::cast(d.line.openObject(OdDb::kForWrite))->setLayer(layer);

  const auto found = [&] {
    std::vector<OdDbObjectId> inside;
    std::vector<const CFxPickShape*> others;
    d.source.QueryInside(QRectF(55, 55, 40, 10), inside, others);
    std::vector<OdDbObjectId> ids;
    d.source.QueryIds(QRectF(70, 59, 2, 2), ids);
    return std::make_tuple(UnboundedDrawing::Has(d.PickedAt(75, 60), d.line), UnboundedDrawing::Has(inside, d.line),
                           UnboundedDrawing::Has(ids, d.line));
  };
  EXPECT_EQ(found(), std::make_tuple(true, true, true));
  for (int state = 0; state < 2; ++state) {
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite));
    rec->setIsFrozen(state == 0);
    rec->setIsOff(state == 1);
    rec.release();
    EXPECT_EQ(found(), std::make_tuple(false, false, false)) << (state == 0 ? "frozen" : "off");
  }
  OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsOff(false);
  EXPECT_EQ(found(), std::make_tuple(true, true, true));
}
