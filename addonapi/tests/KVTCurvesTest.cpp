// Curve queries through the add-on interface against known values (a line, an arc, a circle,
// a light polyline with a bulge, ellipses, splines, fitted polylines, rays and construction
// lines), entities that are no curves, curves of degenerate data; the size of extended data;
// translation into the caller's buffer.
#include "AddOnInterfaceFixture.h"

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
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

#include <kvt.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Asks the curve calls of the add-on interface about entities placed in model space and compares
// the answers with values worked out by hand. The fixture's helpers build one entity each and hand
// its add-on name back through add(), and Expect() runs a table of queries on that name. Refusals
// are checked by the return code and, in many places, by a buffer that must keep the number it
// held before. The last tests leave curves and measure extended data chains and text translated
// into buffers of a given size.
constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
constexpr double kPi = 3.14159265358979323846;

class CurvesTest : public AddOnInterfaceTest
{
protected:
  OdDbDatabase* db() { return document.database.get(); }

  // Appends the entity to model space and writes its add-on name into the caller's array. The name
  // is derived from the object id, which the entity gets by being appended, so the order is fixed.
  // The assertion returns from this helper only: after a failure the calling test goes on with the
  // name it had, usually {0, 0}.
  void add(OdDbEntity* entity, kvt_name name)
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = space->appendOdDbEntity(entity);
    ASSERT_EQ(CFxAPI::GetADSName(id, name), kOk);
  }
  // A line from (0,0,0) to (3,4,0): length 5, parameters 0 to 5.
  void line(kvt_name name)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    // Only the end is set, so the tests count on a new line starting at the origin. The sides 3
    // and 4 give the length 5 and the unit direction (0.6, 0.8, 0), from which the expected values
    // of the line tests follow.
    l->setEndPoint(OdGePoint3d(3, 4, 0));
    add(l.get(), name);
  }
  // A circle about (1,1,0) of radius 2.
  void circle(kvt_name name)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(1, 1, 0));
    c->setRadius(2);
    add(c.get(), name);
  }
  // A quarter arc of the unit circle about the origin, from angle 0 to pi/2.
  void arc(kvt_name name)
  {
    OdDbArcPtr a = OdDbArc::createObject();
    // The center is not set: the expected points hold only while a new arc is centered on the
    // origin.
    a->setRadius(1);
    a->setStartAngle(0);
    a->setEndAngle(kPi / 2);
    add(a.get(), name);
  }
  // (0,0) straight to (4,0), then a half turn counter-clockwise (bulge 1) to (4,2) through (5,1).
  void polyline(kvt_name name)
  {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->addVertexAt(0, OdGePoint2d(0, 0));
    // A bulge is the tangent of a quarter of the arc's angle and belongs to the vertex the arc
    // leaves: 4 atan(1) is pi, a half circle. Its chord from (4,0) to (4,2) is 2 long, so the
    // radius is 1 and the center (4,1).
    p->addVertexAt(1, OdGePoint2d(4, 0), 1.0);
    p->addVertexAt(2, OdGePoint2d(4, 2));
    add(p.get(), name);
  }
  // The same as a 2D polyline of VERTEX objects, with the polyline's flags.
  void polyline2d(kvt_name name, OdInt16 flags)
  {
    OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
    // The polyline goes into the drawing empty. It is then opened again by its id for writing, and
    // its vertices, objects of their own, are appended to it there.
    add(p.get(), name);
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    OdDb2dPolylinePtr open = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
    open->setPolyFlags(flags);
    // Three arrays read side by side: vertex 1 is (4,0) with bulge 1, the same data that
    // polyline() gives its light polyline, so both can be held against one table.
    const double xs[] = {0, 4, 4}, ys[] = {0, 0, 2}, bulges[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
      OdDb2dVertexPtr v = OdDb2dVertex::createObject();
      v->setPosition(OdGePoint3d(xs[i], ys[i], 0));
      v->setBulge(bulges[i]);
      open->appendVertex(v.get());
    }
  }
  // An ellipse about (1,2,0) with the major axis (2,0,0) and the minor (0,1,0), from the
  // parameter start to end.
  void ellipse(kvt_name name, double start, double end)
  {
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->setCenter(OdGePoint3d(1, 2, 0));
    e->setMajorAxis(OdGeVector3d(2, 0, 0));
    // The ratio is minor to major: 0.5 of the length 2 gives the minor half axis 1. The point at
    // parameter t is therefore (1 + 2 cos t, 2 + sin t, 0), which yields the expected points of
    // the ellipse tests.
    e->setRadiusRatio(0.5);
    e->setStartParam(start);
    e->setEndParam(end);
    add(e.get(), name);
  }
  // A NURBS curve.
  void spline(kvt_name name, int degree, const std::vector<OdGePoint3d>& points, const std::vector<double>& knots,
              const std::vector<double>& weights = {})
  {
    OdDbSplinePtr s = OdDbSpline::createObject();
    // The curve is rational exactly when weights are passed. Callers must give one knot more than
    // the points and the degree together: four points of degree 2 take 4 + 2 + 1 = 7 knots.
    s->setNurbsData(degree, !weights.empty(), false, false, points, knots, weights);
    add(s.get(), name);
  }
  // A 3D polyline through the points.
  void polyline3d(kvt_name name, const std::vector<OdGePoint3d>& points, bool closed)
  {
    OdDb3dPolylinePtr p = OdDb3dPolyline::createObject();
    add(p.get(), name);
    OdDbObjectId id;
    CFxAPI::GetObjectId(name, id);
    OdDb3dPolylinePtr open = OdDb3dPolyline::cast(id.openObject(OdDb::kForWrite));
    // Closing adds a side from the last vertex back to the first, and with it one more parameter:
    // three points closed end at parameter 3, as four points left open do.
    if (closed)
      open->makeClosed();
    for (const OdGePoint3d& point : points) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      v->setPosition(point);
      open->appendVertex(v.get());
    }
  }
};

