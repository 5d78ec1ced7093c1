// Lightweight, 2D and 3D polylines and splines. Their vertex rows take the vertex index as the
// sub-item (vertex 0 without one); the vertex collection lists the vertices with the current one.
#include "CFxPropertyRows.h"

#include <cmath>

#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdError.h"

using namespace CFxPropertyRows;

namespace {
// Does no range check, so a negative or too large index passes through. The functions that use the
// index have to test it themselves.
int IndexOf(const CFxVariant& subItem) { return subItem.GetType() == CFxVariant::kInteger ? subItem.GetInt() : 0; }

// Builds the list of count vertices or points. Labels count from 1 for the user while the values
// count from 0, so the element labelled "3" carries 2, the index the coordinate rows expect as
// their sub-item.
CFxVariant Numbered(int count, int current)
{
  CFxVariantCollection list;
  for (int i = 0; i < count; ++i)
    list.elements.push_back({ QString::number(i + 1), CFxVariant(i) });
  // An index past the end marks the last element: with 4 vertices, 7 becomes 3. The test for count
  // comes first because std::clamp must not be called with an upper bound of -1; an empty list has
  // -1 as its current element.
  list.current = count > 0 ? std::clamp(current, 0, count - 1) : -1;
  return CFxVariant(list);
}

// The vertex lists are chosen from, never set: choosing one shows its rows.
bool ChooseOnly(OdDbObject*, const CFxVariant&, const CFxVariant&) { return false; }

CFxVariant YesNo(bool yes)
{
  CFxVariantCollection list;
  list.elements = { { tr("Yes"), CFxVariant(1) }, { tr("No"), CFxVariant(0) } };
  // A position in the list, not a value: Yes is element 0 and carries 1. Choice gives back the
  // value, so a list made here with yes true reads back as 1.
  list.current = yes ? 0 : 1;
  return CFxVariant(list);
}

// The chosen element's value of a collection, or the integer itself; -1 when neither.
int Choice(const CFxVariant& v)
{
  // Any integer is handed on as it is, so callers still have to check that it is 0 or 1.
  if (v.GetType() == CFxVariant::kInteger)
    return v.GetInt();
  if (v.GetType() == CFxVariant::kCollection && v.GetCollection().Current())
    return v.GetCollection().Current()->value.GetInt();
  return -1;
}

// NaN fails the comparison and positive infinity fails isfinite, so neither can be stored as a
// width.
bool NonNegative(double v) { return v >= 0.0 && std::isfinite(v); }

// A coordinate or width row of the vertex the sub-item names.
void AddVertexRow(Rows& rows, const QString& name, const QString& guid, std::function<bool(const OdDbObject*, int, double&)> get,
                  std::function<bool(OdDbObject*, int, double)> set)
{
  // Wraps functions that take a plain vertex index into the form rows.Add needs, turning the
  // sub-item into that index. When get returns false, as for a vertex that does not exist, the
  // cell receives an empty variant instead of a misleading 0.
  rows.Add(name, Geometry(), CFxVariant::kReal, guid,
           [get](const OdDbObject* o, const CFxVariant& sub) {
             double v = 0.0;
             return get(o, IndexOf(sub), v) ? CFxVariant(v) : CFxVariant();
           },
           [set](OdDbObject* o, const CFxVariant& value, const CFxVariant& sub) {
             double v = 0.0;
             // The setter runs only if ToReal succeeded; otherwise the edit is refused before the
             // polyline is touched.
             return ToReal(value, v) && set(o, IndexOf(sub), v);
           });
}

// Length and area of a lightweight polyline, arcs of bulged segments included.
void Measure(const OdDbPolyline* p, double& length, double& area)
{
  // Adds up segment by segment: the chord or arc for the length, and for the area the signed
  // shoelace term plus the piece between chord and arc. Two vertices (0, 0) and (2, 0), closed,
  // both with bulge 1, make a circle of radius 1: each arc adds pi to the length and pi/2 to the
  // area, while the shoelace terms are 0.
  length = 0.0;
  area = 0.0;
  const unsigned n = p->numVerts();
  // A closed polyline has one segment more, from the last vertex back to the first. The test for n
  // > 0 keeps the unsigned subtraction from wrapping round to a huge count.
  const unsigned segments = p->isClosed() ? n : (n > 0 ? n - 1 : 0);
  for (unsigned i = 0; i < segments; ++i) {
    // The modulo leads the closing segment back to vertex 0. With no vertices the loop does not
    // run, so there is never a modulo by zero.
    const OdGePoint2d a = p->getPoint2dAt(i), b = p->getPoint2dAt((i + 1) % n);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double bulge = p->getBulgeAt(i);
    // Added before the early exit below, since straight segments contribute to the area too. The
    // term is signed, positive for a counterclockwise run.
    area += (a.x * b.y - b.x * a.y) / 2.0;
    // Beyond this point the radius is divided by the sine of half the angle, which is 0 for a zero
    // bulge. Coinciding ends have no arc to measure.
    if (bulge == 0.0 || chord == 0.0) {
      length += chord;
      continue;
    }
    // The bulge is the tangent of a quarter of the arc's angle, so a bulge of 1 gives a half
    // circle. With a chord of 2 the next line then finds the radius 2 / (2 * sin(90 degrees)) = 1.
    const double theta = 4.0 * std::atan(bulge);
    const double r = chord / (2.0 * std::sin(std::fabs(theta) / 2.0));
    length += std::fabs(theta) * r;
    // The area between chord and arc takes the bulge's sign, so it agrees with the shoelace term:
    // on a counterclockwise outline a positive bulge swells outwards and adds, a negative one cuts
    // in and subtracts.
    area += (theta > 0 ? 1.0 : -1.0) * r * r / 2.0 * (std::fabs(theta) - std::sin(std::fabs(theta)));
  }
  // Made positive only at the end, because the signs must cancel during the sum. A clockwise
  // outline would otherwise show a negative area.
  area = std::fabs(area);
}

template <class Vertex>
OdSmartPtr<Vertex> VertexOf(const std::vector<OdDbObjectId>& ids, int index, OdDb::OpenMode mode)
{
  // Counts only ids that open as a Vertex and are not erased. With ids A, erased B and C, index 1
  // finds C. A negative or too large index is never reached, and the result is a null pointer.
  int i = 0;
  for (const OdDbObjectId& id : ids) {
    OdSmartPtr<Vertex> v = Vertex::cast(id.openObject(mode).get());
    if (v.isNull() || v->isErased())
      continue;
    if (i++ == index)
      return v;
  }
  return OdSmartPtr<Vertex>();
}

template <class Vertex>
int VertexCount(const std::vector<OdDbObjectId>& ids)
{
  // Applies the same filter as VertexOf, so the indices 0 to count - 1 are just those VertexOf can
  // find. Changing one test without the other would make the list and the coordinate rows
  // disagree.
  int n = 0;
  for (const OdDbObjectId& id : ids) {
    OdSmartPtr<Vertex> v = Vertex::cast(id.openObject().get());
    if (!v.isNull() && !v->isErased())
      ++n;
  }
  return n;
}

// Sums the straight distances between neighbouring points. For (0, 0), (3, 0), (3, 4) that is 3 +
// 4 = 7 when open, and 12 when closed, with 5 for the way back.
double PathLength(const std::vector<OdGePoint3d>& points, bool closed)
{
  double length = 0.0;
  for (size_t i = 1; i < points.size(); ++i)
    length += points[i].distanceTo(points[i - 1]);
  // With two points the way back would only retrace the single segment and double the length, so
  // it counts from three points on.
  if (closed && points.size() > 2)
    length += points.back().distanceTo(points.front());
  return length;
}

// Vertices are part of the polyline here, addressed by number, so the rows read and write them
// through the polyline itself. HeavyPolyline needs VertexOf for the same rows.
ClassRows LightweightPolyline()
{
  Rows rows;
  AddGeneral(
    rows, [](const OdDbObject* o) { return As<OdDbPolyline>(o)->thickness(); },
    [](OdDbObject* o, double v) {
      As<OdDbPolyline>(o)->setThickness(v);
      return true;
    });
  const QString geometry = Geometry();
  rows.Add(tr("Vertex"), geometry, CFxVariant::kCollection, CFxPropertyType::kVertexGUID,
           [](const OdDbObject* o, const CFxVariant& sub) { return Numbered(int(As<OdDbPolyline>(o)->numVerts()), IndexOf(sub)); },
           ChooseOnly);
  // Shared by the vertex rows below as their range check. The negative test has to come first, as
  // a negative int turned unsigned would be meaningless as an index.
  const auto has = [](const OdDbObject* o, int i) { return i >= 0 && unsigned(i) < As<OdDbPolyline>(o)->numVerts(); };
  AddVertexRow(rows, tr("Vertex X"), CFxPropertyType::kVertexXGUID,
               [has](const OdDbObject* o, int i, double& v) {
                 if (!has(o, i))
                   return false;
                 v = As<OdDbPolyline>(o)->getPoint2dAt(unsigned(i)).x;
                 return true;
               },
               [has](OdDbObject* o, int i, double v) {
                 if (!has(o, i))
                   return false;
                 // A vertex is set as a whole point, so it is read first and its Y goes back
                 // unchanged.
                 OdGePoint2d p = As<OdDbPolyline>(o)->getPoint2dAt(unsigned(i));
                 p.x = v;
                 As<OdDbPolyline>(o)->setPointAt(unsigned(i), p);
                 return true;
               });
  AddVertexRow(rows, tr("Vertex Y"), CFxPropertyType::kVertexYGUID,
               [has](const OdDbObject* o, int i, double& v) {
                 if (!has(o, i))
                   return false;
                 v = As<OdDbPolyline>(o)->getPoint2dAt(unsigned(i)).y;
                 return true;
               },
               [has](OdDbObject* o, int i, double v) {
                 if (!has(o, i))
                   return false;
                 OdGePoint2d p = As<OdDbPolyline>(o)->getPoint2dAt(unsigned(i));
                 p.y = v;
                 As<OdDbPolyline>(o)->setPointAt(unsigned(i), p);
                 return true;
               });
  for (int end = 0; end < 2; ++end)
    AddVertexRow(rows, end == 0 ? tr("Start segment width") : tr("End segment width"),
                 end == 0 ? CFxPropertyType::kVertexStartWidthGUID : CFxPropertyType::kVertexEndWidthGUID,
                 [has, end](const OdDbObject* o, int i, double& v) {
                   if (!has(o, i))
                     return false;
                   double s = 0.0, e = 0.0;
                   As<OdDbPolyline>(o)->getWidthsAt(unsigned(i), s, e);
                   v = end == 0 ? s : e;
                   return true;
                 },
                 [has, end](OdDbObject* o, int i, double v) {
                   if (!has(o, i) || !NonNegative(v))
                     return false;
                   // The engine takes both widths in one call. Reading them first keeps the other
                   // end: with widths 1 and 2, entering 5 for the start writes 5 and 2.
                   double s = 0.0, e = 0.0;
                   As<OdDbPolyline>(o)->getWidthsAt(unsigned(i), s, e);
                   As<OdDbPolyline>(o)->setWidthsAt(unsigned(i), end == 0 ? v : s, end == 0 ? e : v);
                   return true;
                 });
  rows.Real(tr("Global width"), geometry, QString(), [](const OdDbObject* o) { return As<OdDbPolyline>(o)->getConstantWidth(); },
            [](OdDbObject* o, double v) {
              if (!NonNegative(v))
                return false;
              As<OdDbPolyline>(o)->setConstantWidth(v);
              return true;
            });
  rows.Real(tr("Elevation"), geometry, QString(), [](const OdDbObject* o) { return As<OdDbPolyline>(o)->elevation(); },
            [](OdDbObject* o, double v) {
              As<OdDbPolyline>(o)->setElevation(v);
              return true;
            });
  // Length and area are computed by Measure on each read, not stored, and have no setter.
  rows.Real(tr("Length"), geometry, QString(), [](const OdDbObject* o) {
    double length = 0.0, area = 0.0;
    Measure(As<OdDbPolyline>(o), length, area);
    return length;
  });
  rows.Real(tr("Area"), geometry, QString(), [](const OdDbObject* o) {
    double length = 0.0, area = 0.0;
    Measure(As<OdDbPolyline>(o), length, area);
    return area;
  });
  rows.Add(tr("Closed"), Misc(), CFxVariant::kCollection, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return YesNo(As<OdDbPolyline>(o)->isClosed()); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             const int yes = Choice(v);
             // Refuses the -1 Choice gives for an unusable variant and any integer that is not a
             // Yes or No value.
             if (yes != 0 && yes != 1)
               return false;
             As<OdDbPolyline>(o)->setClosed(yes == 1);
             return true;
           });
  return { OdDbPolyline::desc(), tr("Polyline"), std::move(rows.Take()) };
}

