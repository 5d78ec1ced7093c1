/*
 * Answers how large a drawing object is. getObjectExtents picks a method by the object's class.
 * Most curves go through cachedCurveExtents, which tries the kept box, then the graphics node,
 * then a measuring function from the unnamed namespace, adds thickness and stores the result.
 * Lines, rays and construction lines are computed directly, and the remaining kinds end in
 * fastExtents, which asks the entity itself. The cache is the shared state: resetObjectCache must
 * run when an object's geometry changes, and an object still marked as modified bypasses the cache
 * altogether.
 */
#include "CFxObjectExtentsHook.h"

#include "CFxCurveExtents.h"
#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbStub.h"
#include "OdDbXline.h"
#include "OdGeArcSpan.h"
#include "OdGeNurbs.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;

bool finitePoint(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Thickness and normal of the kinds that have them.
void addThicknessOf(const OdDbObject* object, OdGeExtents3d& extents)
{
  // Objects that match none of these casts keep their box as it is; lines do not come through here
  // but add their thickness in getLineExtents.
  if (const OdDbCircle* c = dynamic_cast<const OdDbCircle*>(object))
    CFxCurveExtents::addThickness(extents, c->normal(), c->thickness());
  else if (const OdDbPolyline* p = dynamic_cast<const OdDbPolyline*>(object))
    CFxCurveExtents::addThickness(extents, p->normal(), p->thickness());
  else if (const OdDb2dPolyline* p2 = dynamic_cast<const OdDb2dPolyline*>(object))
    CFxCurveExtents::addThickness(extents, p2->normal(), p2->thickness());
}

// The measuring functions share one signature so that cachedCurveExtents can take any of them as
// its parameter. The unnamed flag is the extents mode, which none of them uses. False means the
// data were refused, and the box may then be partly filled, so the caller must discard it.
bool measureArc(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  const OdDbArc* arc = dynamic_cast<const OdDbArc*>(object);
  if (!arc || !finitePoint(arc->center()) || !std::isfinite(arc->radius()))
    return false;
  const OdGeArcSpan span(arc->startAngle(), arc->endAngle(), false);
  CFxCurveExtents::addCircularArc(extents, arc->center(), arc->normal(), arc->radius(), span.start(), span.sweep());
  return true;
}

bool measureCircle(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  const OdDbCircle* circle = dynamic_cast<const OdDbCircle*>(object);
  if (!circle || !finitePoint(circle->center()) || !std::isfinite(circle->radius()))
    return false;
  // A circle is measured as an arc that starts at 0 and sweeps a full turn, so both kinds share
  // one calculation.
  CFxCurveExtents::addCircularArc(extents, circle->center(), circle->normal(), circle->radius(), 0.0, kTwoPi);
  return true;
}

bool measureEllipse(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  const OdDbEllipse* ellipse = dynamic_cast<const OdDbEllipse*>(object);
  if (!ellipse || !finitePoint(ellipse->center()))
    return false;
  const OdGeArcSpan span(ellipse->startParam(), ellipse->endParam(), true);
  CFxCurveExtents::addEllipticalArc(extents, ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), span.start(),
                                    span.sweep());
  return true;
}

// The extreme of one coordinate of the curve between two parameters that bracket it (golden
// section search), for the highest value when upward, else the lowest.
OdGePoint3d refineExtreme(const OdGeNurbs& curve, unsigned axis, bool upward, double a, double b)
{
  // This ratio lets one of the two inner points be reused in each round, so a round costs one
  // curve evaluation. From a = 0 and b = 1 the points are c = 0.382 and d = 0.618; when the right
  // end is dropped, b becomes 0.618, d takes over 0.382 and only c = 0.236 is new.
  const double ratio = 0.6180339887498948482;
  const auto value = [&](double u) {
    const OdGePoint3d p = curve.pointAt(u);
    const double v = p[axis];
    // Negating the coordinate turns the search for the lowest value into a search for the highest,
    // so the loop below needs one direction only.
    return upward ? v : -v;
  };
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = value(c), fd = value(d);
  // Each round shrinks the bracket to 0.618 of its width. The tolerance grows with the size of the
  // parameters, since a fixed one could lie below what a double resolves at large values; the
  // limit of 80 rounds ends the loop in any case.
  for (int i = 0; i < 80 && b - a > 1e-14 * (1 + std::fabs(a) + std::fabs(b)); ++i) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = value(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = value(d);
    }
  }
  // The result is a point on the curve itself, so an inexact search can leave the box slightly too
  // small but not stretch it beyond the curve.
  return curve.pointAt(fc > fd ? c : d);
}

