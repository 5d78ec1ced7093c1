#pragma once
// CFxGripPoints: the grips shown on the entities of a document's pickfirst set: the points by
// which each entity is edited (CFxOsnapFinder::GripPoints), kept per entity in the order the
// entities were selected, so that a click can find the grip under the cursor and the view can
// draw them over its cached picture. The store follows the drawing only when told: after the
// selection changed, an entity moved or an entity was erased.
#include <QPointF>
#include <vector>
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

class CFxGripPoints
{
public:
  struct Grip
  {
    OdDbObjectId id;
    OdGePoint3d point;
  };

  // Recomputes the grips of the entities from the drawing as it is now; entities erased or
  // without grips get none. Replaces what the store held.
  void UpdateAll(const std::vector<OdDbObjectId>& ids);
  // Recomputes the grips of the entities the store holds (they moved).
  void UpdateAll();
  // Drops the grips of one entity.
  void Remove(OdDbObjectId id);
  void Clear() { m_grips.clear(); m_ids.clear(); }
  bool IsEmpty() const { return m_grips.empty(); }
  const std::vector<Grip>& Grips() const { return m_grips; }
  // The entities that have grips, in the order selected.
  const std::vector<OdDbObjectId>& Ids() const { return m_ids; }

  // The grip nearest to the point within the tolerance (drawing units), the first of equally
  // near ones; null when none.
  const Grip* Find(const QPointF& point, double tolerance) const;

private:
  std::vector<OdDbObjectId> m_ids;
  std::vector<Grip> m_grips;
};