// 2D and 3D polylines: vertices are objects of their own.
template <class Poly, class Vertex>
ClassRows HeavyPolyline(const QString& name, bool is3d)
{
  // The row lambdas name Poly and Vertex, so each instantiation brings its own set of casts. Every
  // access to a vertex goes through the polyline's current id list; no vertex is kept between
  // calls.
  Rows rows;
  AddGeneral(rows);
  const QString geometry = Geometry();
  rows.Add(tr("Vertex"), geometry, CFxVariant::kCollection, CFxPropertyType::kVertexGUID,
           [](const OdDbObject* o, const CFxVariant& sub) {
             return Numbered(VertexCount<Vertex>(As<Poly>(o)->vertexIds()), IndexOf(sub));
           },
           ChooseOnly);
  static const QString kGuids[] = { CFxPropertyType::kVertexXGUID, CFxPropertyType::kVertexYGUID, CFxPropertyType::kVertexZGUID };
  static const char* const kNames[] = { QT_TRANSLATE_NOOP("CFxProperties", "Vertex X"),
                                        QT_TRANSLATE_NOOP("CFxProperties", "Vertex Y"),
                                        QT_TRANSLATE_NOOP("CFxProperties", "Vertex Z") };
  // A 2D polyline gets no Vertex Z row; its height is offered as the Elevation row below.
  for (int axis = 0; axis < (is3d ? 3 : 2); ++axis)
    AddVertexRow(rows, tr(kNames[axis]), kGuids[axis],
                 [axis](const OdDbObject* o, int i, double& v) {
                   OdSmartPtr<Vertex> vertex = VertexOf<Vertex>(As<Poly>(o)->vertexIds(), i, OdDb::kForRead);
                   if (vertex.isNull())
                     return false;
                   const OdGePoint3d p = vertex->position();
                   v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                   return true;
                 },
                 [axis](OdDbObject* o, int i, double v) {
                   // Opened for write, unlike in the getter, because the coordinate is stored in
                   // the vertex object and not in the polyline.
                   OdSmartPtr<Vertex> vertex = VertexOf<Vertex>(As<Poly>(o)->vertexIds(), i, OdDb::kForWrite);
                   if (vertex.isNull())
                     return false;
                   OdGePoint3d p = vertex->position();
                   (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
                   vertex->setPosition(p);
                   // The change went into the vertex, a separate object, without passing through
                   // the polyline. This call involves the owner in the write as well.
                   o->assertWriteEnabled();
                   return true;
                 });
  // Chosen at compile time because the block uses widths and an elevation, which only the 2D types
  // need to provide. For the 3D vertex the branch is dropped and never instantiated.
  if constexpr (std::is_same_v<Vertex, OdDb2dVertex>) {
    for (int end = 0; end < 2; ++end)
      AddVertexRow(rows, end == 0 ? tr("Start segment width") : tr("End segment width"),
                   end == 0 ? CFxPropertyType::kVertexStartWidthGUID : CFxPropertyType::kVertexEndWidthGUID,
                   [end](const OdDbObject* o, int i, double& v) {
                     OdSmartPtr<Vertex> vertex = VertexOf<Vertex>(As<Poly>(o)->vertexIds(), i, OdDb::kForRead);
                     if (vertex.isNull())
                       return false;
                     v = end == 0 ? vertex->startWidth() : vertex->endWidth();
                     return true;
                   },
                   [end](OdDbObject* o, int i, double v) {
                     OdSmartPtr<Vertex> vertex = VertexOf<Vertex>(As<Poly>(o)->vertexIds(), i, OdDb::kForWrite);
                     if (vertex.isNull() || !NonNegative(v))
                       return false;
                     // Each width has its own setter here, so the other end need not be read and
                     // written back as in the lightweight polyline.
                     if (end == 0)
                       vertex->setStartWidth(v);
                     else
                       vertex->setEndWidth(v);
                     o->assertWriteEnabled();
                     return true;
                   });
    rows.Real(tr("Elevation"), geometry, QString(), [](const OdDbObject* o) { return As<Poly>(o)->elevation(); },
              [](OdDbObject* o, double v) {
                As<Poly>(o)->setElevation(v);
                return true;
              });
  }
  rows.Real(tr("Length"), geometry, QString(),
            [](const OdDbObject* o) { return PathLength(As<Poly>(o)->vertexPositions(), As<Poly>(o)->isClosed()); });
  rows.Add(tr("Closed"), Misc(), CFxVariant::kCollection, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return YesNo(As<Poly>(o)->isClosed()); },
           [](OdDbObject* o, const CFxVariant& v, const CFxVariant&) {
             const int yes = Choice(v);
             if (yes != 0 && yes != 1)
               return false;
             // Opening and closing are separate calls on these classes, where the lightweight
             // polyline takes a flag.
             if (yes == 1)
               As<Poly>(o)->makeClosed();
             else
               As<Poly>(o)->makeOpen();
             return true;
           });
  return { Poly::desc(), name, std::move(rows.Take()) };
}