bool measureSpline(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  // The box of the curve the view draws (see OdGeNurbs::drawnCurve): its points at even steps
  // and at its inner knots, each extreme between them found on the curve itself. Data that make
  // no curve (a single point) are measured by their points.
  const OdDbSpline* spline = dynamic_cast<const OdDbSpline*>(object);
  if (!spline)
    return false;
  OdGeNurbs curve;
  if (!OdGeNurbs::drawnCurve(spline->degree(), spline->controlPoints(), spline->knots(), spline->weights(),
                             spline->fitPoints(), curve, spline->fitData())) {
    // Control points take precedence and fit points serve only when there are none; with neither,
    // the function returns false.
    const std::vector<OdGePoint3d>& points =
      spline->controlPoints().empty() ? spline->fitPoints() : spline->controlPoints();
    for (const OdGePoint3d& p : points) {
      if (!finitePoint(p))
        return false;
      extents.addPoint(p);
    }
    return !points.empty();
  }
  std::vector<double> params = curve.innerKnots();
  // Sixteen steps for each control point, within limits: 4 points would give 64 and get 64, 10
  // give 160, and 300 would give 4800 but are held to 4096.
  const int steps = std::clamp(int(curve.controlPoints().size()) * 16, 64, 4096);
  const double u0 = curve.startParam(), u1 = curve.endParam();
  for (int i = 0; i <= steps; ++i)
    params.push_back(u0 + (u1 - u0) * i / steps);
  // The inner knots were put in ahead of the even steps. The search below takes neighbours in this
  // list as a bracket, so the parameters must be in ascending order, and points must keep the same
  // index as params.
  std::sort(params.begin(), params.end());
  std::vector<OdGePoint3d> points;
  points.reserve(params.size());
  for (double u : params) {
    points.push_back(curve.pointAt(u));
    if (!finitePoint(points.back()))
      return false;
    extents.addPoint(points.back());
  }
  // The first and last samples have no neighbour on one side and were already added above, so only
  // the inner ones can start a search.
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    for (unsigned axis = 0; axis < 3; ++axis) {
      const double before = points[i - 1][axis], here = points[i][axis], after = points[i + 1][axis];
      // Strict against the previous sample but not against the next, so that of two equal samples
      // only the first starts a search. For heights 1, 3, 3, 1 the second sample is refined
      // between the first and the third, which covers a peak lying between the two equal ones.
      if (here > before && here >= after)
        extents.addPoint(refineExtreme(curve, axis, true, params[i - 1], params[i + 1]));
      else if (here < before && here <= after)
        extents.addPoint(refineExtreme(curve, axis, false, params[i - 1], params[i + 1]));
    }
  return true;
}

// A vertex of a polyline in its plane, with the bulge of the segment that starts there.
struct PlaneVertex
{
  OdGePoint2d point;
  double bulge;
};

// The segments between the vertices (and back to the first when closed); a single vertex is a
// point. False when there is nothing, or a segment cannot be measured.
bool addPolylineSegments(const std::vector<PlaneVertex>& vertices, bool closed, double elevation,
                         const OdGeVector3d& normal, OdGeExtents3d& extents)
{
  const size_t n = vertices.size();
  if (n == 0)
    return false;
  // Both ends are the same point and the bulge is passed as 0, whatever bulge the vertex carries.
  if (n == 1)
    return CFxCurveExtents::addBulgeSegment(extents, vertices[0].point, vertices[0].point, 0.0, elevation, normal);
  // Four vertices make three segments when open: 0-1, 1-2 and 2-3. When closed there is a fourth,
  // 3-0, because (3 + 1) % 4 is 0, and only then does the last vertex's bulge count.
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i)
    if (!CFxCurveExtents::addBulgeSegment(extents, vertices[i].point, vertices[(i + 1) % n].point, vertices[i].bulge,
                                          elevation, normal))
      return false;
  return true;
}

