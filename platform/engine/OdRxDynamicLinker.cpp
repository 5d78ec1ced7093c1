/*
 * Keeps the list of loaded run-time modules and tells reactors about the steps of loading and
 * unloading. A first load asks the system services for the module, runs its initApp and lists it
 * with a count of one; later loads only raise the count. When the count falls to zero, or on
 * shutdown, unloadEntry delists the module, runs uninitApp and hands it back to the services. The
 * mutex guards the reactor list.
 */
#include "OdRxDynamicLinker.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"
#include <QFileInfo>
#include <QMutex>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDynamicLinkerReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDynamicLinker, OdRxObject)

namespace {

class DynamicLinker : public OdRxDynamicLinker
{
public:
  void addReactor(OdRxDynamicLinkerReactor* reactor) override
  {
    if (!reactor)
      return;
    QMutexLocker lock(&m_mutex);
    for (const auto& r : m_reactors)
      if (r.get() == reactor)
        return;
    m_reactors.emplace_back(reactor);
  }

  void removeReactor(OdRxDynamicLinkerReactor* reactor) override
  {
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_reactors, [&](const auto& r) { return r.get() == reactor; });
  }

  OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent) override
  {
    if (Loaded* l = find(moduleFileName)) {
      ++l->count;
      return l->module;
    }
    OdRxSystemServices* svc = odSystemServices();
    if (!svc)
      throw OdError(eNotInitializedYet);
    fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppWillBeLoaded(moduleFileName); });
    OdRxModulePtr module;
    try {
      // attach takes over the reference the service returns without adding one; detach gives it
      // back on unloading.
      module.attach(svc->loadModule(moduleFileName, silent));
    } catch (...) {
      fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppLoadAborted(moduleFileName); });
      throw;
    }
    if (module.isNull()) {
      fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppLoadAborted(moduleFileName); });
      return module;
    }
    // The module is listed only once initApp has succeeded; on failure it goes back to the system
    // services and the error is passed on.
    try {
      module->initApp();
    } catch (...) {
      fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppLoadAborted(moduleFileName); });
      svc->unloadModule(module.detach());
      throw;
    }
    m_modules.push_back(Loaded { moduleFileName, module, 1 });
    fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppLoaded(module.get()); });
    return module;
  }

  bool unloadModule(const OdString& moduleFileName) override
  {
    Loaded* l = find(moduleFileName);
    if (!l)
      return false;
    // With two loads counted, the first call leaves 1 and keeps the module; the second reaches 0
    // and unloads it.
    if (--l->count > 0)
      return true;
    unloadEntry(size_t(l - m_modules.data()));
    return true;
  }

  OdRxModulePtr getModule(const OdString& moduleName) override
  {
    Loaded* l = find(moduleName);
    return l ? l->module : OdRxModulePtr();
  }

  OdUInt32 getModuleCount() const override { return OdUInt32(m_modules.size()); }

  OdRxModulePtr getModule(OdUInt32 index) override
  {
    if (index >= m_modules.size())
      throw OdError_InvalidIndex();
    return m_modules[index].module;
  }

  OdStringArray loadedModuleNames() const override
  {
    OdStringArray names;
    for (const Loaded& l : m_modules)
      names.append(l.name);
    return names;
  }

  void unloadAll() override
  {
    while (!m_modules.empty())
      unloadEntry(m_modules.size() - 1);
  }

  void clearReactors()
  {
    QMutexLocker lock(&m_mutex);
    m_reactors.clear();
  }

private:
  struct Loaded
  {
    OdString name;
    OdRxModulePtr module;
    int count = 0;
  };

  // The pointer refers into m_modules and holds only until that list changes. An exact match of
  // the load name wins over a match by file.
  Loaded* find(const OdString& name)
  {
    for (Loaded& l : m_modules)
      if (l.name == name)
        return &l;
    // Also by the base name of the module's file, or by its path.
    const QString baseName = QFileInfo(name.qstr()).completeBaseName();
    for (Loaded& l : m_modules) {
      const QFileInfo file(l.module->modulePath().qstr());
      if (file.absoluteFilePath() == QFileInfo(name.qstr()).absoluteFilePath())
        return &l;
      // The name foo also finds a file libfoo.so, whose base name is libfoo.
      if (!baseName.isEmpty() && (file.completeBaseName() == baseName
                                  || file.completeBaseName() == QStringLiteral("lib") + baseName))
        return &l;
    }
    return nullptr;
  }

  void unloadEntry(size_t index)
  {
    // Module and name are copied because the erase below destroys the entry while both are still
    // needed.
    OdRxModulePtr module = m_modules[index].module;
    const OdString name = m_modules[index].name;
    fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppWillBeUnloaded(module.get()); });
    // Delisted before uninitApp runs, so a lookup made from there no longer finds this entry.
    m_modules.erase(m_modules.begin() + long(index));
    try {
      module->uninitApp();
    } catch (...) {
      // the module goes anyway; its error cannot stop the unload
    }
    if (OdRxSystemServices* svc = odSystemServices())
      svc->unloadModule(module.detach());
    fire([&](OdRxDynamicLinkerReactor* r) { r->rxAppUnloaded(name); });
  }

  template <class F>
  void fire(F f)
  {
    // Reactors are called from a copy and without the lock, so a callback may add or remove
    // reactors. Each is looked up again just before its call: one removed earlier in the same
    // round is skipped, and one added during it waits for the next event.
    std::vector<OdRxDynamicLinkerReactorPtr> snapshot;
    {
      QMutexLocker lock(&m_mutex);
      snapshot = m_reactors;
    }
    for (const auto& r : snapshot) {
      bool still = false;
      {
        QMutexLocker lock(&m_mutex);
        for (const auto& cur : m_reactors)
          still = still || cur.get() == r.get();
      }
      if (still)
        f(r.get());
    }
  }

  std::vector<Loaded> m_modules;
  std::vector<OdRxDynamicLinkerReactorPtr> m_reactors;
  QMutex m_mutex;
};

DynamicLinker& linker()
{
  static OdStaticRxObject<DynamicLinker> instance;
  return instance;
}

} // namespace

OdRxDynamicLinker* odrxDynamicLinker()
{
  return &linker();
}

// Used by odUninitialize.
void odrxShutdownDynamicLinker()
{
  // Unloading comes first so that the reactors still hear of the modules going.
  linker().unloadAll();
  linker().clearReactors();
}
