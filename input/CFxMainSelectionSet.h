#pragma once
// CFxMainSelectionSet: a document's pickfirst set, the entities selected while no command
// runs. It keeps the grips of the document's input point manager in step with itself: a
// completed selection gives its entities' grips; an erased member loses its grips (and the hot
// grip, when it was that entity's); a member changed while no command runs gets its grips
// recomputed (a command's changes are followed when it ends, by the grip reactor, which asks
// whether a member changed meanwhile).
#include "CFxSelectionSet.h"

#include <utility>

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
  // Whether a member changed while a command ran since the last call; the answer is given once.
  bool TakeChangedInCommand() { return std::exchange(m_changedInCommand, false); }

private:
  CFxDocument* m_document;
  CFxInputPointManagerImpl* m_manager = nullptr;
  bool m_changedInCommand = false;
};
