#include "OdDbSelectionSet.h"

#include <algorithm>

#include "OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSelectionSet, OdRxObject)

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase* database)
{
  OdDbSelectionSetPtr set = OdRxObjectImpl<OdDbSelectionSet>::createObject();
  set->m_database = database;
  return set;
}

bool OdDbSelectionSet::append(const OdDbObjectId& id)
{
  if (id.isNull())
    return false;
  if (!m_database)
    m_database = id.database();
  else if (id.database() != m_database)
    return false;
  if (!m_members.insert(id.stub()).second)
    return false;
  m_ids.push_back(id);
  return true;
}

bool OdDbSelectionSet::remove(const OdDbObjectId& id)
{
  if (m_members.erase(id.stub()) == 0)
    return false;
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it != m_ids.end())
    m_ids.erase(it);
  return true;
}

bool OdDbSelectionSet::isMember(const OdDbObjectId& id) const
{
  return !id.isNull() && m_members.count(id.stub()) != 0;
}

void OdDbSelectionSet::clear()
{
  m_ids.clear();
  m_members.clear();
}