// One query with its known answer. The query gets a buffer of three doubles whatever it returns,
// and the length of expected decides how many are compared, so a call that gives a single number
// must list a single value.
struct PointCase
{
  const char* what;
  std::function<int(const uint32_t*, double*)> query;
  std::vector<double> expected; // one value, or three
};

void Expect(const uint32_t* name, const std::vector<PointCase>& cases)
{
  for (const PointCase& c : cases) {
    // Filled anew for each query, so a call that reports success without writing cannot pass on
    // the answer of the query before it.
    double out[3] = {-99, -99, -99};
    // A refused query returns from Expect and leaves the rest of the table unrun, while a wrong
    // number is only noted and the table goes on.
    ASSERT_EQ(c.query(name, out), kOk) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(out[i], c.expected[i], 1e-9) << c.what << " [" << i << "]";
  }
}

const double kOrigin[3] = {0, 0, 0};

} // namespace

TEST_F(CurvesTest, ALineAnswersByItsLength)
{
  kvt_name name = {0, 0};
  line(name);
  // The point p lies 3 x 0.6 = 1.8 along the line's direction, which gives the closest point
  // (1.08, 1.44, 0); above, looked at along down, falls on the same place. The point far lies on
  // the line's extension 10 before its start, so it is answered by the start when the ends are
  // kept and by itself when the curve may be extended.
  const double p[3] = {3, 0, 0}, far[3] = {-6, -8, 0}, above[3] = {3, 0, 5}, down[3] = {0, 0, -1};
  const double onLine[3] = {1.5, 2, 0};
  // A line's parameter is the distance from its start, so parameter and distance answer alike and
  // the first derivative is the unit direction. The area of a line is a successful 0, not a
  // refusal.
  Expect(name, {
    {"start parameter", [](auto n, double* o) { return kvt_CurveGetStartParameter(n, o); }, {0}},
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {5}},
    {"start point", [](auto n, double* o) { return kvt_CurveGetStartPoint(n, o); }, {0, 0, 0}},
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {3, 4, 0}},
    {"point at parameter", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 2.5, o); }, {1.5, 2, 0}},
    {"distance at parameter", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, 2.5, o); }, {2.5}},
    {"parameter at distance", [](auto n, double* o) { return kvt_CurveGetParameterAtDistance(n, 5, o); }, {5}},
    {"point at distance", [](auto n, double* o) { return kvt_CurveGetPointAtDistance(n, 1, o); }, {0.6, 0.8, 0}},
    {"parameter at point", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, onLine, o); }, {2.5}},
    {"distance at point", [&](auto n, double* o) { return kvt_CurveGetDistanceAtPoint(n, onLine, o); }, {2.5}},
    {"first derivative", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 1, o); }, {0.6, 0.8, 0}},
    {"second derivative", [](auto n, double* o) { return kvt_CurveGetSecondDerivative(n, 1, o); }, {0, 0, 0}},
    {"closest point", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, p, 0, o); }, {1.08, 1.44, 0}},
    {"closest point, ends kept", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, far, 0, o); }, {0, 0, 0}},
    {"closest point, extended", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, far, 1, o); }, {-6, -8, 0}},
    {"closest seen from above", [&](auto n, double* o) { return kvt_CurveGetClosestPointAlong(n, above, down, 0, o); },
     {1.08, 1.44, 0}},
    {"area", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {0}},
  });
  int flag = -1;
  ASSERT_EQ(kvt_CurveIsClosed(name, &flag), kOk);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(kvt_CurveIsPeriodic(name, &flag), kOk);
  EXPECT_EQ(flag, 0);
  // A straight line lies in many planes and still has to count as planar.
  ASSERT_EQ(kvt_CurveIsPlanar(name, &flag), kOk);
  EXPECT_EQ(flag, 1);
}

TEST_F(CurvesTest, ACircleAnswersByItsAngle)
{
  kvt_name name = {0, 0};
  circle(name);
  const double right[3] = {5, 1, 0}, top[3] = {1, 3, 0};
  // The parameter is the angle in radians, not the distance: at pi the way covered is 2 x pi, the
  // radius being 2. For the same reason the first derivative has the length 2, and the second
  // points from (3,1,0) back toward the center with the same length.
  Expect(name, {
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {2 * kPi}},
    {"start point", [](auto n, double* o) { return kvt_CurveGetStartPoint(n, o); }, {3, 1, 0}},
    {"point at a quarter", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, kPi / 2, o); }, {1, 3, 0}},
    {"half the way round", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, kPi, o); }, {2 * kPi}},
    {"parameter at the top", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, top, o); }, {kPi / 2}},
    {"first derivative", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 0, o); }, {0, 2, 0}},
    {"second derivative", [](auto n, double* o) { return kvt_CurveGetSecondDerivative(n, 0, o); }, {-2, 0, 0}},
    {"closest point", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, right, 0, o); }, {3, 1, 0}},
    {"area", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {4 * kPi}},
  });
  int flag = -1;
  ASSERT_EQ(kvt_CurveIsClosed(name, &flag), kOk);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(kvt_CurveIsPeriodic(name, &flag), kOk);
  EXPECT_EQ(flag, 1);
}

