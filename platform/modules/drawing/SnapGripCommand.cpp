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

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("SnapGripCommand", text);
}

// Grips are compared in the plan, as the view shows them, with a tolerance scaled to the point.
bool SameGrip(const OdGePoint3d& a, const OdGePoint3d& b)
{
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
    for (int q = 0; q < 4; ++q) {
      const double a = q * M_PI / 2.0;
      if (SameGrip(OdGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z), grip))
        return GripKind::Quadrant;
    }
  }
  return GripKind::None;
}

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
  const OdGePoint3d to = io->getPoint(OdString(tr("Specify stretch point:")),
                                      OdEdUserIO::kInpThrowEmpty | OdDbUserIO::kGptRubberBand);
  for (const Edit& edit : edits) {
    if (edit.kind != GripKind::Quadrant)
      continue;
    const OdDbCirclePtr circle = OdDbCircle::cast(edit.id.openObject());
    if (!(std::hypot(to.x - circle->center().x, to.y - circle->center().y) > 0.0))
      fail(tr("A circle's radius must be greater than zero."));
  }
  for (const Edit& edit : edits)
    Apply(edit, to);
}
