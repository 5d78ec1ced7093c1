#pragma once
// CKVTHookReactorT: a list of add-on hooks, C functions that the program calls back with an
// entity's name, each possibly restricted to the entities that carry extended data of one
// application. The base of the database and the selection reactors.
#include "CFxAPI.h"
#include "CFxString.h"
#include "OdDbObject.h"
#include "OdDbObjectId.h"
#include "OdError.h"

#include <cstdint>
#include <list>

// The callback of an entity hook: the entity's name (two words); 5100 means success.
typedef kvt_entity_hook KVTEntityHook;

// One registered hook: its callback and the application whose entities it hears (empty: all).
struct HOOKT
{
  KVTEntityHook callback = nullptr;
  CFxString application;

  bool operator==(const HOOKT& other) const
  {
    return callback == other.callback && application.compare(other.application) == 0;
  }
};

template <class Callback, class List>
class CKVTHookReactorT
{
public:
  virtual ~CKVTHookReactorT() = default;

  // Replaces an unrestricted registration of the callback and appends (callback,
  // application). 5100.
  int Add(Callback callback, const CFxString& application)
  {
    Remove(callback);
    m_hooks.push_back(HOOKT{callback, application});
    return 5100;
  }
  // Removes the unrestricted registration of the callback: 5100, 5000 when there is none (a
  // hook restricted to an application goes only with Clear).
  int Remove(Callback callback)
  {
    const HOOKT unrestricted{callback, CFxString()};
    for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it)
      if (*it == unrestricted) {
        m_hooks.erase(it);
        return 5100;
      }
    return 5000;
  }
  void Clear() { m_hooks.clear(); }
  // Removes every registration whose callback the predicate names, restricted or not.
  template <class Predicate>
  void RemoveWhere(Predicate names)
  {
    m_hooks.remove_if([&names](const HOOKT& hook) { return names(hook.callback); });
  }
  bool IsEmpty() const { return m_hooks.empty(); }
  int Count() const { return int(m_hooks.size()); }

  // Calls every hook with the object's name, in registration order: 5100 when every hook
  // answered 5100; -5001 for a null id, a hook that failed, a hook without a callback (which
  // ends the walk) or an engine error.
  int CallHooks(const OdDbObjectId& id)
  {
    if (id.isNull())
      return -5001;
    // The name as every other call hands it out, so that a hook can pass it on to them.
    std::uint32_t name[2] = {0, 0};
    if (CFxAPI::GetADSName(id, name) != 5100)
      return -5001;
    int result = 5100;
    try {
      // A copy: a callback may add or remove hooks while the walk goes on.
      const List hooks = m_hooks;
      for (const HOOKT& hook : hooks) {
        if (!hook.application.isEmpty()) {
          OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
          if (object.isNull() || object->xData(hook.application.toOdString()).isNull())
            continue;
        }
        if (!hook.callback)
          return -5001;
        if (hook.callback(name) != 5100)
          result = -5001;
      }
    } catch (const OdError&) {
      return -5001;
    }
    return result;
  }

protected:
  List m_hooks;
};

using CKVTEntityHooks = CKVTHookReactorT<KVTEntityHook, std::list<HOOKT>>;
