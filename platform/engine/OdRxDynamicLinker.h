#pragma once
// Loads and unloads run-time modules by name, counting loads: a module is initialised on its
// first load and uninitialised and unloaded when its last load is undone.
#include "OdArray.h"
#include "OdRxModule.h"

class OdRxDynamicLinker;

class OdRxDynamicLinkerReactor : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxDynamicLinkerReactor);
  virtual void rxAppWillBeLoaded(const OdString& moduleName) {}
  virtual void rxAppLoaded(OdRxModule* module) {}
  virtual void rxAppLoadAborted(const OdString& moduleName) {}
  virtual void rxAppWillBeUnloaded(OdRxModule* module) {}
  virtual void rxAppUnloaded(const OdString& moduleName) {}
};
typedef OdSmartPtr<OdRxDynamicLinkerReactor> OdRxDynamicLinkerReactorPtr;

class OdRxDynamicLinker : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxDynamicLinker);

  virtual void addReactor(OdRxDynamicLinkerReactor* reactor) = 0;
  virtual void removeReactor(OdRxDynamicLinkerReactor* reactor) = 0;
  // Loads the module (a name or a file name, found by the system services' findModule) or
  // counts one more load of a loaded one. A module that cannot be loaded gives null when
  // silent and raises OdError otherwise.
  virtual OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent = true) = 0;
  // Undoes one load; false when no module of that name is loaded.
  virtual bool unloadModule(const OdString& moduleFileName) = 0;
  // A loaded module by the name it was loaded under or by its file's base name; null when none.
  virtual OdRxModulePtr getModule(const OdString& moduleName) = 0;
  virtual OdUInt32 getModuleCount() const = 0;
  virtual OdRxModulePtr getModule(OdUInt32 index) = 0;
  virtual OdStringArray loadedModuleNames() const = 0;
  // Unloads every module (last loaded first), whatever its count.
  virtual void unloadAll() = 0;
};
typedef OdSmartPtr<OdRxDynamicLinker> OdRxDynamicLinkerPtr;

// The engine's linker (exists while the engine is initialised; null otherwise).
OdRxDynamicLinker* odrxDynamicLinker();
