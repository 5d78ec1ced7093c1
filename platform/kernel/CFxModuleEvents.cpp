#include "CFxModuleEvents.h"

#include <utility>
#include <vector>

namespace {

struct Entry
{
  int id;
  CFxModuleEvents::Listener listener;
};

std::vector<Entry>& Listeners()
{
  static std::vector<Entry> listeners;
  return listeners;
}

int g_nextId = 1;

} // namespace

int CFxModuleEvents::AddListener(Listener listener)
{
  Listeners().push_back({g_nextId, std::move(listener)});
  return g_nextId++;
}

void CFxModuleEvents::RemoveListener(int id)
{
  auto& list = Listeners();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->id == id) {
      list.erase(it);
      return;
    }
}

void CFxModuleEvents::Fire_Event(int event, OdRxModule* module, void* data)
{
  // A copy, so that a listener may add or remove listeners.
  const std::vector<Entry> snapshot = Listeners();
  for (const Entry& e : snapshot)
    e.listener(event, module, data);
}
