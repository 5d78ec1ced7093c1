/*
 * Selects entities by pick, area, name or group and keeps the result as an ordered id list beside
 * a hash table used for membership tests. Area selections ask the pick source for shapes near a
 * bounding box, test the doubtful ones and hand the ids on; every selection method that finds
 * something ends in Apply, directly or through ApplyUnique, where the filter and remove mode take
 * effect. The table may lag behind the list, so code reaches it through Members(), which rebuilds
 * it when stale. When ways are kept, a selection notes its way first, and KeepWaysOf attaches it
 * once the list has changed.
 */
#include "CFxSelectionSet.h"

#include <algorithm>
#include "CFxNestedPick.h"
#include "CFxPickShapeBuilder.h"
#include "OdDbDatabase.h"
#include "OdDbGroup.h"
#include "OdDbHandle.h"
#include "OdDbLayerTableRecord.h"

void CFxSelectionSet::Clear()
{
  m_ids.clear();
  m_members.clear();
  // Two empty containers already agree, so no rebuild is due.
  m_membersStale = false;
  m_ways.clear();
}

CFxSelectionSet::Way CFxSelectionSet::WayOf(OdDbObjectId id) const
{
  // Remove() leaves the entries of dropped members in m_ways, so an entry counts only while its
  // entity is a member.
  const auto it = m_ways.find(id.stub());
  return it != m_ways.end() && it->second && IsMember(id) ? *it->second : Way();
}

void CFxSelectionSet::NoteWay(int method, std::vector<OdGePoint3d> points)
{
  // The way waits in m_way until KeepWaysOf consumes it; all entities of one selection then share
  // this single object.
  if (m_keepWays)
    m_way = std::make_shared<const Way>(Way{ method, std::move(points) });
}

void CFxSelectionSet::NoteArea(int method, const QPolygonF& points)
{
  if (!m_keepWays)
    return;
  std::vector<OdGePoint3d> world;
  world.reserve(std::size_t(points.size()));
  for (const QPointF& p : points)
    world.emplace_back(p.x(), p.y(), 0.0);
  NoteWay(method, std::move(world));
}

// The members that came in with this selection keep its way (those in before keep theirs);
// those that left forget theirs. The next selection is by name unless it says otherwise.
void CFxSelectionSet::KeepWaysOf(const std::vector<OdDbObjectId>& found)
{
  if (!m_keepWays)
    return;
  for (const OdDbObjectId& id : found) {
    if (!IsMember(id))
      m_ways.erase(id.stub());
    else if (m_way)
      m_ways.emplace(id.stub(), m_way);
  }
  m_way.reset();
}

std::unordered_set<OdDbStub*>& CFxSelectionSet::Members() const
{
  // Rebuilding here lets a large selection skip hashing until someone asks about membership.
  if (m_membersStale) {
    m_members.clear();
    m_members.reserve(m_ids.size());
    for (const OdDbObjectId& id : m_ids)
      m_members.insert(id.stub());
    m_membersStale = false;
  }
  return m_members;
}

int CFxSelectionSet::Remove(int flags)
{
  const auto refused = [flags](const OdDbObjectId& id) {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    // An id that opens as no live entity has no layer to test, so kRemoveErased alone decides.
    if (entity.isNull())
      return (flags & kRemoveErased) != 0;
    const OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
    if (layer.isNull())
      return false;
    return ((flags & kRemoveOnLockedLayer) && layer->isLocked()) ||
           ((flags & kRemoveOnFrozenLayer) && layer->isFrozen()) || ((flags & kRemoveOnOffLayer) && layer->isOff());
  };
  std::vector<OdDbObjectId> kept;
  kept.reserve(m_ids.size());
  for (const OdDbObjectId& id : m_ids) {
    if (refused(id))
      Members().erase(id.stub());
    else
      kept.push_back(id);
  }
  const int dropped = int(m_ids.size() - kept.size());
  m_ids.swap(kept);
  return dropped;
}

void CFxSelectionSet::OnObjectRemoved(OdDbObjectId id)
{
  m_ways.erase(id.stub());
  // The table answers first, which spares non-members the linear search of the list.
  if (!Members().erase(id.stub()))
    return;
  m_ids.erase(std::remove(m_ids.begin(), m_ids.end(), id), m_ids.end());
}

void CFxSelectionSet::SetIdArray(const std::vector<OdDbObjectId>& ids)
{
  // Members that stay keep their ways; new ones came in by name.
  std::unordered_map<OdDbStub*, std::shared_ptr<const Way>> ways;
  // The ways are moved aside because Clear() empties m_ways. Clear() also empties m_ids, so ids
  // must not be the reference this set's own GetIdArray() returned.
  ways.swap(m_ways);
  Clear();
  for (const OdDbObjectId& id : ids)
    if (!id.isNull() && Members().insert(id.stub()).second) {
      m_ids.push_back(id);
      if (const auto it = ways.find(id.stub()); it != ways.end())
        m_ways.insert(*it);
    }
}

