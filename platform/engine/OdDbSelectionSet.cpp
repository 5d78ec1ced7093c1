#include "OdDbSelectionSet.h"

#include "OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSelectionSet, OdRxObject)

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase* db)
{
  OdDbSelectionSetPtr set = OdRxObjectImpl<OdDbSelectionSet>::createObject();
  set->m_db = db;
  return set;
}

void OdDbSelectionSet::append(const OdDbObjectId& id)
{
  if (!id.isNull() && !isMember(id))
    m_ids.push_back(id);
}

void OdDbSelectionSet::remove(const OdDbObjectId& id)
{
  for (unsigned i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) {
      m_ids.removeAt(i);
      return;
    }
}

bool OdDbSelectionSet::isMember(const OdDbObjectId& id) const
{
  for (unsigned i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id)
      return true;
  return false;
}
