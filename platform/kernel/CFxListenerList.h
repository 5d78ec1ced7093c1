#pragma once
// CFxListenerList: a list of listeners (callables) that are told in the order they were added.
// Add answers a number that removes the listener again. Call walks a copy of the list, so a
// listener may add or remove listeners while it is told.
#include <utility>
#include <vector>

template <class Listener>
class CFxListenerList
{
public:
  int Add(Listener listener)
  {
    m_entries.push_back({m_nextId, std::move(listener)});
    return m_nextId++;
  }
  void Remove(int id)
  {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      if (it->id == id) {
        m_entries.erase(it);
        return;
      }
  }
  bool IsEmpty() const { return m_entries.empty(); }
  template <class... Args>
  void Call(const Args&... args) const
  {
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry& e : snapshot)
      e.listener(args...);
  }

private:
  struct Entry
  {
    int id;
    Listener listener;
  };
  std::vector<Entry> m_entries;
  int m_nextId = 1;
};
