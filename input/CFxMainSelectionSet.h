#pragma once
// CFxMainSelectionSet: a document's pickfirst set, the entities selected while no command
// runs. It keeps the grips of the document's input point manager in step with itself: a
// completed selection gives its entities' grips; an erased member loses its grips (and the hot
// grip, when it was that entity's); a member changed while no command runs gets its grips
// recomputed (a command's changes are followed when it ends, by the grip reactor).
#include "CFxSelectionSet.h"

class CFxDocument;
class CFxInputPointManagerImpl;

class CFxMainSelectionSet : public CFxSelectionSet
{
public:
  explicit CFxMainSelectionSet(CFxDocument* document) : m_document(document) {}
  // The manager whose grips follow the set; without one only the set itself changes.
  void SetInputPointManager(CFxInputPointManagerImpl* manager) { m_manager = manager; }

  void OnSelectionEnded() override;
  void OnObjectRemoved(OdDbObjectId id) override;
  void OnObjectModified(OdDbObjectId id) override;

private:
  CFxDocument* m_document;
  CFxInputPointManagerImpl* m_manager = nullptr;
};
