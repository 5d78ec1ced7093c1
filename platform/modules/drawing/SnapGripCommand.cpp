/*
 * Moves the grips that lines and circles have at one picked point to a second point. Each
 * candidate entity is compared with the first point, and a hit is recorded as its id and the kind
 * of grip. That list feeds both the preview, which draws from a copy of the geometry, and the
 * final write. The two work out the new shape separately, so a change to the rules for ends,
 * midpoints, centres or quadrants has to be made in both.
 */
#include "SnapGripCommand.h"

#include <QCoreApplication>
#include <cmath>
#include <vector>

#include "CFxDocument.h"
#include "CFxInputPointManager.h"
#include "CommandDocument.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbUserIO.h"
#include "OdStaticRxObject.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("SnapGripCommand", text);
}

// Grips are compared in the plan, as the view shows them, with a tolerance scaled to the point.
bool SameGrip(const OdGePoint3d& a, const OdGePoint3d& b)
{
  // The allowed distance grows with the coordinates, as their rounding error does: within 1 of the
  // origin it is 1e-9, at x = 1000000 it is 0.001.
  const double scale = std::max({ 1.0, std::fabs(a.x), std::fabs(a.y) });
  return std::hypot(a.x - b.x, a.y - b.y) <= 1e-9 * scale;
}

bool OnLockedLayer(const OdDbEntity* entity)
{
  const OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  return !layer.isNull() && layer->isLocked();
}

std::vector<OdDbObjectId> Candidates(OdEdCommandContext* context, OdDbDatabase* db)
{
  if (CFxDocument* document = CommandDocument::of(context)) {
    const CFxInputPointManager* manager = document->GetInputPointManager();
    // A document without a manager gives no candidates; the walk through the space below does not
    // stand in for it.
    return manager ? manager->GetGripEntityIds() : std::vector<OdDbObjectId>();
  }
  std::vector<OdDbObjectId> ids;
  const OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  if (space.isNull())
    return ids;
  for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

// Which grip of an entity lies at the grip point.
enum class GripKind { None, LineStart, LineEnd, LineMid, Centre, Quadrant };

struct Edit
{
  OdDbObjectId id;
  GripKind kind;
};

GripKind KindAt(const OdDbEntity* entity, const OdGePoint3d& grip)
{
  if (const OdDbLine* line = dynamic_cast<const OdDbLine*>(entity)) {
    const OdGePoint3d start = line->startPoint();
    const OdGePoint3d end = line->endPoint();
    // The ends are tested before the midpoint, so a line of zero length, whose three grips
    // coincide, is taken by its start.
    if (SameGrip(start, grip))
      return GripKind::LineStart;
    if (SameGrip(end, grip))
      return GripKind::LineEnd;
    return SameGrip(start + (end - start) / 2.0, grip) ? GripKind::LineMid : GripKind::None;
  }
  if (const OdDbCircle* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    const OdGePoint3d c = circle->center();
    if (SameGrip(c, grip))
      return GripKind::Centre;
    const double r = circle->radius();
    // Centre (10, 5) with radius 2 gives (12, 5), (10, 7), (8, 5) and (10, 3). cos(M_PI / 2) is
    // not exactly zero, which the tolerance absorbs.
    for (int q = 0; q < 4; ++q) {
      const double a = q * M_PI / 2.0;
      if (SameGrip(OdGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z), grip))
        return GripKind::Quadrant;
    }
  }
  return GripKind::None;
}

