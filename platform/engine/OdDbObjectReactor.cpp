/*
 * Keeps a process-wide table from an object's address to the reactors attached to it, and delivers
 * events to them. Adding and removing change the table under one mutex, while the callbacks run on
 * a copied or moved-out list with the mutex free, so a reactor may attach, detach or look up
 * reactors while it is told. When an object goes, its entry leaves the table before the goodbyes
 * are sent.
 */
#include "OdDbObjectReactor.h"

#include "OdDbObjectReactors.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectReactor, OdRxObject)

namespace {

// Objects with reactors and their reactors. Most objects never have one: the count lets every
// open and close of those pass without taking the lock.
struct ReactorTable
{
  // Guards the map. The count below is changed under it too, but is read without it.
  std::mutex lock;
  std::unordered_map<const OdDbObject*, OdDbObjectReactorArray> reactors;
  // The number of entries in the map, not of reactors: an object with three reactors counts once.
  std::atomic<std::size_t> objects{0};
};

ReactorTable& table()
{
  static ReactorTable* t = new ReactorTable; // outlives every object, whatever the exit order
  return *t;
}

bool attached(const OdDbObject* object, const OdDbObjectReactor* reactor)
{
  // Compares addresses without using the reactor. The caller holds a reference to it meanwhile, so
  // the address cannot pass to a new reactor.
  ReactorTable& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  const auto it = t.reactors.find(object);
  if (it == t.reactors.end())
    return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [reactor](const OdDbObjectReactorPtr& each) { return each.get() == reactor; });
}

} // namespace

void OdDbObjectReactor::openedForModify(const OdDbObject*) {}

void OdDbObjectReactor::modified(const OdDbObject*) {}

void OdDbObjectReactor::erased(const OdDbObject*, bool) {}

void OdDbObjectReactor::goodbye(const OdDbObject*) {}

void OdDbObjectReactor::addReactor(const OdDbObject* object, OdDbObjectReactor* reactor)
{
  if (!object || !reactor)
    return;
  ReactorTable& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  OdDbObjectReactorArray& list = t.reactors[object];
  // An empty list means that the lookup above has just made the entry, since removeReactor drops
  // an entry along with its last reactor.
  if (list.empty())
    t.objects.fetch_add(1, std::memory_order_relaxed);
  for (const OdDbObjectReactorPtr& each : list)
    if (each.get() == reactor)
      return;
  list.push_back(OdDbObjectReactorPtr(reactor));
}

void OdDbObjectReactor::removeReactor(const OdDbObject* object, OdDbObjectReactor* reactor)
{
  if (!object || !reactor)
    return;
  // The table's reference is let go outside the lock: the reactor's end may call in again.
  OdDbObjectReactorPtr removed;
  {
    ReactorTable& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    const auto it = t.reactors.find(object);
    if (it == t.reactors.end())
      return;
    OdDbObjectReactorArray& list = it->second;
    for (auto each = list.begin(); each != list.end(); ++each) {
      if (each->get() == reactor) {
        removed = *each;
        list.erase(each);
        break;
      }
    }
    // An entry must not stay behind empty: addReactor would count the object a second time.
    if (list.empty()) {
      t.reactors.erase(it);
      t.objects.fetch_sub(1, std::memory_order_relaxed);
    }
  }
}

OdDbObjectReactorArray OdDbObjectReactor::reactorsOf(const OdDbObject* object)
{
  ReactorTable& t = table();
  if (!object || t.objects.load(std::memory_order_relaxed) == 0)
    return {};
  std::lock_guard<std::mutex> hold(t.lock);
  const auto it = t.reactors.find(object);
  // The copy is made under the lock and holds its own references, so the caller can walk it
  // unlocked.
  return it == t.reactors.end() ? OdDbObjectReactorArray() : it->second;
}

OdDbObjectReactor* OdDbObjectReactor::findReactor(const OdDbObject* object, const OdRxClass* cls)
{
  if (!object || !cls)
    return nullptr;
  for (const OdDbObjectReactorPtr& reactor : reactorsOf(object))
    if (reactor->isKindOf(cls))
      return reactor.get(); // the table still holds it
  return nullptr;
}

void odDbFireObjectReactors(const OdDbObject* object, const std::function<void(OdDbObjectReactor*)>& event)
{
  if (table().objects.load(std::memory_order_relaxed) == 0)
    return;
  // Walks a copy and checks the table again before each call. With A, B and C attached, if A
  // removes B while it is told, B is passed over and C is still told; a reactor added meanwhile
  // waits for the next event.
  for (const OdDbObjectReactorPtr& reactor : OdDbObjectReactor::reactorsOf(object))
    if (attached(object, reactor.get()))
      event(reactor.get());
}

void odDbObjectGoing(const OdDbObject* object)
{
  ReactorTable& t = table();
  if (t.objects.load(std::memory_order_relaxed) == 0)
    return;
  OdDbObjectReactorArray reactors;
  {
    std::lock_guard<std::mutex> hold(t.lock);
    const auto it = t.reactors.find(object);
    if (it == t.reactors.end())
      return;
    // Moving the list out lets goodbye run without the lock, which is not recursive. The
    // references last until the function returns, after the last goodbye.
    reactors = std::move(it->second);
    t.reactors.erase(it);
    t.objects.fetch_sub(1, std::memory_order_relaxed);
  }
  for (const OdDbObjectReactorPtr& reactor : reactors)
    reactor->goodbye(object);
}