bool measurePolyline(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  const OdDbPolyline* pline = dynamic_cast<const OdDbPolyline*>(object);
  if (!pline)
    return false;
  std::vector<PlaneVertex> vertices;
  for (unsigned i = 0; i < pline->numVerts(); ++i) {
    OdGePoint2d p;
    pline->getPointAt(i, p);
    vertices.push_back({ p, pline->getBulgeAt(i) });
  }
  return addPolylineSegments(vertices, pline->isClosed(), pline->elevation(), pline->normal(), extents);
}

bool measure2dPolyline(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  const OdDb2dPolyline* pline = dynamic_cast<const OdDb2dPolyline*>(object);
  if (!pline)
    return false;
  std::vector<PlaneVertex> vertices;
  for (const OdDbObjectId& id : pline->vertexIds()) {
    const OdDbStub* stub = id.stub();
    // Erased vertices and those without an object are left out, so the vertices on either side of
    // the gap are joined directly, with the bulge of the earlier one.
    if (!stub || !stub->object || stub->erased)
      continue;
    // Only x and y are taken from the vertex; the height of the whole outline comes from the
    // polyline's elevation.
    if (const OdDb2dVertex* v = dynamic_cast<const OdDb2dVertex*>(stub->object))
      vertices.push_back({ OdGePoint2d(v->position().x, v->position().y), v->bulge() });
  }
  return addPolylineSegments(vertices, pline->isClosed(), pline->elevation(), pline->normal(), extents);
}

// Straight segments never reach beyond their end points, so the vertices alone give the box. For
// the same reason it does not matter here whether the polyline is closed.
bool measure3dPolyline(const OdDbObject* object, OdGeExtents3d& extents, bool)
{
  const OdDb3dPolyline* pline = dynamic_cast<const OdDb3dPolyline*>(object);
  if (!pline)
    return false;
  const std::vector<OdGePoint3d> points = pline->vertexPositions();
  for (const OdGePoint3d& p : points) {
    if (!finitePoint(p))
      return false;
    extents.addPoint(p);
  }
  return !points.empty();
}
} // namespace

// The object is dereferenced without a check, so callers must have ruled out null before.
bool CFxObjectExtentsHook::isBeingChanged(const OdDbObject* object)
{
  return object->isModified() || object->isModifiedGraphics();
}

// Despite the plural name, this drops the entry of the one object given, just as resetObjectCache
// does.
void CFxObjectExtentsHook::resetObjectCaches(void* ignored, OdDbObject* object)
{
  resetObjectCache(ignored, object);
}

void CFxObjectExtentsHook::resetObjectCache(void*, OdDbObject* object)
{
  // Both modes' boxes go together, since they share one entry. A null object is ignored by the
  // cache.
  m_cache.reset(object);
}

OdResult CFxObjectExtentsHook::fastExtents(const OdDbObject* object, OdGeExtents3d& extents)
{
  extents = OdGeExtents3d();
  const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object);
  if (!entity)
    return eInvalidExtents;
  // Measured into a local box so that a failing call cannot leave partial values in the caller's,
  // which stays empty.
  OdGeExtents3d measured;
  if (entity->getGeomExtents(measured) != eOk || !measured.isValidExtents())
    return eInvalidExtents;
  extents = measured;
  return eOk;
}

