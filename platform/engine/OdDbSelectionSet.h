#pragma once
// A set of entities of one drawing that a selection prompt answered, in the order they were
// chosen; an entity is in it at most once.
#include "OdDbObjectId.h"
#include "OdRxObject.h"

#include <unordered_set>
#include <vector>

class OdDbSelectionSet : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSelectionSet);

  // A new empty set of the drawing (null allowed: the first entity appended decides).
  static OdSmartPtr<OdDbSelectionSet> createObject(OdDbDatabase* database = nullptr);

  OdDbDatabase* database() const { return m_database; }
  // Appends an entity of the set's drawing; a null id, an id of another drawing or one
  // already in the set is not appended (false).
  bool append(const OdDbObjectId& id);
  // Removes an entity; false when it was not in the set.
  bool remove(const OdDbObjectId& id);
  bool isMember(const OdDbObjectId& id) const;
  unsigned numEntities() const { return unsigned(m_ids.size()); }
  const std::vector<OdDbObjectId>& objectIdArray() const { return m_ids; }
  void clear();

private:
  OdDbDatabase* m_database = nullptr;
  std::vector<OdDbObjectId> m_ids;
  std::unordered_set<const OdDbStub*> m_members;
};

typedef OdSmartPtr<OdDbSelectionSet> OdDbSelectionSetPtr;
