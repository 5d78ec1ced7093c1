#pragma once
// CKVTSelectReactor: the selection hooks of one document's add-ons, called when the interface
// adds an entity to a selection set. A hook that adds to a set itself does not call the hooks
// again.
#include "CKVTHookReactorT.h"

class CKVTSelectReactor : public CKVTEntityHooks
{
public:
  int Fire(const OdDbObjectId& id);
  int SetCallback(int value)
  {
    m_callback = value;
    return 5100;
  }
  int GetCallback(int* value) const
  {
    if (value)
      *value = m_callback;
    return 5100;
  }
  void SetSelectionSet(int value) { m_selectionSet = value; }
  bool IsFiring() const { return m_firing; }

private:
  int m_callback = 0;
  int m_selectionSet = 0;
  bool m_firing = false;
};
