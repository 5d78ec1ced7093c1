#include "CFxNetworkModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>
#include <map>
#include <string>

namespace {

struct ModuleState
{
  bool tried = false;
  bool loaded = false;
};

struct Registry
{
  QMutex mutex;
  std::map<std::string, void*> functions;
  std::map<std::string, ModuleState> modules;
  QString reason;
};

Registry& registry()
{
  static Registry r;
  return r;
}

// Loads the module beside this library once; its registrations run as it is loaded. The
// registry's lock is not held meanwhile: the module's static initialisers register.
bool loadModule(const char* module, QString& reason)
{
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CFxNetworkModule::Function), &info) || !info.dli_fname) {
    reason = QStringLiteral("the kernel library's folder is unknown");
    return false;
  }
  const QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  // The module stays loaded to the end of the process: its objects' classes live in it.
  auto* library = new QLibrary(folder.filePath(QString::fromLatin1(module)));
  if (!library->load()) {
    reason = library->errorString();
    delete library;
    return false;
  }
  return true;
}

} // namespace

namespace CFxNetworkModule {

void Register(const char* name, void* function)
{
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  r.functions[name] = function;
}

void* Function(const char* module, const char* name)
{
  Registry& r = registry();
  {
    QMutexLocker lock(&r.mutex);
    const auto it = r.functions.find(name);
    if (it != r.functions.end())
      return it->second;
  }
  // One thread loads; another asking meanwhile waits for it. The registry's own lock is free
  // while the module loads: its static initialisers register.
  static QMutex loading;
  QMutexLocker loadLock(&loading);
  bool tried = false;
  {
    QMutexLocker lock(&r.mutex);
    tried = r.modules[module].tried;
    r.modules[module].tried = true;
  }
  if (!tried) {
    QString reason;
    const bool loaded = loadModule(module, reason);
    QMutexLocker lock(&r.mutex);
    r.modules[module].loaded = loaded;
    if (!loaded)
      r.reason = reason;
  }
  QMutexLocker lock(&r.mutex);
  const auto it = r.functions.find(name);
  if (it != r.functions.end())
    return it->second;
  // Without the module the reason of its failed load stays.
  if (r.modules[module].loaded)
    r.reason = QStringLiteral("the module %1 has no function \"%2\"").arg(QLatin1String(module), QLatin1String(name));
  return nullptr;
}

QString Reason()
{
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  return r.reason;
}

bool IsLoaded(const char* module)
{
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  const auto it = r.modules.find(module);
  return it != r.modules.end() && it->second.loaded;
}

} // namespace CFxNetworkModule
