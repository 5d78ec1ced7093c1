// transformBy of the entity kinds. Every kind first checks that it can take the matrix, then
// changes itself through its setters (so that the change is undone and reported as any edit);
// a matrix it cannot take changes nothing.
//
// Points of the planar kinds (circles, arcs, texts, inserts, polylines) are kept in the kind's
// plane coordinates, as their files give them; their plane is carried to the new plane. Those
// kinds need a matrix that keeps angles and scales all axes alike (a circle scaled unevenly
// would be an ellipse); lines, points, rays and 3D polylines take any affine matrix.
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdGeMatrix3d.h"

#include <cmath>

namespace {

constexpr double kRelativeTolerance = 1e-9;

OdGeVector3d Column(const OdGeMatrix3d& m, unsigned column)
{
  return { m(0, column), m(1, column), m(2, column) };
}

double LinearDeterminant(const OdGeMatrix3d& m)
{
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
         - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0))
         + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// An affine, invertible matrix with finite entries: eOk, else eInvalidInput.
OdResult CheckAffine(const OdGeMatrix3d& m)
{
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c)
      if (!std::isfinite(m(r, c)))
        return eInvalidInput;
  if (m(3, 0) != 0.0 || m(3, 1) != 0.0 || m(3, 2) != 0.0 || m(3, 3) != 1.0)
    return eInvalidInput;
  double scale = 0.0;
  for (unsigned c = 0; c < 3; ++c)
    scale = std::max(scale, Column(m, c).length());
  if (scale == 0.0 || std::fabs(LinearDeterminant(m)) <= kRelativeTolerance * scale * scale * scale)
    return eInvalidInput;
  return eOk;
}

// A matrix that keeps angles and scales all directions by the same factor: eOk with the factor
// and the sign of its determinant (-1 for a mirror).
OdResult CheckSimilarity(const OdGeMatrix3d& m, double& scale, double& sign)
{
  const OdResult affine = CheckAffine(m);
  if (affine != eOk)
    return affine;
  const OdGeVector3d c[3] = { Column(m, 0), Column(m, 1), Column(m, 2) };
  const double l[3] = { c[0].length(), c[1].length(), c[2].length() };
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = i + 1; j < 3; ++j)
      if (std::fabs(c[i].dotProduct(c[j])) > kRelativeTolerance * l[i] * l[j] * 10)
        return eCannotScaleNonOrtho;
  if (std::fabs(l[1] - l[0]) > kRelativeTolerance * 10 * l[0] || std::fabs(l[2] - l[0]) > kRelativeTolerance * 10 * l[0])
    return eCannotScaleNonUniformly;
  scale = l[0];
  sign = LinearDeterminant(m) < 0 ? -1.0 : 1.0;
  return eOk;
}

// The linear part applied to a vector.
OdGeVector3d Linear(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
  return m * v;
}

// The normal of a plane after the matrix: the inverse transpose of the linear part.
OdGeVector3d TransformedNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal)
{
  OdGeVector3d n = m.inverse().transpose() * normal;
  const double length = n.length();
  return length > 0 ? n * (1.0 / length) : normal;
}

// A planar entity's plane carried by a similarity: the new normal (turned so that the plane's
// turning sense is kept, which a mirror would reverse), and the matrix from the old plane's
// coordinates to the new plane's. In the plane the latter turns by angle and scales by scale;
// along the normal it scales by sign * scale.
struct PlaneMove
{
  OdGeVector3d normal;
  OdGeMatrix3d ocs;
  double scale = 1.0;
  double sign = 1.0;
  double angle = 0.0;

  OdGePoint3d Point(const OdGePoint3d& p) const { return ocs * p; }
};

OdResult MovePlane(const OdGeMatrix3d& xform, const OdGeVector3d& normal, PlaneMove& move)
{
  const OdResult status = CheckSimilarity(xform, move.scale, move.sign);
  if (status != eOk)
    return status;
  OdGeVector3d n = Linear(xform, normal) * (move.sign / move.scale);
  n.normalize();
  move.normal = n;
  move.ocs = OdGeMatrix3d::worldToPlane(n) * xform * OdGeMatrix3d::planeToWorld(normal);
  move.angle = std::atan2(move.ocs(1, 0), move.ocs(0, 0));
  return eOk;
}

