#pragma once
// CFxKVTCache: an object's chains as the add-on interface files them, kept with the object in
// its kernel cache so that an add-on asking again for the same data costs no new filing. An
// object's chain can depend on other objects, so every item knows the items its object
// references (dependencies) and the items that reference it (dependents): dropping one item's
// chains drops those of every item that references it, and so on.
//
// A stored chain's nodes are pinned: an add-on that frees a chain into which it linked them
// does not free them. At most kMaxItems items live at a time.
#include "CFxObjectCache.h"
#include "OdDbIdFiler.h"
#include "OdStaticRxObject.h"

#include <set>

struct kvt_resbufW;
class CFxAPI;
class OdDbObject;
class OdDbObjectId;

class CFxKVTCache : public CFxObjectCacheItem
{
public:
  static constexpr int kMaxItems = 1024;

  ~CFxKVTCache() override;
  int GetType() const override { return GetCacheType(); }
  // Drops the chains, then those of every item that depends on this one. Always false.
  bool Invalidate() override;

  // The item type of these items, registered with the kernel cache on first use.
  static int GetCacheType();
  // The object's item, made when it has none; null when none can be had (the limit reached).
  static CFxKVTCache* ForObject(const OdDbObject* object);
  // A new item; null when kMaxItems live already.
  static CFxKVTCache* Create();
  static int LiveCount() { return s_liveCount; }

  // Keeps a chain of the object (the item takes it over and pins it): true when kept, or when
  // there is no interface object (nothing is kept then); false when the object's references
  // cannot be followed (the chain stays the caller's).
  bool StoreChain(const OdDbObject* object, kvt_resbufW* chain, CFxAPI* api);
  bool StoreChainWithDefaults(const OdDbObject* object, kvt_resbufW* chain, CFxAPI* api);
  // A copy of the plain chain for an add-on; null without one.
  kvt_resbufW* CopyChain() const;
  const kvt_resbufW* PlainChain() const { return m_plain; }
  const kvt_resbufW* ChainWithDefaults() const { return m_withDefaults; }

  // Lets the object write its fields into an id filer and records what it references.
  static bool CollectReferences(const OdDbObject* object);

  const std::set<CFxKVTCache*>& Dependents() const { return m_dependents; }
  const std::set<CFxKVTCache*>& Dependencies() const { return m_dependencies; }

  static void PinChain(const kvt_resbufW* chain);
  static void UnpinChain(const kvt_resbufW* chain);

private:
  friend class CFxIdFiler;
  CFxKVTCache();
  bool Store(kvt_resbufW*& slot, const OdDbObject* object, kvt_resbufW* chain, CFxAPI* api);
  void DropChains();
  // Leaves the dependency sets of the others, and invalidates the dependents.
  void Unlink();

  kvt_resbufW* m_plain = nullptr;
  kvt_resbufW* m_withDefaults = nullptr;
  CFxAPI* m_api = nullptr;
  std::set<CFxKVTCache*> m_dependents;
  std::set<CFxKVTCache*> m_dependencies;

  static int s_liveCount;
};

// An id filer that records, for the object filed out into it, every object it references.
class CFxIdFiler : public OdStaticRxObject<OdDbIdFiler>
{
public:
  CFxIdFiler(const OdDbObject* object, CFxKVTCache* item) : m_object(object), m_item(item) {}
  void noteReference(const OdDbObjectId& id) override { AddReference(id); }
  // Records the reference; raises an engine error when an item cannot be had.
  void AddReference(const OdDbObjectId& id);

private:
  const OdDbObject* m_object;
  CFxKVTCache* m_item;
};
