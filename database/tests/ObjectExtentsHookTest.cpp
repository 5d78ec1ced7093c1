// Extents that the database-library hook measures for the engine: exact bounds of arcs,
// ellipses and bulged polyline segments, thickness, unbounded lines by extents mode, and the
// per-object cache with its two slots, which never answers for an object being changed.
#include "DatabaseTestEnvironment.h"

#include "CFxDbExtensionImpl.h"
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdGeExtents3d.h"
#include "OdGeNurbs.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-9;

void expectBox(const OdGeExtents3d& e, OdGePoint3d lo, OdGePoint3d hi)
{
  EXPECT_NEAR(e.minPoint().x, lo.x, kTol);
  EXPECT_NEAR(e.minPoint().y, lo.y, kTol);
  EXPECT_NEAR(e.minPoint().z, lo.z, kTol);
  EXPECT_NEAR(e.maxPoint().x, hi.x, kTol);
  EXPECT_NEAR(e.maxPoint().y, hi.y, kTol);
  EXPECT_NEAR(e.maxPoint().z, hi.z, kTol);
}

class ObjectExtentsHook : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The engine tells the installed hook of changed and deleted objects.
    previous = GetFxDbExtension();
    SetFxDbExtension(&hook);
    db = newDatabase();
    space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  }
  void TearDown() override
  {
    space.release();
    db.release();
    SetFxDbExtension(previous);
  }
  // Appends the entity to model space, closes it and hands it back open for read.
  template <class T>
  OdSmartPtr<T> add(OdSmartPtr<T>& entity)
  {
    const OdDbObjectId id = space->appendOdDbEntity(entity.get());
    entity.release();
    return OdSmartPtr<T>(T::cast(id.openObject(OdDb::kForRead)));
  }
  OdSmartPtr<OdDbArc> arc(double startDeg, double endDeg)
  {
    OdSmartPtr<OdDbArc> a = OdDbArc::createObject();
    a->setRadius(2.0);
    a->setStartAngle(startDeg * kPi / 180);
    a->setEndAngle(endDeg * kPi / 180);
    return add(a);
  }
  OdSmartPtr<OdDbPolyline> polyline(std::initializer_list<OdGePoint2d> points, double bulge, double thickness)
  {
    OdSmartPtr<OdDbPolyline> p = OdDbPolyline::createObject();
    unsigned i = 0;
    for (const OdGePoint2d& pt : points)
      p->addVertexAt(i++, pt, bulge);
    p->setThickness(thickness);
    return add(p);
  }

  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = nullptr;
  CFxDatabaseImplPtr db;
  OdDbBlockTableRecordPtr space;
  OdGeExtents3d e;
};

} // namespace

TEST_F(ObjectExtentsHook, ArcsCrossingTheAxesReachTheirExtremes)
{
  const double c80 = 2 * std::cos(80 * kPi / 180), s80 = 2 * std::sin(80 * kPi / 180);
  ASSERT_EQ(hook.getObjectExtents(arc(80, 100).get(), e, true, false), eOk);
  expectBox(e, { -c80, s80, 0 }, { c80, 2, 0 });
  ASSERT_EQ(hook.getObjectExtents(arc(80, 190).get(), e, true, false), eOk);
  expectBox(e, { -2, 2 * std::sin(190 * kPi / 180), 0 }, { c80, 2, 0 });
  // An arc across the zero angle (350° to 10°) passes the +x axis only.
  ASSERT_EQ(hook.getObjectExtents(arc(350, 10).get(), e, true, false), eOk);
  expectBox(e, { 2 * std::cos(10 * kPi / 180), -2 * std::sin(10 * kPi / 180), 0 }, { 2, 2 * std::sin(10 * kPi / 180), 0 });
}

TEST_F(ObjectExtentsHook, CirclesLieInThePlaneOfTheirNormal)
{
  // Centres are kept in the circle's own plane: with the normal along -z that plane's x axis
  // points along -x, so the centre (5, 0) lies at x = -5.
  OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(5, 0, 0));
  c->setRadius(1);
  c->setNormal(OdGeVector3d(0, 0, -1));
  ASSERT_EQ(hook.getObjectExtents(add(c).get(), e, false, false), eOk);
  expectBox(e, { -6, -1, 0 }, { -4, 1, 0 });

  // A circle standing upright (normal along +x) spans y and z.
  OdSmartPtr<OdDbCircle> up = OdDbCircle::createObject();
  up->setRadius(2);
  up->setNormal(OdGeVector3d(1, 0, 0));
  ASSERT_EQ(hook.getObjectExtents(add(up).get(), e, false, false), eOk);
  expectBox(e, { 0, -2, -2 }, { 0, 2, 2 });
}