// The result counts what passed the filter, not what changed. With A and B in the set, finding B
// and C gives A, B, C and returns 2; in remove mode it leaves A and also returns 2.
int CFxSelectionSet::Apply(const std::vector<OdDbObjectId>& given, bool unique)
{
  std::vector<OdDbObjectId> taken;
  if (!m_filter.IsEmpty()) {
    for (const OdDbObjectId& id : given)
      if (m_filter.Accepts(id))
        taken.push_back(id);
  }
  const std::vector<OdDbObjectId>& found = m_filter.IsEmpty() ? given : taken;
  if (m_removeMode) {
    bool any = false;
    for (const OdDbObjectId& id : found)
      any |= Members().erase(id.stub()) != 0;
    // When any is true, Members() has already refreshed the table, so the lambda can read
    // m_members directly.
    if (any)
      m_ids.erase(std::remove_if(m_ids.begin(), m_ids.end(),
                                 [this](const OdDbObjectId& id) { return m_members.count(id.stub()) == 0; }),
                  m_ids.end());
  } else if (unique && m_ids.empty()) {
    m_ids.reserve(found.size());
    for (const OdDbObjectId& id : found)
      if (!id.isNull())
        m_ids.push_back(id);
    m_members.clear();
    // The table is only marked stale; this shortcut relies on the ids being distinct, as nothing
    // here checks for duplicates.
    m_membersStale = true;
  } else {
    std::unordered_set<OdDbStub*>& members = Members();
    m_ids.reserve(m_ids.size() + found.size());
    members.reserve(m_ids.size() + found.size());
    for (const OdDbObjectId& id : found)
      if (!id.isNull() && members.insert(id.stub()).second)
        m_ids.push_back(id);
  }
  // This must follow the change, since KeepWaysOf tells arrivals from departures by current
  // membership.
  KeepWaysOf(found);
  return int(found.size());
}

int CFxSelectionSet::ApplyUnique(std::vector<OdDbObjectId>&& found)
{
  // Taking the vector whole is possible only if nothing has to be merged, removed, filtered or
  // skipped as null; otherwise Apply does the work.
  if (!m_ids.empty() || m_removeMode || !m_filter.IsEmpty()
      || std::find(found.begin(), found.end(), OdDbObjectId()) != found.end())
    return Apply(found, true);
  m_ids = std::move(found);
  m_members.clear();
  m_membersStale = true;
  // found has been moved from, so the ids are read from m_ids.
  KeepWaysOf(m_ids);
  return int(m_ids.size());
}

// The source must not report an entity both as inside and as a candidate, because ApplyUnique
// trusts the ids to be distinct.
template <class Test>
int CFxSelectionSet::SelectInBox(const QRectF& box, Test test, bool boundsInsideTake)
{
  if (!m_source)
    return 0;
  std::vector<const CFxPickShape*> candidates;
  std::vector<OdDbObjectId> found;
  if (boundsInsideTake)
    m_source->QueryInside(box, found, candidates);
  else
    m_source->Query(box, candidates);
  const size_t sure = found.size();
  found.reserve(found.size() + candidates.size());
  for (const CFxPickShape* shape : candidates)
    if (test(*shape))
      found.push_back(shape->Id());
  // Both parts come in id order: the whole answer does too, whichever source gave it.
  std::inplace_merge(found.begin(), found.begin() + std::ptrdiff_t(sure), found.end());
  return ApplyUnique(std::move(found));
}

const CFxPickShape* CFxSelectionSet::ShapeAt(const QPointF& point, double aperture) const
{
  // The negated comparison turns away NaN as well as negative apertures; zero is allowed.
  if (!m_source || !(aperture >= 0.0))
    return nullptr;
  std::vector<const CFxPickShape*> candidates;
  m_source->Query(QRectF(point.x() - aperture, point.y() - aperture, 2 * aperture, 2 * aperture), candidates);
  const CFxPickShape* best = nullptr;
  double bestDistance = aperture;
  for (const CFxPickShape* shape : candidates) {
    const double d = shape->DistanceTo(point);
    // The second clause admits a first shape lying exactly at the aperture; after that only a
    // strictly nearer one wins, so ties go to the earlier candidate. With aperture 5 and distances
    // 5, 3, 3 the second shape is taken.
    if (d < bestDistance || (!best && d <= aperture)) {
      best = shape;
      bestDistance = d;
    }
  }
  return best;
}