double Normalized(double angle)
{
  const double turn = 2.0 * M_PI;
  angle = std::fmod(angle, turn);
  if (angle < 0)
    angle += turn;
  return angle;
}

} // namespace

OdResult OdDbEntity::transformBy(const OdGeMatrix3d&)
{
  return eNotApplicable;
}

namespace {
// The normal of a line or a point and its thickness along it (the extrusion vector turned
// with the entity, measured along the new normal).
template <class Extruded>
void TransformExtrusion(Extruded& entity, const OdGeMatrix3d& xform)
{
  const OdGeVector3d n = TransformedNormal(xform, entity.normal());
  const double extrusion = Linear(xform, entity.normal() * entity.thickness()).dotProduct(n);
  entity.setNormal(n);
  entity.setThickness(extrusion);
}

// A ray or a construction line: its base point and its unit direction.
template <class Unbounded>
OdResult TransformUnbounded(Unbounded& entity, const OdGeMatrix3d& xform)
{
  const OdResult status = CheckAffine(xform);
  if (status != eOk)
    return status;
  OdGeVector3d dir = Linear(xform, entity.unitDir());
  dir.normalize();
  entity.setBasePoint(xform * entity.basePoint());
  entity.setUnitDir(dir);
  return eOk;
}
} // namespace

OdResult OdDbLine::transformBy(const OdGeMatrix3d& xform)
{
  const OdResult status = CheckAffine(xform);
  if (status != eOk)
    return status;
  setStartPoint(xform * startPoint());
  setEndPoint(xform * endPoint());
  TransformExtrusion(*this, xform);
  return eOk;
}

OdResult OdDbPoint::transformBy(const OdGeMatrix3d& xform)
{
  const OdResult status = CheckAffine(xform);
  if (status != eOk)
    return status;
  setPosition(xform * position());
  TransformExtrusion(*this, xform);
  return eOk;
}

OdResult OdDbRay::transformBy(const OdGeMatrix3d& xform)
{
  return TransformUnbounded(*this, xform);
}

OdResult OdDbXline::transformBy(const OdGeMatrix3d& xform)
{
  return TransformUnbounded(*this, xform);
}

OdResult OdDbCircle::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  setCenter(move.Point(center()));
  setRadius(radius() * move.scale);
  setThickness(thickness() * move.scale * move.sign);
  setNormal(move.normal);
  return eOk;
}

OdResult OdDbArc::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  const double start = startAngle();
  const double end = endAngle();
  OdDbCircle::transformBy(xform);
  setStartAngle(Normalized(start + move.angle));
  setEndAngle(Normalized(end + move.angle));
  return eOk;
}

OdResult OdDbEllipse::transformBy(const OdGeMatrix3d& xform)
{
  double scale = 1.0;
  double sign = 1.0;
  const OdResult status = CheckSimilarity(xform, scale, sign);
  if (status != eOk)
    return status;
  OdGeVector3d n = Linear(xform, normal()) * (sign / scale);
  n.normalize();
  const OdGeVector3d major = Linear(xform, majorAxis());
  setCenter(xform * center());
  setNormal(n);
  setMajorAxis(major);
  return eOk;
}

OdResult OdDbText::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  const OdGePoint3d alignment = move.Point(alignmentPoint());
  setNormal(move.normal);
  setPosition(move.Point(position()));
  setAlignmentPoint(alignment);
  setHeight(height() * move.scale);
  setRotation(Normalized(rotation() + move.angle));
  setThickness(thickness() * move.scale * move.sign);
  return eOk;
}

// The insertion point and the direction of its lines are in the world; its height and width
// scale with it.
OdResult OdDbMText::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  OdGeVector3d dir = Linear(xform, direction());
  dir.normalize();
  const OdGePoint3d at = xform * location();
  const double height = textHeight() * move.scale;
  const double wrap = width() * move.scale;
  setPoint(210, OdGePoint3d(move.normal.x, move.normal.y, move.normal.z), 1000000);
  setDirection(dir);
  setLocation(at);
  if (height > 0)
    setTextHeight(height);
  if (wrap > 0)
    setWidth(wrap);
  return eOk;
}

