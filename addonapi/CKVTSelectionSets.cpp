#include "CKVTSelectionSets.h"

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxSelectionSet.h"
#include "KVTNames.h"
#include "OdDbObjectId.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kOk = 5100;
constexpr int kFailed = -5001;
} // namespace

CKVTSelectionSets::~CKVTSelectionSets()
{
  FreeAll();
  // No selection can still run into a set: the document that holds this registry is going.
  for (CFxSelectionSet* set : m_unlisted)
    delete set;
}

void CKVTSelectionSets::Delete(CFxSelectionSet* set)
{
  // The set's name stops naming anything before the set goes.
  KVTNames::ForgetSet(set);
  if (m_pins.count(set)) {
    m_unlisted.push_back(set);
    return;
  }
  delete set;
}

void CKVTSelectionSets::Pin(CFxSelectionSet* set)
{
  if (set)
    ++m_pins[set];
}

void CKVTSelectionSets::Unpin(CFxSelectionSet* set)
{
  auto it = set ? m_pins.find(set) : m_pins.end();
  if (it == m_pins.end() || --it->second > 0)
    return;
  m_pins.erase(it);
  auto unlisted = std::find(m_unlisted.begin(), m_unlisted.end(), set);
  if (unlisted != m_unlisted.end()) {
    m_unlisted.erase(unlisted);
    delete set;
  }
}

int CKVTSelectionSets::Add(CFxSelectionSet* set)
{
  if (!set)
    return kFailed;
  // Each registration is one holder: a set is deleted when its last holder releases it.
  auto [it, inserted] = m_sets.try_emplace(set, 1);
  if (!inserted) {
    ++it->second;
  } else {
    m_order.push_back(set);
    m_registrations[set] = ++m_lastRegistration;
    // A pinned set that had left the registry is the registry's again: its last pin no longer
    // deletes it, its last release does.
    m_unlisted.erase(std::remove(m_unlisted.begin(), m_unlisted.end(), set), m_unlisted.end());
  }
  return kOk;
}

CFxSelectionSet* CKVTSelectionSets::Find(const std::uint32_t* name) const
{
  if (!name)
    return nullptr;
  auto* set = static_cast<CFxSelectionSet*>(CFxAPI::GetSSPtr(name));
  return set && m_sets.count(set) ? set : nullptr;
}

int CKVTSelectionSets::Release(CFxSelectionSet* set)
{
  auto it = set ? m_sets.find(set) : m_sets.end();
  if (it == m_sets.end())
    return kFailed;
  if (it->second >= 2) {
    --it->second;
    return kOk;
  }
  m_sets.erase(it);
  m_registrations.erase(set);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), set), m_order.end());
  ++m_departures;
  Delete(set);
  return kOk;
}

int CKVTSelectionSets::AddRef(const std::uint32_t* name)
{
  CFxSelectionSet* set = Find(name);
  if (!set)
    return kFailed;
  ++m_sets[set];
  return kOk;
}

int CKVTSelectionSets::Free(const std::uint32_t* name) { return Release(Find(name)); }

void CKVTSelectionSets::FreeAll()
{
  std::map<CFxSelectionSet*, int> sets;
  sets.swap(m_sets);
  m_departures += sets.size();
  m_order.clear();
  m_registrations.clear();
  for (auto& [set, count] : sets) {
    set->Clear();
    Delete(set);
  }
}

int CKVTSelectionSets::RemoveEntityFromAll(const std::uint32_t* entityName)
{
  OdDbObjectId id;
  if (!entityName || CFxAPI::GetObjectId(entityName, id) != kOk)
    return kFailed;
  // The entity leaves every set that holds it; only when registered sets exist and none of
  // them held it is that a failure (ERRNO 2).
  bool held = false;
  for (auto& [set, count] : m_sets) {
    if (!set->IsMember(id))
      continue;
    held = true;
    std::vector<OdDbObjectId> ids = set->GetIdArray();
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    set->SetIdArray(ids);
  }
  if (!m_sets.empty() && !held) {
    if (CFxDatabase* db = dynamic_cast<CFxDatabase*>(id.database()))
      db->setERRNO(2);
    return kFailed;
  }
  return kOk;
}

int CKVTSelectionSets::UseCount(const CFxSelectionSet* set) const
{
  auto it = m_sets.find(const_cast<CFxSelectionSet*>(set));
  return it == m_sets.end() ? -1 : it->second;
}

std::uint64_t CKVTSelectionSets::Registration(const CFxSelectionSet* set) const
{
  auto it = m_registrations.find(set);
  return it == m_registrations.end() ? 0 : it->second;
}
