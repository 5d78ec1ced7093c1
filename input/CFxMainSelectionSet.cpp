#include "CFxMainSelectionSet.h"

#include "CFxDocument.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxInputPointManagerImpl.h"
#include "OdEditorImpl.h"

namespace {
// The editor's listeners (the properties palette among them) hear that the set changed.
void TellPickfirstModified()
{
  if (OdEditorImpl* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
    editor->fire_pickfirstModified();
}
}  // namespace

void CFxMainSelectionSet::OnSelectionEnded()
{
  // Timed (when timing is on) as a whole, from the highlighting on, and the grips alone.
  CFxIncrementalTimerHelper whole(CFxString(u"Selection Ended"), true, true, false);
  CFxIncrementalTimerHelper redraw(CFxString(u"Selection Ended: Redraw"), true, true, false);
  CFxSelectionSet::OnSelectionEnded();
  if (m_manager) {
    CFxIncrementalTimerHelper grips(CFxString(u"Selection Ended: Grips"), true, true, false);
    m_manager->UpdateOnMainSelectionChanged(GetIdArray());
  }
  TellPickfirstModified();
}

void CFxMainSelectionSet::OnObjectRemoved(OdDbObjectId id)
{
  CFxSelectionSet::OnObjectRemoved(id);
  TellPickfirstModified();
  if (!m_manager)
    return;
  // The hot grip goes before the grips it was one of.
  if (const CFxGripPoints::Grip* hot = m_manager->GetGripPoint(); hot && hot->id == id)
    m_manager->SetGripPoint(nullptr);
  m_manager->GetGripPointsImpl().Remove(id);
}

void CFxMainSelectionSet::OnObjectModified(OdDbObjectId id)
{
  if (m_document && m_document->IsCommandActive())
    m_changedInCommand = true;
  else if (m_manager)
    m_manager->GetGripPointsImpl().UpdateAll();
  CFxSelectionSet::OnObjectModified(id);
}