TEST_F(ObjectExtentsHook, RotatedEllipseHasItsExactBox)
{
  OdSmartPtr<OdDbEllipse> el = OdDbEllipse::createObject();
  const double a = 3, b = 1.5, t = 30 * kPi / 180;
  el->setMajorAxis(OdGeVector3d(a * std::cos(t), a * std::sin(t), 0));
  el->setRadiusRatio(b / a);
  OdSmartPtr<OdDbEllipse> placed = add(el);
  ASSERT_EQ(hook.getObjectExtents(placed.get(), e, true, false), eOk);
  const double hx = std::sqrt(a * a * std::cos(t) * std::cos(t) + b * b * std::sin(t) * std::sin(t));
  const double hy = std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b * std::cos(t) * std::cos(t));
  expectBox(e, { -hx, -hy, 0 }, { hx, hy, 0 });
}

TEST_F(ObjectExtentsHook, BulgedSegmentsAndThickness)
{
  struct Case
  {
    double bulge, thickness;
    OdGePoint3d lo, hi;
  } cases[] = {
    { 1.0, 0.0, { 0, -1, 0 }, { 2, 0, 0 } },    // half circle below the chord
    { -1.0, 0.0, { 0, 0, 0 }, { 2, 1, 0 } },    // half circle above it
    { 0.0, 5.0, { 0, 0, 0 }, { 2, 0, 5 } },     // thickness along +z
    { 0.0, -5.0, { 0, 0, -5 }, { 2, 0, 0 } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulge + 10 * c.thickness);
    ASSERT_EQ(hook.getObjectExtents(polyline({ { 0, 0 }, { 2, 0 } }, c.bulge, c.thickness).get(), e, true, false), eOk);
    expectBox(e, c.lo, c.hi);
  }
}

TEST_F(ObjectExtentsHook, LinesAndUnboundedLines)
{
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(1, 2, 0));
  line->setEndPoint(OdGePoint3d(4, -1, 0));
  line->setThickness(1e-13);  // within the point tolerance: no widening
  ASSERT_EQ(hook.getObjectExtents(add(line).get(), e, false, false), eOk);
  EXPECT_EQ(e, OdGeExtents3d(OdGePoint3d(1, -1, 0), OdGePoint3d(4, 2, 0)));

  OdSmartPtr<OdDbXline> xline = OdDbXline::createObject();
  xline->setBasePoint(OdGePoint3d(1, 1, 0));
  xline->setUnitDir(OdGeVector3d(0, 1, 0));
  OdSmartPtr<OdDbXline> placed = add(xline);
  EXPECT_EQ(hook.getObjectExtents(placed.get(), e, false, false), eInvalidExtents);
  EXPECT_FALSE(e.isValidExtents());
  ASSERT_EQ(hook.getObjectExtents(placed.get(), e, true, false), eOk);
  EXPECT_EQ(e, OdGeExtents3d(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 2, 0)));

  OdSmartPtr<OdDbRay> ray = OdDbRay::createObject();
  ray->setUnitDir(OdGeVector3d(1, 0, 0));
  EXPECT_EQ(hook.getObjectExtents(add(ray).get(), e, false, false), eInvalidExtents);
}

TEST_F(ObjectExtentsHook, CacheKeepsOneSlotPerModeUntilTheObjectChanges)
{
  OdSmartPtr<OdDbArc> a = arc(0, 90);
  const OdDbObjectId id = a->objectId();
  ASSERT_EQ(hook.getArcExtents(a.get(), e, false, true), eOk);
  OdGeExtents3d kept;
  EXPECT_TRUE(hook.extentsCache().find(a.get(), false, kept));
  EXPECT_FALSE(hook.extentsCache().find(a.get(), true, kept));
  ASSERT_EQ(hook.getArcExtents(a.get(), e, true, true), eOk);
  EXPECT_TRUE(hook.extentsCache().find(a.get(), true, kept));
  a.release();

  // Changing the arc drops what was kept, and a changed arc is measured afresh, also by
  // the direct call with the cache allowed.
  OdSmartPtr<OdDbArc> w = OdDbArc::cast(id.openObject(OdDb::kForWrite));
  w->setRadius(5.0);
  EXPECT_FALSE(hook.extentsCache().contains(w.get()));
  ASSERT_EQ(hook.getArcExtents(w.get(), e, false, true), eOk);
  EXPECT_NEAR(e.maxPoint().x, 5.0, kTol);
  EXPECT_FALSE(hook.extentsCache().contains(w.get()));
  w.release();

  OdSmartPtr<OdDbArc> r = OdDbArc::cast(id.openObject(OdDb::kForRead));
  ASSERT_EQ(hook.getArcExtents(r.get(), e, false, true), eOk);
  EXPECT_NEAR(e.maxPoint().y, 5.0, kTol);
  EXPECT_TRUE(hook.extentsCache().contains(r.get()));
}

