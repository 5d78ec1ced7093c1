#include "CFxWorkingSelectionSet.h"

#include <algorithm>

bool CFxWorkingSelectionSet::Append(const OdDbObjectId& id, bool)
{
  if (id.isNull() || Contains(id))
    return true;
  const bool announce = m_ids.empty();
  if (announce)
    Tell(kSelectionStarted, OdDbObjectId());
  m_ids.push_back(id);
  Tell(kEntered, id);
  if (announce)
    Tell(kSelectionEnded, OdDbObjectId());
  return true;
}

bool CFxWorkingSelectionSet::Remove(const OdDbObjectId& id)
{
  const auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end())
    return false;
  m_ids.erase(it);
  Tell(kLeft, id);
  return true;
}

void CFxWorkingSelectionSet::Clear()
{
  while (!m_ids.empty())
    Remove(m_ids.back());
}

bool CFxWorkingSelectionSet::Contains(const OdDbObjectId& id) const
{
  return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

void CFxWorkingSelectionSet::Tell(Event event, const OdDbObjectId& id) const
{
  if (m_observer)
    m_observer(event, id);
}