OdResult CFxObjectExtentsHook::getObjectExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode,
                                                bool useCache)
{
  extents = OdGeExtents3d();
  if (!object)
    return eInvalidExtents;
  // The caller's wish to use the cache is overruled here, and the changed flag is what the methods
  // below receive.
  if (isBeingChanged(object))
    useCache = false;
  // The curve kinds, most derived first (an arc is a circle to the class tree).
  if (object->isKindOf(OdDbLine::desc()))
    return getLineExtents(object, extents);
  if (object->isKindOf(OdDbXline::desc()))
    return getXlineExtents(object, extents, extentsMode);
  if (object->isKindOf(OdDbRay::desc()))
    return getRayExtents(object, extents, extentsMode);
  if (object->isKindOf(OdDbArc::desc()))
    return getArcExtents(object, extents, extentsMode, useCache);
  // No mode is passed on for circles and polylines: their box is the same in both, so a single
  // cache slot serves them.
  if (object->isKindOf(OdDbCircle::desc()))
    return getCircleExtents(object, extents, useCache);
  if (object->isKindOf(OdDbEllipse::desc()))
    return getEllipseExtents(object, extents, extentsMode, useCache);
  if (object->isKindOf(OdDbPolyline::desc()))
    return getPolylineExtents(object, extents, useCache);
  if (object->isKindOf(OdDb2dPolyline::desc()))
    return get2dPolylineExtents(object, extents, useCache);
  if (object->isKindOf(OdDb3dPolyline::desc()))
    return get3dPolylineExtents(object, extents, useCache);
  if (object->isKindOf(OdDbSpline::desc()))
    return getSplineExtents(object, extents, extentsMode, useCache);
  if (object->isKindOf(OdDbBlockReference::desc()))
    return getBlockReferenceExtents(object, extents, extentsMode, useCache);
  if (useCache) {
    // Any answer but eNotApplicable is final here, even a failure; eNotApplicable sends the
    // request on to the entity itself.
    const OdResult r = getGraphicsNodeExtents(object, extents);
    if (r != eNotApplicable)
      return r;
  }
  return fastExtents(object, extents);
}

OdResult CFxObjectExtentsHook::getBlockReferenceExtents(const OdDbObject* object, OdGeExtents3d& extents,
                                                        bool extentsMode, bool useCache)
{
  extents = OdGeExtents3d();
  if (!object)
    return eInvalidExtents;
  if (useCache && !isBeingChanged(object)) {
    const OdResult r = getGraphicsNodeExtents(object, extents);
    // In extents mode an eInvalidExtents from the graphics node is not accepted as final, and the
    // block reference is still asked for its own box. In the other mode that failure is returned
    // as it is.
    if (r != eNotApplicable && !(r == eInvalidExtents && extentsMode))
      return r;
  }
  return fastExtents(object, extents);
}

// The common path of the curve kinds; measure is called only when no earlier source had an answer.
// The object is checked again for null and for changes because the public-looking curve methods
// hand their arguments straight on to this one.
OdResult CFxObjectExtentsHook::cachedCurveExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode,
                                                  bool useCache, Measure measure)
{
  extents = OdGeExtents3d();
  if (!object)
    return eInvalidExtents;
  // Extents kept for an object that is being changed would be those of its old geometry.
  if (isBeingChanged(object))
    useCache = false;
  if (useCache) {
    OdGeExtents3d kept;
    // A kept box that is not valid is treated as a miss and measured afresh.
    if (m_cache.find(object, extentsMode, kept) && kept.isValidExtents()) {
      extents = kept;
      return eOk;
    }
    const OdResult r = getGraphicsNodeExtents(object, extents);
    // Only a box or eNullExtents ends the search here; any other answer leads on to measuring.
    if (r == eOk || r == eNullExtents)
      return r;
  }
  OdGeExtents3d measured;
  // The two failures differ: eNotApplicable says the data could not be measured, eInvalidExtents
  // below says measuring succeeded but produced no valid box. The caller's box is empty after
  // both.
  if (!measure(object, measured, extentsMode)) {
    extents = OdGeExtents3d();
    return eNotApplicable;
  }
  if (!measured.isValidExtents()) {
    extents = OdGeExtents3d();
    return eInvalidExtents;
  }
  // Thickness is added only after the box has proved valid and before it is stored, so a box found
  // in the cache already includes it and must not be thickened again.
  addThicknessOf(object, measured);
  extents = measured;
  if (useCache)
    m_cache.store(object, extentsMode, measured);
  return eOk;
}

