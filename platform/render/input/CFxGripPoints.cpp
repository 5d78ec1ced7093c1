/*
 * Holds the grips of the selected entities as a flat list in selection order, next to the list of
 * entity ids they came from. A full update rebuilds both lists from the live drawing, and Find
 * scans the grips linearly.
 */
#include "CFxGripPoints.h"

#include <algorithm>
#include <cmath>
#include "CFxOsnapFinder.h"
#include "CFxPickShapeBuilder.h"
#include "OdDbLayerTableRecord.h"

namespace {

// What lies on a locked layer stays selected but cannot be edited: it shows no grips to drag.
bool OnLockedLayer(const OdDbEntity* entity)
{
  const OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
  return !layer.isNull() && layer->isLocked();
}

} // namespace

void CFxGripPoints::UpdateAll(const std::vector<OdDbObjectId>& ids)
{
  Clear();
  for (const OdDbObjectId& id : ids) {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (entity.isNull())
      continue;
    // The id is kept before the layer is checked, so an entity on a locked layer stays in the
    // store and gets its grips at an update after unlocking.
    m_ids.push_back(id);
    if (OnLockedLayer(entity.get()))
      continue;
    for (const OdGePoint3d& p : CFxOsnapFinder::GripPoints(entity.get()))
      m_grips.push_back({ id, p });
  }
}

void CFxGripPoints::UpdateAll()
{
  // The copy is needed: the other overload clears m_ids first and would then loop over an emptied
  // list.
  const std::vector<OdDbObjectId> ids = m_ids;
  UpdateAll(ids);
}

void CFxGripPoints::Remove(OdDbObjectId id)
{
  m_ids.erase(std::remove(m_ids.begin(), m_ids.end(), id), m_ids.end());
  m_grips.erase(std::remove_if(m_grips.begin(), m_grips.end(), [&](const Grip& g) { return g.id == id; }),
                m_grips.end());
}

const CFxGripPoints::Grip* CFxGripPoints::Find(const QPointF& point, double tolerance) const
{
  // The first of equally near grips wins (the entity selected first).
  const Grip* best = nullptr;
  double bestDistance = 0.0;
  for (const Grip& g : m_grips) {
    const double d = std::hypot(g.point.x - point.x(), g.point.y - point.y());
    if (d <= tolerance && (!best || d < bestDistance)) {
      best = &g;
      bestDistance = d;
    }
  }
  return best;
}