// Relies on the kind found by KindAt: the last branch for a line means its midpoint, the last for
// a circle a quadrant, with no further test.
void Apply(const Edit& edit, const OdGePoint3d& to)
{
  const OdDbEntityPtr entity = OdDbEntity::cast(edit.id.openObject(OdDb::kForWrite));
  if (OdDbLinePtr line = OdDbLine::cast(entity); !line.isNull()) {
    const OdGePoint3d start = line->startPoint();
    const OdGePoint3d end = line->endPoint();
    if (edit.kind == GripKind::LineStart) {
      line->setStartPoint(to);
    } else if (edit.kind == GripKind::LineEnd) {
      line->setEndPoint(to);
    } else {
      // Both ends are read before either is set, so the line keeps its length and direction: (0,
      // 0) to (4, 0) with its midpoint taken to (2, 3) becomes (0, 3) to (4, 3).
      const OdGeVector3d shift = to - (start + (end - start) / 2.0);
      line->setStartPoint(start + shift);
      line->setEndPoint(end + shift);
    }
  } else if (OdDbCirclePtr circle = OdDbCircle::cast(entity); !circle.isNull()) {
    if (edit.kind == GripKind::Centre)
      circle->setCenter(to);
    else
      circle->setRadius(std::hypot(to.x - circle->center().x, to.y - circle->center().y));
  }
}
// The entities of the edit as they would be with the grip at the cursor, drawn while the
// stretch point is asked: each line from its kept end to the moved one, each circle with its
// new centre or radius.
class GripPreview : public OdEdPointTracker
{
public:
  explicit GripPreview(const std::vector<Edit>& edits)
  {
    for (const Edit& edit : edits) {
      // The geometry is copied here, so getPreview opens nothing in the database.
      const OdDbEntityPtr entity = OdDbEntity::cast(edit.id.openObject());
      Shape shape;
      shape.kind = edit.kind;
      if (const OdDbLine* line = dynamic_cast<const OdDbLine*>(entity.get())) {
        shape.a = line->startPoint();
        shape.b = line->endPoint();
      } else if (const OdDbCircle* circle = dynamic_cast<const OdDbCircle*>(entity.get())) {
        shape.a = circle->center();
        shape.radius = circle->radius();
        shape.circle = true;
      } else {
        continue;
      }
      m_shapes.push_back(shape);
    }
  }
  void setValue(const OdGePoint3d& value) override
  {
    m_to = value;
    m_given = true;
  }
  void getPreview(std::vector<std::vector<OdGePoint3d>>& curves) const override
  {
    curves.clear();
    // Until the first cursor position arrives m_to holds no target, so no curve is offered.
    if (!m_given)
      return;
    for (const Shape& shape : m_shapes) {
      if (!shape.circle) {
        OdGePoint3d a = shape.a, b = shape.b;
        if (shape.kind == GripKind::LineStart)
          a = m_to;
        else if (shape.kind == GripKind::LineEnd)
          b = m_to;
        else {
          const OdGeVector3d shift = m_to - (a + (b - a) / 2.0);
          a += shift;
          b += shift;
        }
        curves.push_back({ a, b });
        continue;
      }
      OdGePoint3d centre = shape.a;
      double radius = shape.radius;
      if (shape.kind == GripKind::Centre)
        centre = m_to;
      else
        radius = std::hypot(m_to.x - centre.x, m_to.y - centre.y);
      // With the cursor on the centre the radius is 0 and the circle is left out. Written as a
      // negation, the test also catches NaN.
      if (!(radius > 0.0) || !std::isfinite(radius))
        continue;
      std::vector<OdGePoint3d> ring;
      const int n = 128;
      // Runs to n inclusive: 129 points, the last back at the first, which closes the ring.
      for (int i = 0; i <= n; ++i) {
        const double t = 2.0 * M_PI * i / n;
        ring.emplace_back(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t), centre.z);
      }
      curves.push_back(std::move(ring));
    }
  }

private:
  struct Shape
  {
    GripKind kind = GripKind::None;
    OdGePoint3d a, b;
    double radius = 0.0;
    bool circle = false;
  };
  std::vector<Shape> m_shapes;
  OdGePoint3d m_to;
  bool m_given = false;
};
} // namespace

void SnapGripCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  const OdGePoint3d grip = io->getPoint(OdString(tr("Specify grip point:")), OdEdUserIO::kInpThrowEmpty);
  std::vector<Edit> edits;
  for (const OdDbObjectId& id : Candidates(context, db)) {
    if (id.isNull() || id.isErased())
      continue;
    const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull() || OnLockedLayer(entity.get()))
      continue;
    if (const GripKind kind = KindAt(entity.get(), grip); kind != GripKind::None)
      edits.push_back({ id, kind });
  }
  if (edits.empty())
    fail(tr("No grip to edit at that point."));
  // The rubber line runs from the grip. Everything is asked and checked before anything
  // changes, so Esc or a refused point leaves the drawing as it was.
  setLastPoint(context, grip);
  // The tracker is handed over by address and must last until getPoint returns.
  OdStaticRxObject<GripPreview> preview(edits);
  const OdGePoint3d to = io->getPoint(OdString(tr("Specify stretch point:")),
                                      OdEdUserIO::kInpThrowEmpty | OdDbUserIO::kGptRubberBand, nullptr, OdString(),
                                      &preview);
  // A pass of its own before the writes: a zero radius on the second of two circles is found while
  // the first is still unchanged.
  for (const Edit& edit : edits) {
    if (edit.kind != GripKind::Quadrant)
      continue;
    const OdDbCirclePtr circle = OdDbCircle::cast(edit.id.openObject());
    if (!(std::hypot(to.x - circle->center().x, to.y - circle->center().y) > 0.0))
      fail(tr("A circle's radius must be greater than zero."));
  }
  // Each entity gets the same target, so lines whose ends met at the grip still meet.
  for (const Edit& edit : edits)
    Apply(edit, to);
}
