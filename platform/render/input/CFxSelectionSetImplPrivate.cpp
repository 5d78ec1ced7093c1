/*
 * Keeps a selection set's membership changes running through two virtual hooks. Append wraps one
 * id in a temporary set and hands it to MergeImpl, while both removal methods go through
 * OnObjectRemoved, so an override sees each change.
 */
#include "CFxSelectionSetImplPrivate.h"

void CFxTemporarySet::AddEntity(const OdDbObjectId& id, const std::vector<int>& markers)
{
  if (id.isNull())
    return;
  m_ids.push_back(id);
  // Pushed together with the id, so an index into one list fits the other.
  m_markers.push_back(markers);
}

CFxSelectionSetImplPrivate::CFxSelectionSetImplPrivate(const CFxPickSource* source, bool pickfirst)
  : CFxSelectionSet(source), m_pickfirst(pickfirst)
{
}

CFxSelectionSetImplPrivate::~CFxSelectionSetImplPrivate() = default;

bool CFxSelectionSetImplPrivate::Append(const OdDbObjectId& id, bool)
{
  CFxTemporarySet entities;
  entities.AddEntity(id, {});
  MergeImpl(entities);
  return IsMember(id);
}

bool CFxSelectionSetImplPrivate::RemoveEntity(const OdDbObjectId& id)
{
  if (!IsMember(id))
    return false;
  OnObjectRemoved(id);
  return true;
}

void CFxSelectionSetImplPrivate::RemoveAll()
{
  // Last in, first out; a derived set's OnObjectRemoved may look at the rest.
  while (!IsEmpty())
  {
    const OdDbObjectId id = GetIdArray().back();
    const int before = GetLength();
    OnObjectRemoved(id);
    // An override that did not drop the id would leave this loop endless, so the base drops it.
    if (GetLength() == before)
      CFxSelectionSet::OnObjectRemoved(id);
  }
}

int CFxSelectionSetImplPrivate::MergeImpl(const CFxTemporarySet& entities)
{
  int entered = 0;
  for (const OdDbObjectId& id : entities.GetIdArray())
    if (!IsMember(id))
    {
      // Recorded at once, so a repeated id is skipped: {A, B, A} merged into a set holding B
      // returns 1.
      OnObjectAppended(id);
      entered += IsMember(id) ? 1 : 0;
    }
  return entered;
}

void CFxSelectionSetImplPrivate::OnSelectionStarted(int, const std::vector<OdGePoint3d>&, CFxView*)
{
}

void CFxSelectionSetImplPrivate::OnObjectAppended(const OdDbObjectId& id)
{
  SelectIds({id});
}

void CFxSelectionSetImplPrivate::OnObjectRemoved(OdDbObjectId id)
{
  CFxSelectionSet::OnObjectRemoved(id);
}
