/*
 * Brings the engine up in dependency order and takes it down roughly in reverse, driven by one
 * counter under one mutex. Start-up stores the services, registers the core classes, starts the
 * engine services and then runs the queued init functions by ascending order. Shutdown begins with
 * the dynamic linker and the queued uninit functions, and ends with the core classes, the registry
 * and the services pointer.
 */
#include "OdRxInit.h"
#include "OdCrypt.h"
#include "OdErrorContext.h"
#include "OdRxOverrule.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxDynamicLinker.h"
#include "OdRxSystemRegistry.h"
#include "OdRxSystemServices.h"
#include "OdEngineClasses.h"
#include <QMutex>
#include <algorithm>
#include <vector>

void odrxShutdownDynamicLinker();

namespace {

struct InitFunctions
{
  OdRxInitFunc init;
  OdRxInitFunc uninit;
  int order;
  int sequence;
};

// Recursive because init and uninit functions run with it held and may themselves call
// odInitialize, odIsInitialized or odrxAddInitFunctions on the same thread.
QRecursiveMutex g_initMutex;
int g_initCount = 0;
OdRxSystemServicesPtr g_services;
OdAssertFuncPtr g_assertFunc = nullptr;

std::vector<InitFunctions>& initFunctions()
{
  // Built on first use, since static objects in other source files add entries before main and
  // their construction order is not fixed.
  static std::vector<InitFunctions> list;
  return list;
}

std::vector<InitFunctions> sortedInitFunctions()
{
  // Works on a copy, so a function that adds another while the caller loops cannot invalidate the
  // iteration. The stable sort keeps entries of equal order as they were added.
  std::vector<InitFunctions> list = initFunctions();
  std::stable_sort(list.begin(), list.end(), [](const InitFunctions& a, const InitFunctions& b) {
    return a.order < b.order;
  });
  return list;
}

// The engine's own classes, parents before children.
#define OD_CORE_CLASSES(X)                                                                     \
  X(OdRxObject)                                                                                \
  X(OdRxClass)                                                                                 \
  X(OdRxIterator)                                                                              \
  X(OdRxDictionaryIterator)                                                                    \
  X(OdRxDictionary)                                                                            \
  X(OdErrorContext)                                                                            \
  X(OdTxErrorContext)                                                                          \
  X(OdStreamBuf)                                                                               \
  X(OdMemoryStream)                                                                            \
  X(OdFileBuf)                                                                                 \
  X(OdRdFileBuf)                                                                               \
  X(OdWrFileBuf)                                                                               \
  X(OdRxSystemServices)                                                                        \
  X(OdRxModule)                                                                                \
  X(OdRxDynamicLinkerReactor)                                                                  \
  X(OdRxDynamicLinker)                                                                         \
  X(OdCrypt)                                                                                   \
  X(OdRxOverrule)                                                                              \
  OD_ENGINE_CLASSES(X)

void initCoreClasses()
{
#define OD_INIT_CLASS(C) C::rxInit();
  // The list order matters: each rxInit passes its parent's descriptor, which must already be set.
  OD_CORE_CLASSES(OD_INIT_CLASS)
#undef OD_INIT_CLASS
}

template <class C>
void uninitClass()
{
  try {
    // The descriptor is null for a class that was never registered or is already gone, and
    // rxUninit would raise an error for it.
    if (C::desc())
      C::rxUninit();
  } catch (...) {
    // already removed by someone else
  }
}

void uninitCoreClasses()
{
  // Collects the same class list as start-up and walks it backwards, so children are unregistered
  // before their parents.
  std::vector<void (*)()> list;
#define OD_UNINIT_CLASS(C) list.push_back(&uninitClass<C>);
  OD_CORE_CLASSES(OD_UNINIT_CLASS)
#undef OD_UNINIT_CLASS
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    (*it)();
}

} // namespace

void odInitialize(OdRxSystemServices* systemServices)
{
  QMutexLocker lock(&g_initMutex);
  // The count rises before any work is done, so a nested call from an init function only adds to
  // it. Each such call still needs its own odUninitialize.
  if (g_initCount++ > 0)
    return;
  g_services = systemServices;
  odrxSysRegistry();
  initCoreClasses();
  odrxInitEngineServices();
  for (const InitFunctions& f : sortedInitFunctions())
    if (f.init)
      f.init();
}

void odUninitialize()
{
  QMutexLocker lock(&g_initMutex);
  // A surplus call is ignored rather than driving the count below zero.
  if (g_initCount == 0)
    return;
  // After two odInitialize calls, the first odUninitialize lowers the count from 2 to 1 and
  // returns; the second reaches 0 and tears down.
  if (--g_initCount > 0)
    return;
  // Goes first, while the classes and services that modules may use are still in place.
  odrxShutdownDynamicLinker();
  const std::vector<InitFunctions> list = sortedInitFunctions();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->uninit) {
      try {
        it->uninit();
      } catch (...) {
        // a part that fails to clean up does not stop the others
      }
    }
  }
  // The overrule registry is keyed by class pointers, so it is emptied before the classes go.
  OdRxOverrule::removeAll();
  odrxUninitEngineServices();
  uninitCoreClasses();
  odrxResetSysRegistry();
  // Cleared last, so odSystemServices still answers during the steps above.
  g_services = nullptr;
}

OdRxSystemServices* odSystemServices()
{
  return g_services.get();
}

bool odIsInitialized()
{
  // Another thread waits here until a running start-up or shutdown has finished.
  QMutexLocker lock(&g_initMutex);
  return g_initCount > 0;
}

void odrxAddInitFunctions(OdRxInitFunc init, OdRxInitFunc uninit, int order)
{
  QMutexLocker lock(&g_initMutex);
  const int seq = int(initFunctions().size());
  // Entries are never removed, so they run again if the engine is restarted. A function added late
  // with order 50 runs at once, after one of order 210, yet at shutdown it is still undone after
  // that one.
  initFunctions().push_back(InitFunctions { init, uninit, order, seq });
  if (g_initCount > 0 && init)
    init(); // added after start-up: run at once
}

OdAssertFuncPtr odSetAssertFunc(OdAssertFuncPtr assertFunc)
{
  OdAssertFuncPtr previous = g_assertFunc;
  // The handler is independent of the start-up count and stays installed across a shutdown.
  g_assertFunc = assertFunc;
  return previous;
}

OdAssertFuncPtr odGetAssertFunc()
{
  return g_assertFunc;
}

void odAssert(const char* expression, const char* fileName, int lineNumber)
{
  if (g_assertFunc)
    g_assertFunc(expression, fileName, lineNumber);
}