// The mode is passed on and selects the cache slot, although measureSpline ignores it. A spline
// asked for in both modes is therefore measured once for each. Ellipses and arcs behave the same
// way.
OdResult CFxObjectExtentsHook::getSplineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode,
                                                bool useCache)
{
  return cachedCurveExtents(object, extents, extentsMode, useCache, measureSpline);
}

// The mode is fixed to false, so the box is kept in that slot alone, whichever mode
// getObjectExtents was called with.
OdResult CFxObjectExtentsHook::get3dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
  return cachedCurveExtents(object, extents, false, useCache, measure3dPolyline);
}

OdResult CFxObjectExtentsHook::get2dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
  return cachedCurveExtents(object, extents, false, useCache, measure2dPolyline);
}

OdResult CFxObjectExtentsHook::getPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
  return cachedCurveExtents(object, extents, false, useCache, measurePolyline);
}

OdResult CFxObjectExtentsHook::getEllipseExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode,
                                                 bool useCache)
{
  return cachedCurveExtents(object, extents, extentsMode, useCache, measureEllipse);
}

OdResult CFxObjectExtentsHook::getCircleExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
  return cachedCurveExtents(object, extents, false, useCache, measureCircle);
}

OdResult CFxObjectExtentsHook::getArcExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode,
                                             bool useCache)
{
  return cachedCurveExtents(object, extents, extentsMode, useCache, measureArc);
}

OdResult CFxObjectExtentsHook::getRayExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode)
{
  extents = OdGeExtents3d();
  const OdDbRay* ray = dynamic_cast<const OdDbRay*>(object);
  // A ray has no end, so outside extents mode it has no box. In extents mode a stretch of one unit
  // direction stands for it: base point (2, 3, 0) and direction (1, 0, 0) give a box from (2, 3,
  // 0) to (3, 3, 0).
  if (!ray || !extentsMode)
    return eInvalidExtents;
  extents.addPoint(ray->basePoint());
  extents.addPoint(ray->basePoint() + ray->unitDir());
  return extents.isValidExtents() ? eOk : eInvalidExtents;
}

OdResult CFxObjectExtentsHook::getXlineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode)
{
  extents = OdGeExtents3d();
  const OdDbXline* xline = dynamic_cast<const OdDbXline*>(object);
  // Treated like a ray, although the line runs both ways: the box covers the base point and the
  // stretch along unitDir, with nothing on the opposite side.
  if (!xline || !extentsMode)
    return eInvalidExtents;
  extents.addPoint(xline->basePoint());
  extents.addPoint(xline->basePoint() + xline->unitDir());
  return extents.isValidExtents() ? eOk : eInvalidExtents;
}

// Two points are quick to read, so neither the cache nor the mode plays a part, and thickness has
// to be added here because cachedCurveExtents is not involved.
OdResult CFxObjectExtentsHook::getLineExtents(const OdDbObject* object, OdGeExtents3d& extents)
{
  extents = OdGeExtents3d();
  const OdDbLine* line = dynamic_cast<const OdDbLine*>(object);
  if (!line)
    return eInvalidExtents;
  extents.addPoint(line->startPoint());
  extents.addPoint(line->endPoint());
  CFxCurveExtents::addThickness(extents, line->normal(), line->thickness());
  return eOk;
}

// Gives the same answer for each object: an empty box and eNotApplicable, which the callers take
// as a sign to go on to their next source.
OdResult CFxObjectExtentsHook::getGraphicsNodeExtents(const OdDbObject*, OdGeExtents3d& extents)
{
  extents = OdGeExtents3d();
  return eNotApplicable;
}