TEST_F(ObjectExtentsHook, GeometryThatCannotBeMeasuredIsNotApplicableAndNotKept)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OdSmartPtr<OdDbPolyline> p = polyline({ { 0, 0 }, { nan, 1 } }, 0.0, 0.0);
  EXPECT_EQ(hook.getPolylineExtents(p.get(), e, true), eNotApplicable);
  EXPECT_FALSE(e.isValidExtents());
  EXPECT_FALSE(hook.extentsCache().contains(p.get()));

  OdSmartPtr<OdDbPolyline> empty = OdDbPolyline::createObject();
  EXPECT_EQ(hook.getObjectExtents(add(empty).get(), e, true, true), eNotApplicable);
}

TEST_F(ObjectExtentsHook, OtherObjectsGetTheEngineExtents)
{
  OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(10, 10, 0));
  c->setRadius(1);
  ASSERT_EQ(hook.getObjectExtents(add(c).get(), e, true, true), eOk);
  EXPECT_EQ(e, OdGeExtents3d(OdGePoint3d(9, 9, 0), OdGePoint3d(11, 11, 0)));

  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  OdSmartPtr<OdDbText> placed = add(text);
  OdGeExtents3d engine;
  const OdResult own = placed->getGeomExtents(engine);
  const OdResult r = hook.getObjectExtents(placed.get(), e, true, true);
  EXPECT_EQ(r, own == eOk && engine.isValidExtents() ? eOk : eInvalidExtents);
  if (r == eOk)
    EXPECT_EQ(e, engine);
}

TEST_F(ObjectExtentsHook, DrawingExtentsComeFromTheHook)
{
  OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(5, 0, 0));
  c->setRadius(1);
  c->setNormal(OdGeVector3d(0, 0, -1));
  add(c);
  OdSmartPtr<OdDbXline> xline = OdDbXline::createObject();
  xline->setUnitDir(OdGeVector3d(1, 0, 0));
  add(xline);  // unbounded: no part of the drawing's extents
  space.release();
  db->updateExt();
  EXPECT_NEAR(db->getEXTMIN().x, -6, kTol);
  EXPECT_NEAR(db->getEXTMAX().x, -4, kTol);
  EXPECT_NEAR(db->getEXTMAX().y, 1, kTol);
}

// A spline's extents are those of the curve the view draws, not of the hull of its points: the
// curve through (0,0) (1,1) (2,1) (3,0) rises above 1 between the middle points, and the curve of
// the control points (0,0) (1,2) (2,0) stays at half their height.
TEST_F(ObjectExtentsHook, SplinesHaveTheExtentsOfTheirCurve)
{
  // The box of the drawn curve sampled densely, which the hook's box must match.
  const auto sampled = [](const OdDbSpline* spline) {
    OdGeNurbs curve;
    EXPECT_TRUE(OdGeNurbs::drawnCurve(spline->degree(), spline->controlPoints(), spline->knots(), spline->weights(),
                                      spline->fitPoints(), curve, spline->fitData()));
    OdGeExtents3d box;
    const int n = 400000;
    for (int i = 0; i <= n; ++i)
      box.addPoint(curve.pointAt(curve.startParam() + (curve.endParam() - curve.startParam()) * i / n));
    return box;
  };
  OdSmartPtr<OdDbSpline> fit = OdDbSpline::createObject();
  fit->setFitData({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 3, 0, 0 } }, 3, 0.0);
  OdSmartPtr<OdDbSpline> byFit = add(fit);
  ASSERT_EQ(hook.getObjectExtents(byFit.get(), e, true, false), eOk);
  EXPECT_GT(e.maxPoint().y, 1.07);
  EXPECT_LT(e.maxPoint().y, 1.08);
  const OdGeExtents3d fitCurve = sampled(byFit.get());
  for (const auto& [got, want] : { std::pair{ e.minPoint(), fitCurve.minPoint() }, std::pair{ e.maxPoint(), fitCurve.maxPoint() } }) {
    EXPECT_NEAR(got.x, want.x, 1e-8);
    EXPECT_NEAR(got.y, want.y, 1e-8);
    EXPECT_NEAR(got.z, want.z, 1e-8);
  }

  OdSmartPtr<OdDbSpline> control = OdDbSpline::createObject();
  control->setNurbsData(2, false, false, false, { { 0, 0, 0 }, { 1, 2, 0 }, { 2, 0, 0 } }, { 0, 0, 0, 1, 1, 1 }, {});
  OdSmartPtr<OdDbSpline> byControl = add(control);
  ASSERT_EQ(hook.getObjectExtents(byControl.get(), e, true, false), eOk);
  expectBox(e, { 0, 0, 0 }, { 2, 1, 0 });

  // The drawing's extents, which EXTMAX shows, follow the curve.
  space.release();
  db->updateExt();
  EXPECT_NEAR(db->getEXTMAX().y, fitCurve.maxPoint().y, 1e-8);
}
