/*
 * Keeps the chosen ids in order in m_ids and, past 32 of them, also in the hash table m_members. A
 * table that is not empty must match the list exactly, because isMember() then asks it alone.
 */
#include "OdDbSelectionSet.h"

#include "OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSelectionSet, OdRxObject)

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase* db)
{
  OdDbSelectionSetPtr set = OdRxObjectImpl<OdDbSelectionSet>::createObject();
  set->m_db = db;
  return set;
}

namespace {
// Up to this many members a walk of the set is as quick as a look-up, and keeps no table.
constexpr unsigned kWalkedMembers = 32;
} // namespace

void OdDbSelectionSet::append(const OdDbObjectId& id)
{
  if (id.isNull() || isMember(id))
    return;
  m_ids.push_back(id);
  if (!m_members.empty())
    m_members.insert(id.stub());
  else if (m_ids.size() > kWalkedMembers) {
    // The 33rd id gets here; the loop then copies the whole list, that id included.
    m_members.reserve(m_ids.size() * 2);
    for (const OdDbObjectId& member : m_ids)
      m_members.insert(member.stub());
  }
}

void OdDbSelectionSet::remove(const OdDbObjectId& id)
{
  // The table can rule an id out without a walk; a hit must still leave the ordered list.
  if (!m_members.empty() && m_members.erase(id.stub()) == 0)
    return;
  for (unsigned i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) {
      m_ids.removeAt(i);
      return;
    }
}

bool OdDbSelectionSet::isMember(const OdDbObjectId& id) const
{
  if (!m_members.empty())
    return m_members.count(id.stub()) != 0;
  for (unsigned i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id)
      return true;
  return false;
}
