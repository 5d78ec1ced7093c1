#include "OdDbLayoutManager.h"

#include "CFxDbExtension.h"

#include <algorithm>

void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* reactor)
{
  if (reactor && !hasReactor(reactor))
    m_reactors.push_back(reactor);
}

void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool OdDbLayoutManager::hasReactor(const OdDbLayoutManagerReactor* reactor) const
{
  return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

template <class Call>
void OdDbLayoutManager::fire(Call call)
{
  // A snapshot: reactors may add or remove themselves (or others) while they are told.
  const std::vector<OdDbLayoutManagerReactor*> snapshot = m_reactors;
  for (OdDbLayoutManagerReactor* reactor : snapshot) {
    if (hasReactor(reactor))
      call(reactor);
  }
}

void OdDbLayoutManager::fireLayoutToBeSwitched(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId)
{
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutToBeSwitched(oldLayoutName, oldLayoutId); });
}

void OdDbLayoutManager::fireLayoutSwitched(const OdString& newLayoutName, const OdDbObjectId& newLayoutId)
{
  fire([&](OdDbLayoutManagerReactor* r) { r->layoutSwitched(newLayoutName, newLayoutId); });
}

void OdDbLayoutManager::fireLayoutToBeActivated(const OdString& newLayoutName, const OdDbObjectId& newLayoutId)
{
  fire([&](OdDbLayoutManagerReactor* r) {
    // Looked up for each reactor: a reactor may remove the hook while it is told.
    if (CFxDbExtension* hook = GetFxDbExtension())
      hook->notifyLayoutToBeActivated(r, newLayoutName, newLayoutId);
  });
}

OdDbLayoutManager& OdDbLayoutManager::instance()
{
  static OdDbLayoutManager manager;
  return manager;
}
