#include "OdRxSystemRegistry.h"
#include <QMutex>

namespace {
QMutex g_registryMutex;
// The registry outlives the static objects of the process: odUninitialize empties it at a
// normal end, and a process ended by exit() from elsewhere (the windowing system's library when
// the display is lost) leaves it to the system. Destroyed with the statics, it would release
// classes, protocol extensions and services that are themselves statics of libraries already
// torn down.
OdRxDictionaryPtr& registry()
{
  static OdRxDictionaryPtr* reg = new OdRxDictionaryPtr;
  return *reg;
}

OdRxDictionaryPtr subDictionary(const OdChar* name, bool caseSensitive)
{
  OdRxDictionary* root = odrxSysRegistry();
  QMutexLocker lock(&g_registryMutex);
  // Only dictionaries are stored under these names.
  OdRxDictionaryPtr d(static_cast<OdRxDictionary*>(root->getAt(name).get()));
  if (d.isNull()) {
    d = odrxCreateRxDictionary(caseSensitive);
    root->putAt(name, d.get());
  }
  return d;
}
} // namespace

OdRxDictionary* odrxSysRegistry()
{
  QMutexLocker lock(&g_registryMutex);
  if (registry().isNull())
    registry() = odrxCreateRxDictionary(true);
  return registry().get();
}

OdRxDictionaryPtr odrxClassDictionary()
{
  return subDictionary(ODRX_CLASS_DICTIONARY, true);
}

OdRxDictionaryPtr odrxServiceDictionary()
{
  return subDictionary(ODRX_SERVICE_DICTIONARY, true);
}

void odrxResetSysRegistry()
{
  OdRxDictionaryPtr old;
  {
    QMutexLocker lock(&g_registryMutex);
    old = registry();
    registry() = nullptr;
  }
  odrxNoteDictionaryChange();
  // old is released here, outside the lock: its objects may call back into the registry.
}