TEST_F(CurvesTest, AnArcAnswersWithinItsSweep)
{
  kvt_name name = {0, 0};
  arc(name);
  // The point outside lies on the diagonal, within the sweep, so its answer is (r, r, 0). The
  // point behind lies in a direction the arc does not cover, so one of the ends must answer:
  // (0,1,0) is about 1.49 away and (1,0,0) about 2.00.
  const double outside[3] = {2, 2, 0}, behind[3] = {-1, -0.1, 0};
  const double r = std::sqrt(0.5);
  // The distance of behind from the center. Dividing its coordinates by d moves it onto the unit
  // circle, which is the answer once the arc may be extended.
  const double d = std::hypot(1.0, 0.1);
  // The area is that of the sector less the triangle under the chord: pi/4 - 1/2, or (pi/2 - 1) /
  // 2, about 0.285.
  Expect(name, {
    {"start parameter", [](auto n, double* o) { return kvt_CurveGetStartParameter(n, o); }, {0}},
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {kPi / 2}},
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {0, 1, 0}},
    {"length", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, kPi / 2, o); }, {kPi / 2}},
    {"closest on the arc", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, outside, 0, o); }, {r, r, 0}},
    {"closest past its end", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, behind, 0, o); }, {0, 1, 0}},
    {"closest on its circle", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, behind, 1, o); },
     {-1 / d, -0.1 / d, 0}},
    {"area between arc and chord", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {(kPi / 2 - 1) / 2}},
  });
  int flag = -1;
  ASSERT_EQ(kvt_CurveIsClosed(name, &flag), kOk);
  EXPECT_EQ(flag, 0);
}

TEST_F(CurvesTest, APolylineAnswersByVertexAcrossItsBulge)
{
  kvt_name light = {0, 0}, old = {0, 0};
  polyline(light);
  // Flags 0 leave a plain polyline, so the VERTEX objects have to answer exactly as the light
  // polyline does.
  polyline2d(old, 0);
  const double onArc[3] = {5, 1, 0};
  // The unary plus makes a pointer of each name array. The whole part of a parameter is the
  // segment and the fraction the place in it, so derivatives are per segment: (4,0,0) on the
  // straight of length 4 and a length of pi on the half circle. The area is closed by the chord
  // from (4,2) to (0,0): a triangle of 4 x 2 / 2 = 4 and a half disc of pi/2.
  for (const uint32_t* name : {+light, +old})
  Expect(name, {
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {2}},
    {"middle of the bulge", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 1.5, o); }, {5, 1, 0}},
    {"length to it", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, 1.5, o); }, {4 + kPi / 2}},
    {"parameter by distance", [](auto n, double* o) { return kvt_CurveGetParameterAtDistance(n, 2, o); }, {0.5}},
    {"parameter on the arc", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, onArc, o); }, {1.5}},
    {"straight derivative", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 0.5, o); }, {4, 0, 0}},
    {"arc derivative", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 1.5, o); }, {0, kPi, 0}},
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {4, 2, 0}},
    {"area with the closing chord", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {4 + kPi / 2}},
  });
}

TEST_F(CurvesTest, A3dPolylineAnswersBySegments)
{
  kvt_name triangle = {0, 0}, twisted = {0, 0}, fitted = {0, 0};
  // Sides of 3, 4 and 5 make the 12 round it and the area 3 x 4 / 2 = 6. The point (3,2,0) is
  // halfway up the second side, hence parameter 1.5.
  polyline3d(triangle, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, true);
  // The third vertex is lifted off the plane of the other three. The segments measure 1, the root
  // of 2 and the root of 2 again, so the length stays defined although the area does not.
  polyline3d(twisted, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, false);
  // The flag value 2 marks the polyline as curve-fitted, although it has only the three vertices
  // the helper gave it.
  polyline2d(fitted, 2);
  const double onSide[3] = {3, 2, 0};
  Expect(triangle, {
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {3}},
    {"round it", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, 3, o); }, {12}},
    {"on its second side", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, onSide, o); }, {1.5}},
    {"back to the start", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {0, 0, 0}},
    {"area", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {6}},
  });
  int flag = -1;
  ASSERT_EQ(kvt_CurveIsPlanar(triangle, &flag), kOk);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(kvt_CurveIsPlanar(twisted, &flag), kOk);
  EXPECT_EQ(flag, 0);
  double out[3] = {7, 7, 7};
  EXPECT_EQ(kvt_CurveGetArea(twisted, out), kFailed) << "no area off a plane";
  ASSERT_EQ(kvt_CurveGetDistanceAtParameter(twisted, 3, out), kOk);
  EXPECT_NEAR(out[0], 1 + std::sqrt(2.0) + std::sqrt(2.0), 1e-9);
  // A curve-fitted polyline is the curve through all its vertices, as it is drawn.
  ASSERT_EQ(kvt_CurveGetEndParameter(fitted, out), kOk);
  EXPECT_EQ(out[0], 2);
}