int CFxSelectionSet::SelectByPoint(const QPointF& point, double aperture)
{
  // The nearest shape is chosen before the filter is consulted, so if the filter refuses it the
  // pick returns 0 rather than trying the next nearest.
  const CFxPickShape* best = ShapeAt(point, aperture);
  if (!best)
    return 0;
  NoteArea(14, QPolygonF{ point });
  // A nested selection takes the entity inside the block references that passes nearest the
  // point (a reference holding nothing that near takes nothing).
  if (m_nestedEntSelect) {
    CFxNestedPick nested;
    if (!CFxNestedPick::Find(best->Id(), point, aperture, nested))
      return 0;
    return Apply({ nested.entity });
  }
  return Apply({ best->Id() });
}

int CFxSelectionSet::SelectByWindow(const QPointF& a, const QPointF& b)
{
  // The corners may come in any order, so the test uses a normalized box while the noted way keeps
  // them as given.
  const QRectF box = QRectF(a, b).normalized();
  NoteArea(9, QPolygonF{ a, b });
  return SelectInBox(box, [&box](const CFxPickShape& s) { return s.InsideRect(box); }, true);
}

int CFxSelectionSet::SelectByCrossingWindow(const QPointF& a, const QPointF& b)
{
  const QRectF box = QRectF(a, b).normalized();
  NoteArea(3, QPolygonF{ a, b });
  return SelectInBox(box, [&box](const CFxPickShape& s) { return s.TouchesRect(box); }, true);
}

int CFxSelectionSet::SelectByBox(const QPointF& first, const QPointF& second)
{
  // Equal x counts as a window: from x 10, a second corner at 10 or 15 makes a window and one at 4
  // a crossing.
  return second.x() >= first.x() ? SelectByWindow(first, second) : SelectByCrossingWindow(first, second);
}

int CFxSelectionSet::SelectByPolygon(const QPolygonF& polygon)
{
  if (polygon.size() < 3)
    return 0;
  NoteArea(10, polygon);
  // Bounds inside the polygon's bounding box do not prove the entity is inside the polygon, so
  // every candidate is tested.
  return SelectInBox(polygon.boundingRect(), [&polygon](const CFxPickShape& s) { return s.InsidePolygon(polygon); }, false);
}

int CFxSelectionSet::SelectByCrossingPolygon(const QPolygonF& polygon)
{
  if (polygon.size() < 3)
    return 0;
  NoteArea(5, polygon);
  return SelectInBox(polygon.boundingRect(), [&polygon](const CFxPickShape& s) { return s.TouchesPolygon(polygon); }, false);
}

int CFxSelectionSet::SelectByFence(const QPolygonF& fence)
{
  // A fence is a line, not an area, so two points are enough.
  if (fence.size() < 2)
    return 0;
  NoteArea(6, fence);
  return SelectInBox(fence.boundingRect(), [&fence](const CFxPickShape& s) { return s.CrossesFence(fence); }, false);
}

int CFxSelectionSet::SelectAll()
{
  if (!m_source)
    return 0;
  std::vector<const CFxPickShape*> all;
  m_source->All(all);
  std::vector<OdDbObjectId> found;
  found.reserve(all.size());
  for (const CFxPickShape* s : all)
    found.push_back(s->Id());
  NoteWay(11);
  return Apply(found);
}

int CFxSelectionSet::SelectLast()
{
  const CFxPickShape* last = m_source ? m_source->Last() : nullptr;
  // Returning before NoteWay leaves no way pending for a later selection to pick up.
  if (!last)
    return 0;
  NoteWay(7);
  return Apply({ last->Id() });
}

int CFxSelectionSet::SelectIds(const std::vector<OdDbObjectId>& ids)
{
  // An entity erased since the ids were taken (the previous selection of an ERASE) is no longer
  // there to select.
  if (std::none_of(ids.begin(), ids.end(), [](const OdDbObjectId& id) { return id.isErased(); }))
    return Apply(ids);
  std::vector<OdDbObjectId> live;
  live.reserve(ids.size());
  for (const OdDbObjectId& id : ids)
    if (!id.isErased())
      live.push_back(id);
  return Apply(live);
}

int CFxSelectionSet::SelectGroup(const OdDbObjectId& group)
{
  const OdDbGroupPtr object = OdDbGroup::cast(group.openObject());
  if (object.isNull())
    return 0;
  std::vector<OdDbObjectId> members;
  // References to entities that are no longer live are skipped, so they do not add to the returned
  // count.
  for (const OdDbObjectId& id : object->allEntityIds())
    if (!CFxPickShapeBuilder::LiveEntity(id).isNull())
      members.push_back(id);
  return Apply(members);
}
