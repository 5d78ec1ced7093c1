#pragma once
// OdDbSelectionSet: the entities a user selected in one drawing, in the order chosen.
#include "OdArray.h"
#include "OdDbObjectId.h"
#include "OdRxObject.h"

#include <unordered_set>

class OdDbDatabase;
class OdDbSelectionSet;
typedef OdSmartPtr<OdDbSelectionSet> OdDbSelectionSetPtr;

class OdDbSelectionSet : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSelectionSet);
  // An empty set of the drawing.
  static OdDbSelectionSetPtr createObject(OdDbDatabase* db);

  OdDbDatabase* database() const { return m_db; }
  // Adds the entity unless it is null or already in the set.
  void append(const OdDbObjectId& id);
  void remove(const OdDbObjectId& id);
  bool isMember(const OdDbObjectId& id) const;
  unsigned numEntities() const { return m_ids.size(); }
  OdArray<OdDbObjectId> objectIdArray() const { return m_ids; }
  void clear()
  {
    m_ids.clear();
    m_members.clear();
  }

private:
  OdDbDatabase* m_db = nullptr;
  OdArray<OdDbObjectId> m_ids;
  // The members of a set larger than a few, so that adding many entities one by one does not
  // walk the set for each; empty while the set is small enough to walk.
  std::unordered_set<OdDbStub*> m_members;
};