TEST_F(CurvesTest, QueriesOutsideTheCurveFail)
{
  kvt_name name = {0, 0};
  line(name);
  double out[3] = {7, 7, 7};
  // The point off is only 0.2 away from the line, and a query by point must still refuse it
  // instead of moving it to the nearest place. The zero vector is a direction that leads nowhere.
  const double off[3] = {1, 1, 0}, zero[3] = {0, 0, 0};
  EXPECT_EQ(kvt_CurveGetPointAtParameter(name, 10, out), kFailed);
  // A NaN compares false with both ends of the range, so a check for too small or too large alone
  // would let it through.
  EXPECT_EQ(kvt_CurveGetPointAtParameter(name, NAN, out), kFailed);
  EXPECT_EQ(kvt_CurveGetParameterAtDistance(name, -1, out), kFailed);
  EXPECT_EQ(kvt_CurveGetParameterAtPoint(name, off, out), kFailed) << "a point not on the line";
  EXPECT_EQ(kvt_CurveGetClosestPointAlong(name, off, zero, 0, out), kFailed) << "no direction";
  EXPECT_EQ(kvt_CurveGetClosestPoint(name, nullptr, 0, out), kFailed);
  EXPECT_EQ(kvt_CurveGetStartPoint(name, nullptr), kFailed);
  // A name that stands for no entity of this drawing.
  const kvt_name unknown = {0x7ffffff0, 1};
  EXPECT_EQ(kvt_CurveGetStartPoint(unknown, out), kFailed);
  // The same buffer went through the refused calls above, so the 7 still there shows that none of
  // them wrote a first value before failing.
  EXPECT_EQ(out[0], 7);
}

TEST_F(CurvesTest, AnEntityThatIsNoCurveIsRefusedAndTheAnswerLeftAlone)
{
  // A text in the drawing has a valid name, so the refusal comes from its kind and not from the
  // lookup. A point, a flag and a single number are tried, each holding a value that must survive
  // the call.
  OdDbTextPtr text = OdDbText::createObject();
  text->setTextString(OdString(u"label"));
  kvt_name name = {0, 0};
  add(text.get(), name);
  double point[3] = {7, 7, 7};
  EXPECT_EQ(kvt_CurveGetStartPoint(name, point), kFailed);
  EXPECT_EQ(point[0], 7);
  EXPECT_EQ(point[1], 7);
  int flag = 5;
  EXPECT_EQ(kvt_CurveIsClosed(name, &flag), kFailed);
  EXPECT_EQ(flag, 5);
  double length = 3;
  EXPECT_EQ(kvt_CurveGetDistanceAtParameter(name, 1.0, &length), kFailed);
  EXPECT_EQ(length, 3);
}

TEST_F(CurvesTest, AnEllipseAnswersByItsAngleParameter)
{
  kvt_name whole = {0, 0}, quarter = {0, 0};
  ellipse(whole, 0, 2 * kPi);
  ellipse(quarter, 0, kPi / 2);
  // The point bottom is the one at parameter 3 pi/2: (1 + 0, 2 - 1, 0). It lies on the whole
  // ellipse but not on the quarter, so the same point serves as an answer for one and as a refusal
  // for the other.
  const double above[3] = {1, 5, 0}, right[3] = {5, 2, 0}, bottom[3] = {1, 1, 0}, below[3] = {1, -5, 0};
  const double seenFrom[3] = {1, 9, 7}, down[3] = {0, 0, -1};
  // The perimeter of the ellipse of semi-axes 2 and 1: 8 E(3/4), the complete elliptic integral.
  const double perimeter = 9.688448220547676;
  // The parameter is the angle of the ellipse's own equation and not proportional to the way along
  // it. Length therefore has to be summed up, and it is checked at the places where symmetry gives
  // a value: the half here and the quarter in the next table.
  Expect(whole, {
    {"start parameter", [](auto n, double* o) { return kvt_CurveGetStartParameter(n, o); }, {0}},
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {2 * kPi}},
    {"start point, on the major axis", [](auto n, double* o) { return kvt_CurveGetStartPoint(n, o); }, {3, 2, 0}},
    {"quarter point, on the minor axis", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, kPi / 2, o); },
     {1, 3, 0}},
    {"first derivative: the minor axis", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 0, o); },
     {0, 1, 0}},
    {"second derivative: back along the major", [](auto n, double* o) { return kvt_CurveGetSecondDerivative(n, 0, o); },
     {-2, 0, 0}},
    {"area pi a b", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {2 * kPi}},
    {"perimeter", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, 2 * kPi, o); }, {perimeter}},
    {"half of it, by symmetry", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, kPi, o); },
     {perimeter / 2}},
    {"parameter half round", [&](auto n, double* o) { return kvt_CurveGetParameterAtDistance(n, perimeter / 2, o); },
     {kPi}},
    {"parameter at the bottom", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, bottom, o); },
     {3 * kPi / 2}},
    {"closest above", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, above, 0, o); }, {1, 3, 0}},
    {"closest to the right", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, right, 0, o); }, {3, 2, 0}},
    {"closest seen from above", [&](auto n, double* o) { return kvt_CurveGetClosestPointAlong(n, seenFrom, down, 0, o); },
     {1, 3, 0}},
  });
  // The quarter runs from (3,2,0) to (1,3,0). Its area is pi x 2 x 1 / 4 less the triangle of legs
  // 2 and 1, so pi/2 - 1. The point below is about 7.28 from the first end and 8 from the second,
  // so the first answers until the curve may be extended to the full ellipse.
  Expect(quarter, {
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {1, 3, 0}},
    {"area between arc and chord", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {kPi / 2 - 1}},
    {"a quarter of the perimeter", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, kPi / 2, o); },
     {perimeter / 4}},
    {"closest: its end", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, below, 0, o); }, {3, 2, 0}},
    {"closest on the whole ellipse", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, below, 1, o); },
     {1, 1, 0}},
  });
  double out[3] = {7, 7, 7};
  // The parameter pi is good on the full ellipse but beyond pi/2, where this one ends.
  EXPECT_EQ(kvt_CurveGetPointAtParameter(quarter, kPi, out), kFailed) << "past the arc's end";
  EXPECT_EQ(kvt_CurveGetParameterAtPoint(quarter, bottom, out), kFailed) << "a point of the ellipse, not of the arc";
  int flag = -1;
  ASSERT_EQ(kvt_CurveIsClosed(whole, &flag), kOk);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(kvt_CurveIsPeriodic(whole, &flag), kOk);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(kvt_CurveIsClosed(quarter, &flag), kOk);
  EXPECT_EQ(flag, 0);
}

