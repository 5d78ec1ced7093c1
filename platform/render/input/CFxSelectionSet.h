#pragma once
// CFxSelectionSet: a set of entities being selected, in the order they were added, filled by
// picks and areas over the drawing's pick source. In remove mode every selection takes the
// entities it finds out of the set instead of adding them. Each selection returns the number
// of entities it found (including those already in the set).
#include <QPolygonF>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "OdGePoint3d.h"
#include "CFxPickSource.h"
#include "CFxSelectionFilter.h"

class CFxSelectionSet
{
public:
  explicit CFxSelectionSet(const CFxPickSource* source = nullptr) : m_source(source) {}
  virtual ~CFxSelectionSet() = default;
  CFxSelectionSet(const CFxSelectionSet&) = default;
  CFxSelectionSet& operator=(const CFxSelectionSet&) = default;
  void SetSource(const CFxPickSource* source) { m_source = source; }
  const CFxPickSource* Source() const { return m_source; }

  int GetLength() const { return int(m_ids.size()); }
  bool IsEmpty() const { return m_ids.empty(); }
  void Clear();
  bool IsMember(OdDbObjectId id) const { return Members().count(id.stub()) != 0; }
  const std::vector<OdDbObjectId>& GetIdArray() const { return m_ids; }
  // The membership table kept beside the member list is made again from the list when next
  // asked (after a batch of changes).
  void InvalidateIdArray()
  {
    m_members.clear();
    m_membersStale = true;
  }
  // Replaces the contents (duplicates and null ids dropped).
  void SetIdArray(const std::vector<OdDbObjectId>& ids);
  // Drops the members that an edit may not touch, by the flags: kRemoveOnLockedLayer,
  // kRemoveErased (erased or no longer an entity), kRemoveOnFrozenLayer, kRemoveOnOffLayer.
  // Other bits are not used by this set. Returns the number dropped.
  enum RemoveFlags
  {
    kRemoveOnLockedLayer = 0x01,
    kRemoveErased = 0x10,
    kRemoveOnFrozenLayer = 0x20,
    kRemoveOnOffLayer = 0x40,
  };
  int Remove(int flags);
  // The remove flags of the prompt that fills the set: what leaves it when a command run
  // transparently at that prompt erased, locked or hid entities.
  int GetRemoveFlags() const { return m_removeFlags; }
  void SetRemoveFlags(int flags) { m_removeFlags = flags; }
  // The number of members (the set's total).
  int GetTotal() const { return GetLength(); }
  // Picks take the entities nested inside blocks rather than the block references.
  bool IsNestedEntSelect() const { return m_nestedEntSelect; }
  void SetNestedEntSelect(bool nested) { m_nestedEntSelect = nested; }
  bool IsRemoveMode() const { return m_removeMode; }
  void SetRemoveMode(bool remove) { m_removeMode = remove; }

  // The entity nearest to the point within the aperture (drawing units); at most one.
  int SelectByPoint(const QPointF& point, double aperture);
  // The shape of the entity a pick at the point takes, whether or not the set takes it; null
  // when none lies within the aperture. Valid until the source's next query.
  const CFxPickShape* ShapeAt(const QPointF& point, double aperture) const;
  // Entities wholly inside the rectangle of the two corners.
  int SelectByWindow(const QPointF& a, const QPointF& b);
  // Entities inside or crossing the rectangle.
  int SelectByCrossingWindow(const QPointF& a, const QPointF& b);
  // Window when the second corner lies right of the first, crossing otherwise.
  int SelectByBox(const QPointF& first, const QPointF& second);
  int SelectByPolygon(const QPolygonF& polygon);
  int SelectByCrossingPolygon(const QPolygonF& polygon);
  int SelectByFence(const QPolygonF& fence);
  int SelectAll();
  int SelectLast();
  // The given set's entities (the previous selection, a group).
  int SelectIds(const std::vector<OdDbObjectId>& ids);
  // The entities of a group of the drawing (the group object's member references), those that
  // are still entities of it; 0 for an id that is no group.
  int SelectGroup(const OdDbObjectId& group);

  // How each member came in, for a set that keeps it (a set handed to add-ons): the method by
  // its selection code (14 a pick with its point, 9 a window and 3 a crossing with their
  // corners, 10 a window polygon, 5 a crossing polygon and 6 a fence with their points, 7 the
  // last entity, 8 the previous set, 11 all) and the world points it was given; 0 for an entity
  // put in by its name. Sets keep nothing of the kind unless asked.
  struct Way
  {
    int method = 0;
    std::vector<OdGePoint3d> points;
  };
  void KeepWays(bool keep)
  {
    m_keepWays = keep;
    if (!keep)
      m_ways.clear();
  }
  // The way of a member; by name (0, no points) when none was kept.
  Way WayOf(OdDbObjectId id) const;
  // The way of the entities that the next selection by ids (SelectIds) brings in.
  void NoteWay(int method, std::vector<OdGePoint3d> points = {});

  // Which entities the selections may take (every one when the filter is empty). Entities
  // already in the set stay whatever the filter says.
  void SetObjectFilter(const CFxSelectionFilter& filter) { m_filter = filter; }
  const CFxSelectionFilter& ObjectFilter() const { return m_filter; }
  void ClearObjectFilters() { m_filter = CFxSelectionFilter(); }
  // While several selections follow one another (the Multiple keyword), the set is not shown
  // highlighted after each of them.
  void SetDisableRedraw(bool disable) { m_redrawDisabled = disable; }
  bool IsRedrawDisabled() const { return m_redrawDisabled; }

  // Notifications. The one who changes the set tells it when a selection is complete; the
  // drawing's watcher tells it when one of its entities was erased or changed. The set drops an
  // erased entity; a set that shows more than its members (grips) follows them.
  virtual void OnSelectionEnded() {}
  virtual void OnObjectRemoved(OdDbObjectId id);
  virtual void OnObjectModified(OdDbObjectId) {}

private:
  // unique: the ids are known to be distinct (an index's answer), so that an empty set takes
  // them as they stand and makes its membership table only when it is asked.
  int Apply(const std::vector<OdDbObjectId>& found, bool unique = false);
  // The same for distinct ids the caller gives up: an empty set with no filter takes the vector
  // itself as its member list.
  int ApplyUnique(std::vector<OdDbObjectId>&& found);
  std::unordered_set<OdDbStub*>& Members() const;
  // The entities of the box that pass the test; with boundsInsideTake those whose bounds lie
  // wholly in the box are taken without a test (windows and crossings).
  template <class Test> int SelectInBox(const QRectF& box, Test test, bool boundsInsideTake);
  const CFxPickSource* m_source = nullptr;
  std::vector<OdDbObjectId> m_ids;
  mutable std::unordered_set<OdDbStub*> m_members;
  mutable bool m_membersStale = false;  // m_members is to be made from m_ids
  bool m_removeMode = false;
  bool m_nestedEntSelect = false;
  int m_removeFlags = 0;
  bool m_redrawDisabled = false;
  CFxSelectionFilter m_filter;
  // The kept ways: the one of the selection under way, and each member's.
  void NoteArea(int method, const QPolygonF& points);
  void KeepWaysOf(const std::vector<OdDbObjectId>& found);
  bool m_keepWays = false;
  std::shared_ptr<const Way> m_way;
  std::unordered_map<OdDbStub*, std::shared_ptr<const Way>> m_ways;
};
