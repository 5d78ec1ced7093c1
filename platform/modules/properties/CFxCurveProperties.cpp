// Lines, circles, arcs, ellipses, rays and construction lines.
#include "CFxPropertyRows.h"

#include <cmath>

#include "OdDbArc.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbLine.h"
#include "OdDbRay.h"
#include "OdDbXline.h"

using namespace CFxPropertyRows;

namespace {

// Angles of arcs run from 0 to 2π.
double Normalized(double a)
{
  // fmod keeps the sign of its first argument, so a negative angle needs one more turn: -π/2
  // becomes 3π/2, while 5π becomes π.
  a = std::fmod(a, 2.0 * kPi);
  return a < 0.0 ? a + 2.0 * kPi : a;
}

// The turn from start to end in the direction of growing angle, also across zero: 350 to 10
// degrees gives -340, normalised to 20. Equal angles give 0, which is read as a full turn.
double ArcSweep(const OdDbArc* a)
{
  const double sweep = Normalized(a->endAngle() - a->startAngle());
  return sweep == 0.0 ? 2.0 * kPi : sweep;
}

// The class descriptor returned with the rows must name the class that their functions cast to
// through As. A setter returns true once it has written and false when it refuses the value.
ClassRows Line()
{
  Rows rows;
  AddGeneral(
    rows, [](const OdDbObject* o) { return As<OdDbLine>(o)->thickness(); },
    [](OdDbObject* o, double v) {
      As<OdDbLine>(o)->setThickness(v);
      return true;
    });
  const QString geometry = Geometry();
  AddPoint(rows, tr("Start"), geometry, [](const OdDbObject* o) { return As<OdDbLine>(o)->startPoint(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbLine>(o)->setStartPoint(p);
             return true;
           });
  AddPoint(rows, tr("End"), geometry, [](const OdDbObject* o) { return As<OdDbLine>(o)->endPoint(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbLine>(o)->setEndPoint(p);
             return true;
           });
  // Captured by copy, because the rows below use it after this function has returned. They are
  // given no setter: the two end points determine them.
  const auto delta = [](const OdDbObject* o) {
    const OdDbLine* l = As<OdDbLine>(o);
    return l->endPoint() - l->startPoint();
  };
  rows.Real(tr("Delta X"), geometry, QString(), [delta](const OdDbObject* o) { return delta(o).x; });
  rows.Real(tr("Delta Y"), geometry, QString(), [delta](const OdDbObject* o) { return delta(o).y; });
  rows.Real(tr("Delta Z"), geometry, QString(), [delta](const OdDbObject* o) { return delta(o).z; });
  rows.Real(tr("Length"), geometry, QString(), [delta](const OdDbObject* o) { return delta(o).length(); });
  rows.Real(tr("Angle"), geometry, CFxPropertyType::kOrientGUID, [delta](const OdDbObject* o) {
    // The angle is taken in the XY plane and ignores z. atan2 gives -135 degrees for a delta of
    // (-1, -1), shown as 225.
    const OdGeVector3d d = delta(o);
    return Normalized(std::atan2(d.y, d.x));
  });
  return { OdDbLine::desc(), tr("Line"), std::move(rows.Take()) };
}

// Centre, radius and the sizes that follow from it, for circles and arcs.
void AddRound(Rows& rows)
{
  const QString geometry = Geometry();
  AddPoint(rows, tr("Center"), geometry, [](const OdDbObject* o) { return As<OdDbCircle>(o)->center(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbCircle>(o)->setCenter(p);
             return true;
           });
  const auto setRadius = [](OdDbObject* o, double r) {
    if (!Positive(r))
      return false;
    As<OdDbCircle>(o)->setRadius(r);
    return true;
  };
  rows.Real(tr("Radius"), geometry, QString(), [](const OdDbObject* o) { return As<OdDbCircle>(o)->radius(); },
            setRadius);
}

ClassRows Circle()
{
  Rows rows;
  AddGeneral(
    rows, [](const OdDbObject* o) { return As<OdDbCircle>(o)->thickness(); },
    [](OdDbObject* o, double v) {
      As<OdDbCircle>(o)->setThickness(v);
      return true;
    });
  AddRound(rows);
  const QString geometry = Geometry();
  // Makes a setter for a size that determines the radius. f is held by value because the setter
  // runs after this call has returned. The typed size is tested before f, which for the area takes
  // a square root, and the result again, since a tiny size can round to a radius of 0.
  const auto radiusFrom = [](std::function<double(double)> f) {
    return [f](OdDbObject* o, double v) {
      if (!Positive(v))
        return false;
      const double r = f(v);
      if (!Positive(r))
        return false;
      As<OdDbCircle>(o)->setRadius(r);
      return true;
    };
  };
  rows.Real(tr("Diameter"), geometry, QString(), [](const OdDbObject* o) { return 2.0 * As<OdDbCircle>(o)->radius(); },
            radiusFrom([](double d) { return d / 2.0; }));
  // A typed circumference of 10 sets the radius to 10 / 2π, about 1.592.
  rows.Real(tr("Circumference"), geometry, QString(),
            [](const OdDbObject* o) { return 2.0 * kPi * As<OdDbCircle>(o)->radius(); },
            radiusFrom([](double c) { return c / (2.0 * kPi); }));
  rows.Real(tr("Area"), geometry, QString(),
            [](const OdDbObject* o) {
              const double r = As<OdDbCircle>(o)->radius();
              return kPi * r * r;
            },
            radiusFrom([](double a) { return std::sqrt(a / kPi); }));
  return { OdDbCircle::desc(), tr("Circle"), std::move(rows.Take()) };
}

ClassRows Arc()
{
  Rows rows;
  AddGeneral(
    rows, [](const OdDbObject* o) { return As<OdDbArc>(o)->thickness(); },
    [](OdDbObject* o, double v) {
      As<OdDbArc>(o)->setThickness(v);
      return true;
    });
  AddRound(rows);
  const QString geometry = Geometry();
  // The value is in radians and is brought into one turn when read and when written, so 370
  // degrees is stored as 10. The end angle stays, so the total angle and arc length change.
  rows.Real(tr("Start angle"), geometry, CFxPropertyType::kOrientGUID,
            [](const OdDbObject* o) { return Normalized(As<OdDbArc>(o)->startAngle()); },
            [](OdDbObject* o, double v) {
              As<OdDbArc>(o)->setStartAngle(Normalized(v));
              return true;
            });
  rows.Real(tr("End angle"), geometry, CFxPropertyType::kOrientGUID,
            [](const OdDbObject* o) { return Normalized(As<OdDbArc>(o)->endAngle()); },
            [](OdDbObject* o, double v) {
              As<OdDbArc>(o)->setEndAngle(Normalized(v));
              return true;
            });
  rows.Real(tr("Total angle"), geometry, CFxPropertyType::kAngleGUID,
            [](const OdDbObject* o) { return ArcSweep(As<OdDbArc>(o)); });
  rows.Real(tr("Arc length"), geometry, QString(),
            [](const OdDbObject* o) { return ArcSweep(As<OdDbArc>(o)) * As<OdDbArc>(o)->radius(); });
  rows.Real(tr("Area"), geometry, QString(), [](const OdDbObject* o) {
    // The area between the arc and its chord.
    const OdDbArc* a = As<OdDbArc>(o);
    // Sector less triangle: radius 2 and a quarter turn give 2 * (1.571 - 1) = 1.142. Past half a
    // turn the sine is negative, and the triangle is added instead.
    const double t = ArcSweep(a);
    return 0.5 * a->radius() * a->radius() * (t - std::sin(t));
  });
  return { OdDbArc::desc(), tr("Arc"), std::move(rows.Take()) };
}

ClassRows Ellipse()
{
  Rows rows;
  AddGeneral(rows);
  const QString geometry = Geometry();
  AddPoint(rows, tr("Center"), geometry, [](const OdDbObject* o) { return As<OdDbEllipse>(o)->center(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<OdDbEllipse>(o)->setCenter(p);
             return true;
           });
  rows.Real(tr("Major radius"), geometry, QString(),
            [](const OdDbObject* o) { return As<OdDbEllipse>(o)->majorAxis().length(); },
            [](OdDbObject* o, double v) {
              OdDbEllipse* e = As<OdDbEllipse>(o);
              // Read before the axis changes, because the ellipse holds the minor radius only as a
              // ratio to the major axis.
              const double minor = e->majorAxis().length() * e->radiusRatio();
              // A major radius below the minor one would put the ratio above 1 and is refused;
              // equal radii, a circle, pass.
              if (!Positive(v) || minor > v)
                return false;
              const OdGeVector3d axis = e->majorAxis();
              // Scaling keeps the axis direction. From 10 with ratio 0.5, a typed 8 scales the
              // axis by 0.8 and makes the ratio 5 / 8 = 0.625, so the minor radius is still 5.
              e->setMajorAxis(axis * (v / axis.length()));
              e->setRadiusRatio(minor / v);
              return true;
            });
  rows.Real(tr("Minor radius"), geometry, QString(),
            [](const OdDbObject* o) {
              const OdDbEllipse* e = As<OdDbEllipse>(o);
              return e->majorAxis().length() * e->radiusRatio();
            },
            [](OdDbObject* o, double v) {
              OdDbEllipse* e = As<OdDbEllipse>(o);
              const double major = e->majorAxis().length();
              if (!Positive(v) || v > major)
                return false;
              // Only the ratio changes: major 10 and a typed 3 give 0.3.
              e->setRadiusRatio(v / major);
              return true;
            });
  rows.Real(tr("Radius ratio"), geometry, QString(), [](const OdDbObject* o) { return As<OdDbEllipse>(o)->radiusRatio(); });
  // The curve's parameters are passed on without Normalized, so an end at 2π is given as 2π and
  // not as 0.
  rows.Real(tr("Start angle"), geometry, CFxPropertyType::kAngleGUID,
            [](const OdDbObject* o) { return As<OdDbEllipse>(o)->startParam(); });
  rows.Real(tr("End angle"), geometry, CFxPropertyType::kAngleGUID,
            [](const OdDbObject* o) { return As<OdDbEllipse>(o)->endParam(); });
  return { OdDbEllipse::desc(), tr("Ellipse"), std::move(rows.Take()) };
}

// Rays and construction lines: a base point and a direction.
template <class T>
ClassRows Unbounded(const QString& name)
{
  Rows rows;
  AddGeneral(rows);
  const QString geometry = Geometry();
  AddPoint(rows, tr("Base point"), geometry, [](const OdDbObject* o) { return As<T>(o)->basePoint(); },
           [](OdDbObject* o, const OdGePoint3d& p) {
             As<T>(o)->setBasePoint(p);
             return true;
           });
  // AddPoint works on points, so the unit direction is given as the point it reaches from the
  // origin. The null setter offers no way to write it.
  AddPoint(rows, tr("Direction vector"), geometry,
           [](const OdDbObject* o) { return OdGePoint3d::kOrigin + As<T>(o)->unitDir(); }, nullptr);
  return { T::desc(), name, std::move(rows.Take()) };
}
} // namespace

void CFxPropertyRows::AddCurveClasses(std::vector<ClassRows>& out)
{
  // Appended after whatever out already holds, in this order.
  out.push_back(Line());
  out.push_back(Circle());
  out.push_back(Arc());
  out.push_back(Ellipse());
  out.push_back(Unbounded<OdDbRay>(tr("Ray")));
  out.push_back(Unbounded<OdDbXline>(tr("Construction line")));
}