OdResult OdDbBlockReference::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  const OdGeVector3d scale = scaleFactors();
  setNormal(move.normal);
  setPosition(move.Point(position()));
  setRotation(Normalized(rotation() + move.angle));
  setScaleFactors(OdGeVector3d(scale.x * move.scale, scale.y * move.scale, scale.z * move.scale * move.sign));
  // The attributes follow their insert.
  std::vector<OdDbObjectId> ids;
  subEntityIds(ids);
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (OdDbText* text = dynamic_cast<OdDbText*>(object.get()))
      text->transformBy(xform);
  }
  return eOk;
}

OdResult OdDbPolyline::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  const double constantWidth = getConstantWidth();
  if (constantWidth != 0.0)
    setConstantWidth(constantWidth * move.scale);
  double z = elevation();
  for (unsigned int i = 0; i < numVerts(); ++i) {
    const OdGePoint2d p = getPoint2dAt(i);
    const OdGePoint3d q = move.Point(OdGePoint3d(p.x, p.y, elevation()));
    z = q.z;
    setPointAt(i, OdGePoint2d(q.x, q.y));
    double startWidth = 0.0;
    double endWidth = 0.0;
    getWidthsAt(i, startWidth, endWidth);
    setWidthsAt(i, startWidth * move.scale, endWidth * move.scale);
  }
  if (numVerts() == 0)
    z = move.Point(OdGePoint3d(0, 0, elevation())).z;
  setElevation(z);
  setThickness(thickness() * move.scale * move.sign);
  setNormal(move.normal);
  return eOk;
}

// A vertex lies in its polyline's plane: it moves with its polyline, not alone.
OdResult OdDb2dVertex::transformBy(const OdGeMatrix3d&)
{
  return eNotApplicable;
}

OdResult OdDb2dPolyline::transformBy(const OdGeMatrix3d& xform)
{
  PlaneMove move;
  const OdResult status = MovePlane(xform, normal(), move);
  if (status != eOk)
    return status;
  std::vector<OdDbObjectId> ids;
  subEntityIds(ids);
  // Every vertex is opened before anything changes, so that a vertex that cannot be opened
  // leaves the polyline as it was.
  std::vector<OdDbObjectPtr> vertices;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (dynamic_cast<OdDb2dVertex*>(object.get()))
      vertices.push_back(object);
  }
  double z = move.Point(OdGePoint3d(0, 0, elevation())).z;
  for (const OdDbObjectPtr& object : vertices) {
    auto* vertex = static_cast<OdDb2dVertex*>(object.get());
    const OdGePoint3d p = vertex->position();
    const OdGePoint3d q = move.Point(OdGePoint3d(p.x, p.y, elevation()));
    vertex->setPosition(OdGePoint3d(q.x, q.y, 0.0));
    vertex->setStartWidth(vertex->startWidth() * move.scale);
    vertex->setEndWidth(vertex->endWidth() * move.scale);
  }
  setDefaultWidths(defaultStartWidth() * move.scale, defaultEndWidth() * move.scale);
  setElevation(z);
  setThickness(thickness() * move.scale * move.sign);
  setNormal(move.normal);
  return eOk;
}

OdResult OdDbSpaceVertex::transformBy(const OdGeMatrix3d& xform)
{
  const OdResult status = CheckAffine(xform);
  if (status != eOk)
    return status;
  setPosition(xform * position());
  return eOk;
}

// A face record names vertices: it has no place of its own to move.
OdResult OdDbFaceRecord::transformBy(const OdGeMatrix3d& xform) { return CheckAffine(xform); }

namespace {
// Every vertex an entity owns goes through the transform (all of them open for write first).
OdResult TransformVertices(const OdDbEntity& owner, const OdGeMatrix3d& xform)
{
  const OdResult status = CheckAffine(xform);
  if (status != eOk)
    return status;
  std::vector<OdDbObjectId> ids;
  owner.subEntityIds(ids);
  std::vector<OdDbObjectPtr> vertices;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (dynamic_cast<OdDbSpaceVertex*>(object.get()))
      vertices.push_back(object);
  }
  for (const OdDbObjectPtr& object : vertices)
    static_cast<OdDbSpaceVertex*>(object.get())->transformBy(xform);
  return eOk;
}
} // namespace

OdResult OdDbMeshBase::transformBy(const OdGeMatrix3d& xform) { return TransformVertices(*this, xform); }

OdResult OdDb3dPolyline::transformBy(const OdGeMatrix3d& xform) { return TransformVertices(*this, xform); }
