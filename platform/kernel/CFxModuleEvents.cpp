/*
 * Passes module and drawing events to one process-wide listener list, created on first use and
 * reached only through the static functions here.
 */
#include "CFxModuleEvents.h"

#include "CFxListenerList.h"

namespace {
CFxListenerList<CFxModuleEvents::Listener>& Listeners()
{
  static CFxListenerList<CFxModuleEvents::Listener> listeners;
  return listeners;
}
} // namespace

int CFxModuleEvents::AddListener(Listener listener)
{
  return Listeners().Add(std::move(listener));
}

void CFxModuleEvents::RemoveListener(int id)
{
  Listeners().Remove(id);
}

void CFxModuleEvents::Fire_Event(int event, OdRxModule* module, void* data)
{
  Listeners().Call(event, module, data);
}
