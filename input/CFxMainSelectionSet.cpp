#include "CFxMainSelectionSet.h"

#include "CFxDocument.h"
#include "CFxInputPointManagerImpl.h"

void CFxMainSelectionSet::OnSelectionEnded()
{
  CFxSelectionSet::OnSelectionEnded();
  if (m_manager)
    m_manager->UpdateOnMainSelectionChanged(GetIdArray());
}

void CFxMainSelectionSet::OnObjectRemoved(OdDbObjectId id)
{
  CFxSelectionSet::OnObjectRemoved(id);
  if (!m_manager)
    return;
  // The hot grip goes before the grips it was one of.
  if (const CFxGripPoints::Grip* hot = m_manager->GetGripPoint(); hot && hot->id == id)
    m_manager->SetGripPoint(nullptr);
  m_manager->GetGripPointsImpl().Remove(id);
}

void CFxMainSelectionSet::OnObjectModified(OdDbObjectId id)
{
  if (m_manager && !(m_document && m_document->IsCommandActive()))
    m_manager->GetGripPointsImpl().UpdateAll();
  CFxSelectionSet::OnObjectModified(id);
}
