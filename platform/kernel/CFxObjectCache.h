#pragma once
// CFxObjectCache: what the program keeps beside a drawing object while it lives: cache items of
// several kinds, at most one of each, found by their kind's type. It rides on the object as an
// object reactor, so it goes with the object and is never filed, copied or undone.
#include "OdDbObjectReactor.h"

#include <memory>
#include <vector>

class OdDbObject;

class CFxObjectCacheItem
{
public:
  virtual ~CFxObjectCacheItem() = default;
  virtual int GetType() const = 0;
  // Drops what the item keeps of its object, which changed; false.
  virtual bool Invalidate() { return false; }
  // A new item type for a kind of item made outside the kernel; each call gives another.
  static int RegisterType();
};

class CFxObjectCache : public OdDbObjectReactor
{
public:
  CFxObjectCache() = default;

  // The object's cache; made and attached when it has none and create is true, else null.
  static CFxObjectCache* Get(const OdDbObject* object, bool create = true);
  // The item of the type; null when there is none.
  CFxObjectCacheItem* GetCacheItem(int type) const;
  // Adds the item (an item of the same type is replaced); returns it.
  CFxObjectCacheItem* AddCacheItem(std::unique_ptr<CFxObjectCacheItem> item);
  void goodbye(const OdDbObject* object) override;
  // The object changed: every item drops what it keeps of it.
  void modified(const OdDbObject* object) override;

private:
  std::vector<std::unique_ptr<CFxObjectCacheItem>> m_items;
};

// The graphics cache item of an entity: whether its graphics belong to the working set.
class CFxGsModelCache : public CFxObjectCacheItem
{
public:
  static int Type() { return 1; }
  static std::unique_ptr<CFxGsModelCache> Create() { return std::make_unique<CFxGsModelCache>(); }
  int GetType() const override { return Type(); }
  void SetInWorkingSet(bool in) { m_inWorkingSet = in; }
  bool IsInWorkingSet() const { return m_inWorkingSet; }

private:
  bool m_inWorkingSet = false;
};
