/*
 * Keeps up to two measured boxes per object ID behind one mutex; the mode picks the slot, and a
 * bit tells whether that slot was filled. Null objects and null IDs turn back before the lock is
 * taken.
 */
#include "CFxExtentsCache.h"

#include "OdDbObject.h"

namespace {
unsigned char bitOf(bool extentsMode) { return extentsMode ? 0x2 : 0x1; }
}

bool CFxExtentsCache::find(const OdDbObject* object, bool extentsMode, OdGeExtents3d& extents) const
{
  if (!object || object->objectId().isNull())
    return false;
  std::lock_guard<std::mutex> hold(m_lock);
  const auto it = m_entries.find(object->objectId());
  // An entry may hold only the other mode's box: with valid 0x1, a request for mode true tests 0x2
  // and misses.
  if (it == m_entries.end() || !(it->second.valid & bitOf(extentsMode)))
    return false;
  extents = it->second.extents[extentsMode ? 1 : 0];
  return true;
}

void CFxExtentsCache::store(const OdDbObject* object, bool extentsMode, const OdGeExtents3d& extents)
{
  if (!object || object->objectId().isNull())
    return;
  std::lock_guard<std::mutex> hold(m_lock);
  // A new ID starts with valid 0; an existing entry keeps its other slot.
  Entry& entry = m_entries[object->objectId()];
  entry.extents[extentsMode ? 1 : 0] = extents;
  entry.valid |= bitOf(extentsMode);
}

void CFxExtentsCache::reset(const OdDbObject* object)
{
  if (!object || object->objectId().isNull())
    return;
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.erase(object->objectId());
}

void CFxExtentsCache::clear()
{
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.clear();
}

bool CFxExtentsCache::contains(const OdDbObject* object) const
{
  if (!object || object->objectId().isNull())
    return false;
  std::lock_guard<std::mutex> hold(m_lock);
  return m_entries.count(object->objectId()) != 0;
}