TEST_F(CurvesTest, ASplineAnswersByItsKnots)
{
  // Quadratic, clamped over the knots 0 to 2. De Boor by hand: at 1 the middle of the two
  // inner control points, (2,2); at 0.5 the middle of (0.5,1) and (1.5,2), (1,1.5). The end
  // tangents are 2 (P1 - P0) and 2 (P3 - P2) over knot spans of 1; the tangent turns evenly,
  // from (2,4) to (2,0) at the inner knot: the second derivative is (0,-4) throughout.
  kvt_name arch = {0, 0}, circle = {0, 0};
  // The first and last knots are repeated three times, degree plus one, which makes the curve
  // begin and end on its outer control points and its parameters run from 0 to 2.
  spline(arch, 2, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, {0, 0, 0, 1, 2, 2, 2});
  // A rational quadratic: the quarter of the unit circle.
  const double h = std::sqrt(0.5);
  // The middle weight, the cosine of 45 degrees, is what makes these three points an exact quarter
  // circle; with equal weights they would give a parabola. At 0.5 each coordinate is (0.25 + 0.5
  // h) / (0.5 + 0.5 h), which is h again, about 0.7071.
  spline(circle, 2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 0, 1, 1, 1}, {1, h, 1});
  const double top[3] = {2, 5, 0}, onIt[3] = {1, 1.5, 0}, outside[3] = {2, 2, 0};
  Expect(arch, {
    {"start parameter", [](auto n, double* o) { return kvt_CurveGetStartParameter(n, o); }, {0}},
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {2}},
    {"start point", [](auto n, double* o) { return kvt_CurveGetStartPoint(n, o); }, {0, 0, 0}},
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {4, 0, 0}},
    {"at the inner knot", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 1, o); }, {2, 2, 0}},
    {"inside the first span", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 0.5, o); }, {1, 1.5, 0}},
    {"start tangent", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 0, o); }, {2, 4, 0}},
    {"end tangent", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 2, o); }, {2, -4, 0}},
    {"second derivative", [](auto n, double* o) { return kvt_CurveGetSecondDerivative(n, 0.5, o); }, {0, -4, 0}},
    {"closest below its top", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, top, 0, o); }, {2, 2, 0}},
    {"parameter of a point on it", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, onIt, o); }, {0.5}},
  });
  // The points lie on a circle, but the parameter is not the angle: the speed is about 1.414 at
  // the start and 1.657 in the middle. Derivatives must therefore take the changing weight into
  // account, while length, area and the point at distance pi/6, which is 30 degrees along, are
  // those of the plain unit circle.
  Expect(circle, {
    {"on the circle halfway", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 0.5, o); }, {h, h, 0}},
    {"its tangent there", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 0.5, o); },
     {2 * std::sqrt(2.0) - 4, 4 - 2 * std::sqrt(2.0), 0}},
    {"its change there", [](auto n, double* o) { return kvt_CurveGetSecondDerivative(n, 0.5, o); },
     {32 - 24 * std::sqrt(2.0), 32 - 24 * std::sqrt(2.0), 0}},
    {"its change at the start, where the weight changes too",
     [](auto n, double* o) { return kvt_CurveGetSecondDerivative(n, 0, o); }, {-2, 2 * std::sqrt(2.0) - 2, 0}},
    {"length of the quarter", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, 1, o); }, {kPi / 2}},
    {"area between arc and chord", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {kPi / 4 - 0.5}},
    {"closest: toward the center", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, outside, 0, o); },
     {h, h, 0}},
    {"point a sixth of the way round",
     [](auto n, double* o) { return kvt_CurveGetPointAtDistance(n, kPi / 6, o); }, {std::sqrt(3.0) / 2, 0.5, 0}},
  });
  int flag = -1;
  ASSERT_EQ(kvt_CurveIsPlanar(arch, &flag), kOk);
  EXPECT_EQ(flag, 1);
  // Off a plane: no area.
  kvt_name twisted = {0, 0};
  // The third control point is lifted off the plane of the other three, so the curve cannot lie in
  // one plane and an area must be refused.
  spline(twisted, 2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, {0, 0, 0, 1, 2, 2, 2});
  ASSERT_EQ(kvt_CurveIsPlanar(twisted, &flag), kOk);
  EXPECT_EQ(flag, 0);
  double out[3] = {7, 7, 7};
  EXPECT_EQ(kvt_CurveGetArea(twisted, out), kFailed);
}

