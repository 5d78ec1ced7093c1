/*
 * Keeps an ordered list of overrules for each class, guarded by a mutex, with an atomic switch
 * that turns lookups on and off. A lookup gathers candidates along the subject's class chain under
 * the lock and filters them after releasing it. Registration works whether or not overruling is
 * on.
 */
#include "OdRxOverrule.h"
#include "OdError.h"
#include "OdRxClass.h"
#include <QMutex>
#include <atomic>
#include <map>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxOverrule, OdRxObject)

namespace {
QMutex g_mutex;
std::atomic<bool> g_overruling { false };
std::map<const OdRxClass*, std::vector<OdRxOverrulePtr>>& registry()
{
  static std::map<const OdRxClass*, std::vector<OdRxOverrulePtr>> map;
  return map;
}
} // namespace

void OdRxOverrule::addOverrule(OdRxClass* overruledClass, OdRxOverrule* overrule, bool addAtLast)
{
  if (!overruledClass || !overrule)
    throw OdError(eInvalidInput);
  QMutexLocker lock(&g_mutex);
  auto& list = registry()[overruledClass];
  // A repeated registration leaves the overrule at its present position, whatever addAtLast says.
  for (const auto& o : list)
    if (o.get() == overrule)
      return;
  if (addAtLast)
    list.emplace_back(overrule);
  else
    list.insert(list.begin(), OdRxOverrulePtr(overrule));
}

void OdRxOverrule::removeOverrule(OdRxClass* overruledClass, OdRxOverrule* overrule)
{
  // Dropping the last reference may run the overrule's destructor, which must not happen under
  // this non-recursive mutex.
  OdRxOverrulePtr keep; // released after the lock
  QMutexLocker lock(&g_mutex);
  auto it = registry().find(overruledClass);
  if (it != registry().end()) {
    auto& list = it->second;
    for (auto o = list.begin(); o != list.end(); ++o) {
      if (o->get() == overrule) {
        keep = *o;
        list.erase(o);
        if (list.empty())
          registry().erase(it);
        return;
      }
    }
  }
  throw OdError(eKeyNotFound);
}

void OdRxOverrule::setIsOverruling(bool on)
{
  g_overruling = on;
}

bool OdRxOverrule::isOverruling()
{
  return g_overruling;
}

OdArray<OdRxOverrulePtr> OdRxOverrule::applicableOverrules(const OdRxObject* subject, const OdRxClass* overruleClass)
{
  OdArray<OdRxOverrulePtr> result;
  if (!g_overruling || !subject)
    return result;
  // These copies hold references, so a candidate survives being removed by another thread while it
  // is examined.
  std::vector<OdRxOverrulePtr> candidates;
  {
    QMutexLocker lock(&g_mutex);
    for (const OdRxClass* c = subject->isA(); c; c = c->myParent()) {
      auto it = registry().find(c);
      if (it != registry().end())
        candidates.insert(candidates.end(), it->second.begin(), it->second.end());
    }
  }
  // isApplicable is overridable and is called without the lock, so it may add or remove overrules
  // itself.
  for (const OdRxOverrulePtr& o : candidates)
    if ((!overruleClass || o->isKindOf(overruleClass)) && o->isApplicable(subject))
      result.append(o);
  return result;
}

void OdRxOverrule::removeAll()
{
  // Declared before the lock, so the references are released after unlocking.
  std::map<const OdRxClass*, std::vector<OdRxOverrulePtr>> old;
  QMutexLocker lock(&g_mutex);
  old.swap(registry());
  g_overruling = false;
}
