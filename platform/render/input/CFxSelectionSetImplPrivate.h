#pragma once
// CFxSelectionSetImplPrivate: the base of selection sets that tell about themselves as they
// change: each entity that enters goes through OnObjectAppended and each that leaves through
// OnObjectRemoved, so that a set whose members are marked on the screen (the working set) marks
// and unmarks them there; a selection is framed by OnSelectionStarted and OnSelectionEnded.
// Entities enter in batches: a CFxTemporarySet gathered first, then merged.
#include "CFxSelectionSet.h"
#include "OdGePoint3d.h"

#include <vector>

class CFxView;

// Entities gathered for a set before they are merged into it (with the graphics markers a pick
// found on each; none for entities appended by id).
class CFxTemporarySet
{
public:
  void AddEntity(const OdDbObjectId& id, const std::vector<int>& markers);
  const std::vector<OdDbObjectId>& GetIdArray() const { return m_ids; }
  const std::vector<int>& MarkersOf(std::size_t index) const { return m_markers[index]; }
  bool IsEmpty() const { return m_ids.empty(); }

private:
  std::vector<OdDbObjectId> m_ids;
  std::vector<std::vector<int>> m_markers;
};

class CFxSelectionSetImplPrivate : public CFxSelectionSet
{
public:
  // pickfirst: the set is a document's pickfirst set (shown with grips).
  CFxSelectionSetImplPrivate(const CFxPickSource* source, bool pickfirst);
  ~CFxSelectionSetImplPrivate() override;

  bool IsPickfirst() const { return m_pickfirst; }

  // Puts the entity into the set; true when it is a member afterwards. The flag is the
  // caller's (a derived set may use it).
  virtual bool Append(const OdDbObjectId& id, bool flag);
  // Takes the entity out; false when it was no member.
  bool RemoveEntity(const OdDbObjectId& id);
  // Takes every member out, each through OnObjectRemoved.
  void RemoveAll();

  // The members of the gathered set that are not members yet enter, in order, each through
  // OnObjectAppended. Returns how many entered.
  int MergeImpl(const CFxTemporarySet& entities);

  // A selection starts (method: how it selects, 0 by program; the points it was given; the view
  // it happens in, none for a program's) and ends.
  virtual void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CFxView* view);
  // An entity entered: the base records it.
  virtual void OnObjectAppended(const OdDbObjectId& id);
  // An entity left (or was erased): the base drops it.
  void OnObjectRemoved(OdDbObjectId id) override;

private:
  bool m_pickfirst;
};

// The render library's set object behind a selection set that a document hands out (its
// pickfirst or working set), on which Clear and SetIdArray change the contents. Documents of
// this build hand out the set objects themselves; null stays null.
inline CFxSelectionSet* ss_impl(CFxSelectionSet* set) { return set; }