TEST_F(CurvesTest, DistancesAndParametersGoBothWays)
{
  kvt_name el = {0, 0}, sp = {0, 0};
  // The sweep starts at 0.3 and not at 0, so a distance counted from parameter 0 instead of the
  // curve's own start would show. It ends before a full turn.
  ellipse(el, 0.3, 5.0);
  // A cubic that leaves the plane, with its inner knot off the middle at 0.4, so the two spans
  // differ in length and in speed.
  spline(sp, 3, {{0, 0, 0}, {1, 3, 0}, {4, 3, 1}, {6, -1, 0}, {8, 2, 0}}, {0, 0, 0, 0, 0.4, 1, 1, 1, 1});
  for (const uint32_t* name : {+el, +sp}) {
    double start = 0, end = 0;
    ASSERT_EQ(kvt_CurveGetStartParameter(name, &start), kOk);
    ASSERT_EQ(kvt_CurveGetEndParameter(name, &end), kOk);
    // Both ends are among the fractions: there a rounding error in the distance can fall just
    // outside the curve, and the way back must still succeed.
    for (double f : {0.0, 0.1, 0.37, 0.5, 0.93, 1.0}) {
      const double param = start + (end - start) * f;
      double dist = -1, back = -1, point[3], again = -1, dist2 = -1;
      ASSERT_EQ(kvt_CurveGetDistanceAtParameter(name, param, &dist), kOk) << f;
      ASSERT_EQ(kvt_CurveGetParameterAtDistance(name, dist, &back), kOk) << f;
      EXPECT_NEAR(back, param, 1e-9) << f;
      ASSERT_EQ(kvt_CurveGetPointAtParameter(name, param, point), kOk) << f;
      // The way back from a point has a single answer only where the curve does not pass through
      // that point twice. Curves put into this test must not cross or overlap themselves at the
      // sampled places.
      ASSERT_EQ(kvt_CurveGetParameterAtPoint(name, point, &again), kOk) << f;
      EXPECT_NEAR(again, param, 1e-8) << f;
      ASSERT_EQ(kvt_CurveGetDistanceAtPoint(name, point, &dist2), kOk) << f;
      EXPECT_NEAR(dist2, dist, 1e-8) << f;
    }
  }
}

TEST_F(CurvesTest, SplinesAndFittedPolylinesFollowTheCurveDrawn)
{
  // A spline given only by fit points is drawn as the cubic through them: each point at the
  // parameter of its length along the chords.
  kvt_name fitted = {0, 0};
  OdDbSplinePtr s = OdDbSpline::createObject();
  // The chords are 5 and 6 long, so the three points get the parameters 0, 5 and 11, the values
  // asked for in the table that follows.
  s->setFitData({{0, 0, 0}, {3, 4, 0}, {3, 10, 0}}, 3, 0.0);
  add(s.get(), fitted);
  Expect(fitted, {
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {11}},
    {"through the middle point", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 5, o); }, {3, 4, 0}},
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {3, 10, 0}},
  });

  // A spline-fitted 2D polyline: through its generated vertices, one parameter each.
  kvt_name splined = {0, 0};
  polyline2d(splined, 0);
  OdDbObjectId id;
  CFxAPI::GetObjectId(splined, id);
  {
    // The inner block lets go of the polyline opened for writing before it is opened again below
    // to read its vertices.
    OdDb2dPolylinePtr p = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
    ASSERT_EQ(p->splineFit(OdDb2dPolyline::k2dQuadSplinePoly, 4), eOk);
  }
  std::vector<OdGePoint3d> generated;
  for (const OdDbObjectId& v : OdDb2dPolyline::cast(id.openObject())->vertexIds()) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::cast(v.openObject());
    // Only vertices made by the fitting are collected. The original ones steer the curve without
    // lying on the drawn path, so counting them would shift the parameters.
    if (vertex->vertexType() == OdDb2dVertex::k2dSplineFitVertex)
      generated.push_back(vertex->position());
  }
  ASSERT_EQ(generated.size(), 5u); // one span of three control points, cut in four
  // Index 3 is the vertex at parameter 3, since the start of the curve is at index 0. The query
  // must return just this stored position, and the last of the five vertices is at parameter 4.
  const OdGePoint3d& third = generated[3];
  Expect(splined, {
    {"end parameter", [](auto n, double* o) { return kvt_CurveGetEndParameter(n, o); }, {4}},
    {"start point", [](auto n, double* o) { return kvt_CurveGetStartPoint(n, o); }, {0, 0, 0}},
    {"end point", [](auto n, double* o) { return kvt_CurveGetEndPoint(n, o); }, {4, 2, 0}},
    {"a generated vertex", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 3, o); },
     {third.x, third.y, third.z}},
  });
}