// The rows of one kind of spline point (control or fit): the collection and X, Y, Z.
void AddSplinePoints(Rows& rows, const QString& name, const QString& guid, const QString* axisGuids, bool fit)
{
  // Chooses the count that fits the kind of point. A spline without fit points gives 0, and
  // Numbered then returns an empty list with nothing current.
  const auto count = [fit](const OdDbObject* o) {
    return fit ? As<OdDbSpline>(o)->numFitPoints() : As<OdDbSpline>(o)->numControlPoints();
  };
  rows.Add(name, Geometry(), CFxVariant::kCollection, guid,
           [count](const OdDbObject* o, const CFxVariant& sub) { return Numbered(count(o), IndexOf(sub)); }, ChooseOnly);
  static const char* const kAxes[] = { "X", "Y", "Z" };
  // The label is put together from the given name and the axis letter, such as "Control point X".
  // fit and axis are captured by value, as the lambdas outlive both the loop and this call.
  for (int axis = 0; axis < 3; ++axis)
    AddVertexRow(rows, name + QLatin1Char(' ') + QLatin1String(kAxes[axis]), axisGuids[axis],
                 [fit, axis](const OdDbObject* o, int i, double& v) {
                   OdGePoint3d p;
                   const OdDbSpline* s = As<OdDbSpline>(o);
                   // The index is not checked here; the engine's status decides. Any result other
                   // than eOk leaves the cell empty.
                   if ((fit ? s->getFitPointAt(i, p) : s->getControlPointAt(i, p)) != eOk)
                     return false;
                   v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                   return true;
                 },
                 [fit, axis](OdDbObject* o, int i, double v) {
                   OdGePoint3d p;
                   OdDbSpline* s = As<OdDbSpline>(o);
                   // Fetches the point first so that the two other coordinates survive the write,
                   // and stops before writing if it cannot be read.
                   if ((fit ? s->getFitPointAt(i, p) : s->getControlPointAt(i, p)) != eOk)
                     return false;
                   (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
                   // The engine may also decline the new point, and its status becomes the answer
                   // to the edit.
                   return (fit ? s->setFitPointAt(i, p) : s->setControlPointAt(i, p)) == eOk;
                 });
}

// Control and fit points differ only in names, GUIDs and the engine calls behind them, so
// AddSplinePoints is run once for each kind. Degree and Closed have no setter and can only be
// read.
ClassRows Spline()
{
  Rows rows;
  AddGeneral(rows);
  // Both GUID arrays are in X, Y, Z order, because AddSplinePoints indexes them by axis.
  static const QString kControl[] = { CFxPropertyType::kSplineControlPointXGUID, CFxPropertyType::kSplineControlPointYGUID,
                                      CFxPropertyType::kSplineControlPointZGUID };
  static const QString kFit[] = { CFxPropertyType::kSplineFitPointXGUID, CFxPropertyType::kSplineFitPointYGUID,
                                  CFxPropertyType::kSplineFitPointZGUID };
  AddSplinePoints(rows, tr("Control point"), CFxPropertyType::kSplineControlPointGUID, kControl, false);
  AddSplinePoints(rows, tr("Fit point"), CFxPropertyType::kSplineFitPointGUID, kFit, true);
  rows.Add(tr("Degree"), Geometry(), CFxVariant::kInteger, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return CFxVariant(As<OdDbSpline>(o)->degree()); });
  rows.Add(tr("Closed"), Misc(), CFxVariant::kCollection, QString(),
           [](const OdDbObject* o, const CFxVariant&) { return YesNo(As<OdDbSpline>(o)->isClosed()); });
  return { OdDbSpline::desc(), tr("Spline"), std::move(rows.Take()) };
}
} // namespace

void CFxPropertyRows::AddPolylineClasses(std::vector<ClassRows>& out)
{
  out.push_back(LightweightPolyline());
  // The vertex type must match the polyline type: VertexOf and VertexCount skip ids that do not
  // cast to it, so a wrong pairing would compile into a polyline that appears to have no vertices.
  // The flag decides whether Vertex Z is offered.
  out.push_back(HeavyPolyline<OdDb2dPolyline, OdDb2dVertex>(tr("2D Polyline"), false));
  out.push_back(HeavyPolyline<OdDb3dPolyline, OdDb3dPolylineVertex>(tr("3D Polyline"), true));
  out.push_back(Spline());
}
