#include "CFxObjectCache.h"

#include "OdRxObjectImpl.h"

CFxObjectCache* CFxObjectCache::Get(const OdDbObject* object, bool create)
{
  if (!object)
    return nullptr;
  // Found by its C++ class: it has no class of its own among the engine's, so nothing that
  // looks for reactors of an engine class ever takes it for one.
  for (const OdDbObjectReactorPtr& reactor : OdDbObjectReactor::reactorsOf(object))
    if (auto* cache = dynamic_cast<CFxObjectCache*>(reactor.get()))
      return cache;
  if (!create)
    return nullptr;
  OdSmartPtr<CFxObjectCache> cache(static_cast<CFxObjectCache*>(new OdRxObjectImpl<CFxObjectCache>()), kOdRxObjAttach);
  // The object's reactor entry holds the reference from here on.
  OdDbObjectReactor::addReactor(object, cache.get());
  return cache.get();
}

CFxObjectCacheItem* CFxObjectCache::GetCacheItem(int type) const
{
  for (const std::unique_ptr<CFxObjectCacheItem>& item : m_items)
    if (item->GetType() == type)
      return item.get();
  return nullptr;
}

CFxObjectCacheItem* CFxObjectCache::AddCacheItem(std::unique_ptr<CFxObjectCacheItem> item)
{
  if (!item)
    return nullptr;
  for (std::unique_ptr<CFxObjectCacheItem>& each : m_items)
    if (each->GetType() == item->GetType())
    {
      each = std::move(item);
      return each.get();
    }
  m_items.push_back(std::move(item));
  return m_items.back().get();
}

void CFxObjectCache::goodbye(const OdDbObject*)
{
  m_items.clear();
}

void CFxObjectCache::modified(const OdDbObject*)
{
  for (const std::unique_ptr<CFxObjectCacheItem>& item : m_items)
    item->Invalidate();
}

int CFxObjectCacheItem::RegisterType()
{
  // The kernel's own types come first (1 the graphics item).
  static int next = 100;
  return next++;
}
