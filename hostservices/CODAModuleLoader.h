#pragma once
// CODAModuleLoader: the program's side of loading the engine's run-time modules. Every module
// file carries the engine's version suffix "_3.05_9", which is inserted when a name lacks it;
// a relative name is taken from the program's folder, so modules load by absolute path; each
// name is loaded once (a failed load is remembered too); while a module loads, the status bar
// says "Loading <file>...". The load and unload themselves are the engine's, passed in.
#include "OdString.h"

#include <functional>
#include <map>

class OdRxModule;

class CODAModuleLoader
{
public:
  using EngineLoad = std::function<OdRxModule*(const OdString& name, bool silent)>;
  using EngineUnload = std::function<void(OdRxModule* module)>;

  static constexpr const char16_t* kVersionSuffix = u"_3.05_9";

  // The versioned, absolute file name of a module: the folder (the program's folder for a
  // relative name), the complete base name with "_3.05_9" appended unless the name already
  // carries it, and "." plus the suffix when the name has one.
  static OdString versionedModuleName(const OdString& name);
  // The file loaded for a name: its versioned name, except for the absolute path of an
  // existing file that has no versioned file beside it (a user's module found along the
  // support paths, as "startup.rx" names them), which loads from that path.
  static OdString moduleFileName(const OdString& name);

  // The module of the name: from the cache, else loaded by the engine under its file name
  // (moduleFileName) and cached (null included). An exception of the engine's load leaves nothing cached.
  OdRxModule* load(const OdString& name, bool silent, const EngineLoad& engineLoad);
  // Forgets the module (under the name it reports and under any other name it was loaded
  // by), then has the engine unload it.
  void unload(OdRxModule* module, const OdString& moduleName, const EngineUnload& engineUnload);

  // The cache, for the tests.
  bool isCached(const OdString& versionedName) const;
  std::size_t cacheSize() const { return m_cache.size(); }

private:
  std::map<OdString, OdRxModule*> m_cache;
};
