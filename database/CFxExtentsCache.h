#pragma once
// CFxExtentsCache: extents measured per drawing object, one slot for each extents mode, so
// that an unchanged object is not measured twice. An entry goes when its object changes (the
// engine resets the object's caches); objects outside a database are never kept. The program
// has one for every drawing, and a drawing read on another thread resets its objects' entries
// there: every access is locked.
#include "OdDbObjectId.h"
#include "OdGeExtents3d.h"

#include <map>
#include <mutex>

class OdDbObject;

class CFxExtentsCache
{
public:
  // The extents kept for the object in the mode's slot; false when there are none.
  bool find(const OdDbObject* object, bool extentsMode, OdGeExtents3d& extents) const;
  void store(const OdDbObject* object, bool extentsMode, const OdGeExtents3d& extents);
  void reset(const OdDbObject* object);
  bool contains(const OdDbObject* object) const;
  void clear();

private:
  struct Entry
  {
    OdGeExtents3d extents[2];
    unsigned char valid = 0;  // bit 0x1: slot of mode false, 0x2: slot of mode true
  };
  mutable std::mutex m_lock;
  std::map<OdDbObjectId, Entry> m_entries;
};