TEST_F(CurvesTest, RaysAndConstructionLinesAreUnbounded)
{
  kvt_name ray = {0, 0}, xline = {0, 0};
  OdDbRayPtr r = OdDbRay::createObject();
  r->setBasePoint(OdGePoint3d(1, 1, 0));
  // The ray runs from (1,1,0) along +X, so a parameter is the way from its base: 3 gives (4,1,0),
  // and (6,1,0) gives 5.
  r->setUnitDir(OdGeVector3d(1, 0, 0));
  add(r.get(), ray);
  OdDbXlinePtr x = OdDbXline::createObject();
  // The base point is not set, and the expected values take it to be the origin. With the
  // direction (0.6, 0.8, 0), the point (3,4,0) is at parameter 5.
  x->setUnitDir(OdGeVector3d(0.6, 0.8, 0));
  add(x.get(), xline);
  // The point off lies 4 x 0.6 + 3 x 0.8 = 4.8 along the construction line, so its closest point
  // is (2.88, 3.84, 0). The point behind is left of the ray's base, so the base answers unless the
  // ray may be extended backward.
  const double behind[3] = {-2, 5, 0}, ahead[3] = {5, 3, 0}, on[3] = {6, 1, 0}, off[3] = {4, 3, 0};
  const double xOn[3] = {3, 4, 0}, above[3] = {-2, 5, 9}, down[3] = {0, 0, -1};
  Expect(ray, {
    {"start parameter", [](auto n, double* o) { return kvt_CurveGetStartParameter(n, o); }, {0}},
    {"start point", [](auto n, double* o) { return kvt_CurveGetStartPoint(n, o); }, {1, 1, 0}},
    {"point at a parameter", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, 3, o); }, {4, 1, 0}},
    {"parameter at a point", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, on, o); }, {5}},
    {"distance at a parameter", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, 3, o); }, {3}},
    {"parameter at a distance", [](auto n, double* o) { return kvt_CurveGetParameterAtDistance(n, 2, o); }, {2}},
    {"closest ahead", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, ahead, 0, o); }, {5, 1, 0}},
    {"closest behind: the base", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, behind, 0, o); },
     {1, 1, 0}},
    {"closest behind, extended", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, behind, 1, o); },
     {-2, 1, 0}},
    {"closest seen from above", [&](auto n, double* o) { return kvt_CurveGetClosestPointAlong(n, above, down, 1, o); },
     {-2, 1, 0}},
    {"first derivative", [](auto n, double* o) { return kvt_CurveGetFirstDerivative(n, 7, o); }, {1, 0, 0}},
    {"area", [](auto n, double* o) { return kvt_CurveGetArea(n, o); }, {0}},
  });
  // A construction line goes both ways from its base, so parameters and distances may be negative
  // here, where the ray refuses them.
  Expect(xline, {
    {"point behind its base", [](auto n, double* o) { return kvt_CurveGetPointAtParameter(n, -5, o); }, {-3, -4, 0}},
    {"parameter at a point", [&](auto n, double* o) { return kvt_CurveGetParameterAtPoint(n, xOn, o); }, {5}},
    {"distance behind its base", [](auto n, double* o) { return kvt_CurveGetDistanceAtParameter(n, -5, o); }, {-5}},
    {"closest point", [&](auto n, double* o) { return kvt_CurveGetClosestPoint(n, off, 0, o); }, {2.88, 3.84, 0}},
  });
  // No end to give: refused, nothing written.
  double out[3] = {7, 7, 7};
  for (const uint32_t* name : {+ray, +xline}) {
    EXPECT_EQ(kvt_CurveGetEndParameter(name, out), kFailed);
    EXPECT_EQ(kvt_CurveGetEndPoint(name, out), kFailed);
  }
  // The ray does have a start, its base. The construction line has neither end, so this query is
  // refused for it alone.
  EXPECT_EQ(kvt_CurveGetStartPoint(xline, out), kFailed);
  EXPECT_EQ(kvt_CurveGetPointAtParameter(ray, -1, out), kFailed) << "behind the ray's base";
  EXPECT_EQ(kvt_CurveGetParameterAtDistance(ray, -1, out), kFailed);
  EXPECT_EQ(out[0], 7);
}

TEST_F(CurvesTest, CurvesOfDegenerateDataRefuse)
{
  struct Case
  {
    const char* what;
    // Called when the case's turn comes, so each entity is new and has not been added to a drawing
    // before.
    std::function<OdDbEntityPtr()> make;
  };
  const double nan = std::nan("");
  const std::vector<Case> cases = {
    {"an ellipse without a major axis",
     [] {
       OdDbEllipsePtr e = OdDbEllipse::createObject();
       e->setMajorAxis(OdGeVector3d(0, 0, 0));
       return OdDbEntityPtr(e);
     }},
    {"an ellipse without a normal",
     [] {
       OdDbEllipsePtr e = OdDbEllipse::createObject();
       e->setNormal(OdGeVector3d(0, 0, 0));
       return OdDbEntityPtr(e);
     }},
    {"an ellipse about no number",
     [&] {
       OdDbEllipsePtr e = OdDbEllipse::createObject();
       e->setCenter(OdGePoint3d(nan, 0, 0));
       return OdDbEntityPtr(e);
     }},
    {"a spline without points", [] { return OdDbEntityPtr(OdDbSpline::createObject()); }},
    {"a spline of fit points all in one",
     [] {
       OdDbSplinePtr s = OdDbSpline::createObject();
       // Parameters of fit points come from the chords between them. Two equal points have a chord
       // of 0, which leaves no range to walk along.
       s->setFitData({{1, 1, 0}, {1, 1, 0}}, 3, 0.0);
       return OdDbEntityPtr(s);
     }},
    {"a ray without a direction",
     [] {
       OdDbRayPtr r = OdDbRay::createObject();
       r->setUnitDir(OdGeVector3d(0, 0, 0));
       return OdDbEntityPtr(r);
     }},
    {"a construction line through no number",
     [&] {
       OdDbXlinePtr x = OdDbXline::createObject();
       x->setBasePoint(OdGePoint3d(0, nan, 0));
       return OdDbEntityPtr(x);
     }},
  };
  for (const Case& c : cases) {
    kvt_name name = {0, 0};
    // The pointer returned by make() lasts until the end of this statement, long enough for add()
    // to append the entity it holds.
    add(c.make().get(), name);
    double out[3] = {7, 7, 7};
    EXPECT_EQ(kvt_CurveGetStartParameter(name, out), kFailed) << c.what;
    // The distance and parameter 0 are asked for because that is where an ordinary curve begins,
    // so a refusal points to the data and not to the range.
    EXPECT_EQ(kvt_CurveGetPointAtParameter(name, 0, out), kFailed) << c.what;
    EXPECT_EQ(kvt_CurveGetDistanceAtParameter(name, 0, out), kFailed) << c.what;
    EXPECT_EQ(kvt_CurveGetParameterAtDistance(name, 0, out), kFailed) << c.what;
    // Asked with the extension allowed, so that a failure cannot come from the point lying beyond
    // an end.
    EXPECT_EQ(kvt_CurveGetClosestPoint(name, kOrigin, 1, out), kFailed) << c.what;
    EXPECT_EQ(kvt_CurveGetArea(name, out), kFailed) << c.what;
    // One buffer serves the six queries of a case, so a first value written by any of them would
    // show here.
    EXPECT_EQ(out[0], 7) << c.what;
  }
}

