/*
 * Keeps an object's chains in an item on that object's cache and links the items into a graph of
 * references. Storing a chain first files the object through CFxIdFiler, which finds or makes an
 * item for what the object references and records the link at both ends; then the chain is pinned.
 * Invalidating or destroying an item frees its chains and carries on through its dependents, so
 * indirect referrers lose theirs too.
 */
#include "CFxKVTCache.h"

#include "KVTChains.h"
#include "KVTMemory.h"
#include "OdDbObject.h"
#include "OdDbObjectId.h"
#include "OdError.h"

#include <memory>

int CFxKVTCache::s_liveCount = 0;

CFxKVTCache::CFxKVTCache() { ++s_liveCount; }

CFxKVTCache::~CFxKVTCache()
{
  // An item goes with its object: its chains go with it, and no other item may keep
  // pointing at it.
  DropChains();
  for (CFxKVTCache* dependency : m_dependencies)
    if (dependency != this)
      dependency->m_dependents.erase(this);
  std::set<CFxKVTCache*> dependents;
  dependents.swap(m_dependents);
  for (CFxKVTCache* dependent : dependents)
    if (dependent != this) {
      // The link goes before Invalidate, or the dependent's Unlink would reach back into this item
      // during its destruction.
      dependent->m_dependencies.erase(this);
      dependent->Invalidate();
    }
  --s_liveCount;
}

int CFxKVTCache::GetCacheType()
{
  static const int type = CFxObjectCacheItem::RegisterType();
  return type;
}

CFxKVTCache* CFxKVTCache::Create()
{
  // Items made just to stand for a referenced object count too, so storing one chain can take
  // several places.
  if (s_liveCount >= kMaxItems)
    return nullptr;
  return new CFxKVTCache();
}

CFxKVTCache* CFxKVTCache::ForObject(const OdDbObject* object)
{
  CFxObjectCache* cache = CFxObjectCache::Get(object);
  if (!cache)
    return nullptr;
  if (auto* item = dynamic_cast<CFxKVTCache*>(cache->GetCacheItem(GetCacheType())))
    return item;
  std::unique_ptr<CFxObjectCacheItem> made(Create());
  if (!made)
    return nullptr;
  return static_cast<CFxKVTCache*>(cache->AddCacheItem(std::move(made)));
}

void CFxKVTCache::PinChain(const kvt_resbufW* chain)
{
  if (KVTChain::Length(chain) < 0)
    return;
  for (; chain; chain = chain->next)
    KVTMemory::Pin(chain, 1);
}

void CFxKVTCache::UnpinChain(const kvt_resbufW* chain)
{
  if (KVTChain::Length(chain) < 0)
    return;
  for (; chain; chain = chain->next)
    KVTMemory::Pin(chain, -1);
}

bool CFxKVTCache::Store(kvt_resbufW*& slot, const OdDbObject* object, kvt_resbufW* chain, CFxAPI* api)
{
  m_api = api;
  if (!api)
    return true;
  // References are followed before the slot changes, so a failure leaves the old chain in place.
  if (!chain || KVTChain::Length(chain) < 0 || !CollectReferences(object))
    return false;
  if (slot && slot != chain) {
    // Pinned nodes survive a free, so the pins come off first.
    UnpinChain(slot);
    KVTChain::Free(slot);
  }
  slot = chain;
  PinChain(chain);
  return true;
}

bool CFxKVTCache::StoreChain(const OdDbObject* object, kvt_resbufW* chain, CFxAPI* api)
{
  return Store(m_plain, object, chain, api);
}

bool CFxKVTCache::StoreChainWithDefaults(const OdDbObject* object, kvt_resbufW* chain, CFxAPI* api)
{
  return Store(m_withDefaults, object, chain, api);
}

kvt_resbufW* CFxKVTCache::CopyChain() const
{
  kvt_resbufW* copy = nullptr;
  if (!m_api || !m_plain || KVTChain::Copy(m_plain, &copy) != KVT_RESULT_OK)
    return nullptr;
  return copy;
}

bool CFxKVTCache::CollectReferences(const OdDbObject* object)
{
  if (!object)
    return false;
  // The item may be null here; filing then fails only once a reference that opens is met.
  CFxIdFiler filer(object, ForObject(object));
  try {
    object->dwgOutFields(&filer);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

void CFxIdFiler::AddReference(const OdDbObjectId& id)
{
  if (id.isNull())
    return;
  OdDbObjectPtr target = id.openObject(OdDb::kForRead, true);
  if (target.isNull())
    return;
  CFxKVTCache* item = CFxKVTCache::ForObject(target.get());
  // The exception breaks off the object's filing, and CollectReferences turns it into false.
  if (!item || !m_item)
    throw OdError(static_cast<OdResult>(4));
  item->m_dependents.insert(m_item);
  m_item->m_dependencies.insert(item);
}

void CFxKVTCache::DropChains()
{
  if (!m_api)
    return;
  for (kvt_resbufW** slot : {&m_plain, &m_withDefaults}) {
    UnpinChain(*slot);
    KVTChain::Free(*slot);
    *slot = nullptr;
  }
  m_api = nullptr;
}

bool CFxKVTCache::Invalidate()
{
  DropChains();
  Unlink();
  return false;
}

void CFxKVTCache::Unlink()
{
  // Both sets are emptied before any dependent is called, which ends cycles: if A and B reference
  // each other, invalidating A first removes A from B's dependents, so B's Invalidate does not
  // return to A.
  std::set<CFxKVTCache*> dependencies;
  dependencies.swap(m_dependencies);
  for (CFxKVTCache* dependency : dependencies)
    dependency->m_dependents.erase(this);
  std::set<CFxKVTCache*> dependents;
  dependents.swap(m_dependents);
  for (CFxKVTCache* dependent : dependents)
    dependent->Invalidate();
}
