/*
 * Passes redraw requests on to registered listeners. The mutex guards the listener map and the key
 * counter.
 */
#include "CFxGsModel.h"

#include <QMutexLocker>
#include <vector>

CFxGsModel* CFxGsModel::get()
{
  static CFxGsModel model;
  return &model;
}

void CFxGsModel::RedrawEntity(const OdDbObject* entity, int setFlags, int clearFlags, int viewport)
{
  if (!entity)
    return;
  // Listeners are copied under the lock and called after it is released, so one may add or remove
  // listeners without deadlocking on the non-recursive mutex.
  std::vector<Listener> listeners;
  {
    QMutexLocker lock(&m_mutex);
    for (const auto& [key, listener] : m_listeners)
      listeners.push_back(listener);
  }
  for (const Listener& listener : listeners)
    listener(entity, setFlags, clearFlags, viewport);
}

int CFxGsModel::AddListener(Listener listener)
{
  QMutexLocker lock(&m_mutex);
  const int key = m_next++;
  m_listeners.emplace(key, std::move(listener));
  return key;
}

void CFxGsModel::RemoveListener(int key)
{
  QMutexLocker lock(&m_mutex);
  m_listeners.erase(key);
}
