#pragma once
// CFxUIIteratorImpl: walks a list of customisation entries (groups, workspaces, command
// definitions) in the order it is given; the list is a copy, so the walk is not disturbed by
// entries added meanwhile (one that was removed must not be stood on).
#include "CFxUIItems.h"

#include <vector>

template <class Interface, class Impl>
class CFxUIIteratorImpl : public CFxUIIterator<Interface>
{
public:
  explicit CFxUIIteratorImpl(std::vector<Impl*> entries) : m_entries(std::move(entries)) {}
  bool IsDone() const override { return m_position >= m_entries.size(); }
  void Next() override
  {
    if (!IsDone())
      ++m_position;
  }
  void Reset() override { m_position = 0; }
  Interface* GetCurrent() const override { return IsDone() ? nullptr : m_entries[m_position]; }

private:
  std::vector<Impl*> m_entries;
  size_t m_position = 0;
};
