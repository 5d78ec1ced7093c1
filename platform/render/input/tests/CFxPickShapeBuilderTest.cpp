#include <gtest/gtest.h>

#include "CFxPickShapeBuilder.h"
#include "EngineTestServices.h"
#include "OdDbArc.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdDbPolyline.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "TestObjectIds.h"

namespace {
class EngineEnvironment : public ::testing::Environment
{
public:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

private:
  OdStaticRxObject<EngineTestServices> m_services;
};
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}  // namespace

TEST(CFxPickShapeBuilder, EntitiesBecomeTheirOutlines)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  const CFxPickShape l = CFxPickShapeBuilder::FromEntity(TestObjectId(1), line.get());
  EXPECT_NEAR(l.DistanceTo({ 5, 1 }), 1.0, 1e-12);
  EXPECT_EQ(l.Id(), TestObjectId(1));

  // A quarter arc from 0 to 90 degrees of radius 2 about the origin: on it at 45 degrees, not
  // on the missing three quarters.
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(0, 0, 0));
  arc->setRadius(2);
  arc->setStartAngle(0);
  arc->setEndAngle(1.5707963267948966);
  const CFxPickShape a = CFxPickShapeBuilder::FromEntity(TestObjectId(2), arc.get());
  EXPECT_LT(a.DistanceTo({ 1.41421356, 1.41421356 }), 0.01);
  EXPECT_GT(a.DistanceTo({ -2, 0 }), 1.0);

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(5, 5, 0));
  circle->setRadius(1);
  const CFxPickShape c = CFxPickShapeBuilder::FromEntity(TestObjectId(3), circle.get());
  EXPECT_NEAR(c.DistanceTo({ 5, 5 }), 1.0, 1e-12);

  // A bulge of 1 is a half circle from (0,0) to (2,0), counter-clockwise: below the chord.
  OdDbPolylinePtr poly = OdDbPolyline::createObject();
  poly->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
  poly->addVertexAt(1, OdGePoint2d(2, 0));
  const CFxPickShape p = CFxPickShapeBuilder::FromEntity(TestObjectId(4), poly.get());
  EXPECT_LT(p.DistanceTo({ 1, -1 }), 0.1) << "counter-clockwise from (0,0) to (2,0) passes below";
  EXPECT_GT(p.DistanceTo({ 1, 1 }), 0.9);
  EXPECT_TRUE(CFxPickShapeBuilder::FromEntity(TestObjectId(5), nullptr).IsEmpty());
}

// A text is picked on its glyphs, inside its box; a circle only on its curve.
TEST(CFxPickShapeBuilder, ATextsWholeBoxTakesAPickAndACrossingWithin)
{
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition(OdGePoint3d(10, 5, 0));
  text->setHeight(3.5);
  text->setTextString(OdString(u"Hello drafter"));
  const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(TestObjectId(1), text.get());
  ASSERT_GT(shape.Bounds().width(), 1.0);
  ASSERT_GT(shape.Bounds().height(), 1.0);
  const QPointF inside = shape.Bounds().center() + QPointF(shape.Bounds().width() / 5, shape.Bounds().height() / 5);
  EXPECT_EQ(shape.DistanceTo(inside), 0.0);
  EXPECT_EQ(shape.PointOn(inside), inside);
  // A crossing wholly within the box, and a fence that ends in it.
  EXPECT_TRUE(shape.TouchesRect(QRectF(inside - QPointF(0.1, 0.1), QSizeF(0.2, 0.2))));
  EXPECT_TRUE(shape.CrossesFence(QPolygonF({ inside, inside + QPointF(0.1, 0) })));
  // Outside the box nothing changes.
  const QPointF outside = shape.Bounds().topRight() + QPointF(1, 0);
  EXPECT_NEAR(shape.DistanceTo(outside), 1.0, 1e-9);
  EXPECT_FALSE(shape.TouchesRect(QRectF(outside + QPointF(0.5, 0), QSizeF(0.2, 0.2))));

  // A circle's inside is no part of it.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(5);
  EXPECT_NEAR(CFxPickShapeBuilder::FromEntity(TestObjectId(2), circle.get()).DistanceTo({ 0, 0 }), 5.0, 1e-12);
}