// Runs without the fixture: the interface object is active but was given no document, so the
// queries have no drawing in which to look up a name. They must return the error code.
TEST(CurvesWithoutDrawing, EveryQueryRefuses)
{
  AddOnEngineScope engine;
  CKVTWrapper api;
  CFxAPI::SetActive(&api);
  const kvt_name name = {1, 1};
  double out[3] = {0, 0, 0};
  int flag = 0;
  EXPECT_EQ(kvt_CurveGetArea(name, out), kFailed);
  EXPECT_EQ(kvt_CurveIsClosed(name, &flag), kFailed);
  // The interface object is a local of this test, so the active pointer is cleared before the
  // object is destroyed.
  CFxAPI::SetActive(nullptr);
}

// --- Extended-data size ---------------------------------------------------------------------

TEST_F(CurvesTest, ExtendedDataSizesCountEachItem)
{
  struct Case
  {
    const char* what;
    // Builds a new chain at each call, so the table itself holds no chains.
    std::function<kvt_resbufW*()> chain;
    int wide;
    int narrow; // the same items read as an 8-bit chain take the same room
  };
  const double p[3] = {1, 2, 3};
  // The sizes add up as 3 once the application has an item, then 3 for a short integer, 5 for a
  // long, 9 for a real, 25 for a point, and 3 plus 2 per character for a string: hello gives 3 + 3
  // + 10 = 16. An application alone is 0, and so is the -3 marker. In the last case app and b
  // repeat names in another case, so only B and C add to the size, which is 6.
  const std::vector<Case> cases = {
    {"only the application", [] { return kvt_BuildList(1001, u"APP", 0); }, 0, 0},
    {"one integer", [] { return kvt_BuildList(1001, u"APP", 1070, 5, 0); }, 6, 6},
    {"after the -3 marker", [] { return kvt_BuildList(-3, 1001, u"APP", 1070, 5, 0); }, 6, 6},
    {"a string of five characters", [] { return kvt_BuildList(1001, u"APP", 1000, u"hello", 0); }, 16, 16},
    {"a string of accented characters", [] { return kvt_BuildList(1001, u"APP", 1000, u"\u00e9t\u00e9", 0); }, 12, 12},
    {"a real, a long and a point", [&] { return kvt_BuildList(1001, u"APP", 1040, 1.5, 1071, 7, 1010, p, 0); },
     3 + 9 + 5 + 25, 3 + 9 + 5 + 25},
    {"other applications: the second new one counts",
     [] { return kvt_BuildList(1001, u"APP", 1001, u"app", 1001, u"B", 1001, u"C", 1001, u"b", 0); }, 6, 6},
  };
  for (const Case& c : cases) {
    Chain wide(c.chain());
    ASSERT_TRUE(wide) << c.what;
    int size = -1;
    ASSERT_EQ(kvt_GetExtendedDataSizeW(wide.get(), &size), kOk) << c.what;
    EXPECT_EQ(size, c.wide) << c.what;
    // Made from the wide chain, so both entries measure the same items.
    ChainA narrow(KVTChain::ToNarrow(wide.get()));
    ASSERT_EQ(kvt_GetExtendedDataSizeA(narrow.get(), &size), kOk) << c.what;
    EXPECT_EQ(size, c.narrow) << c.what;
  }
  int size = 0;
  // A good chain, so the refusal below is due to the missing place for the size and nothing else.
  Chain one(kvt_BuildList(1001, u"APP", 0));
  EXPECT_EQ(kvt_GetExtendedDataSizeW(nullptr, &size), kFailed);
  EXPECT_EQ(kvt_GetExtendedDataSizeW(one.get(), nullptr), kFailed);
  EXPECT_EQ(kvt_GetExtendedDataSizeA(nullptr, &size), kFailed);
  // A chain that loops is refused, not walked for ever.
  kvt_resbufW a{}, b{};
  // Two nodes on the stack that point at each other, with codes that are valid in extended data,
  // so only the loop can be the reason for refusing. They were not allocated through the interface
  // and must not be passed to its free calls.
  a.restype = 1001;
  a.next = &b;
  b.restype = 1070;
  b.next = &a;
  EXPECT_EQ(kvt_GetExtendedDataSizeW(&a, &size), kFailed);
}

// --- Translation ----------------------------------------------------------------------------

TEST_F(CurvesTest, TranslationGoesIntoTheCallersBufferCutToItsSize)
{
  char16_t wide[32] = {};
  ASSERT_EQ(kvt_TranslateTextW(u"AddOn", u"Hello world", wide, 32), kOk);
  EXPECT_EQ(std::u16string(wide), u"Hello world") << "without a translation the source";
  // The size counts the terminator: 6 leaves room for the five characters of Hello and a zero.
  ASSERT_EQ(kvt_TranslateTextW(u"AddOn", u"Hello world", wide, 6), kOk);
  EXPECT_EQ(std::u16string(wide), u"Hello");
  // Filled without a zero, so the comparison below depends on the call writing its terminator
  // inside the six bytes.
  char narrow[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  ASSERT_EQ(kvt_TranslateTextA("AddOn", "Hello world", narrow, 6), kOk);
  EXPECT_EQ(std::string(narrow), "Hello");
  EXPECT_EQ(kvt_TranslateTextW(u"AddOn", u"Hello", nullptr, 6), kFailed);
  // A buffer of size 0 has no room even for the terminator, so it is refused instead of being
  // answered with an empty text.
  EXPECT_EQ(kvt_TranslateTextA("AddOn", "Hello", narrow, 0), kFailed);
}
