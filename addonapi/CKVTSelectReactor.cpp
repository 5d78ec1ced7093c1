/*
 * Runs the selection hooks; a call made meanwhile answers 5100 at once.
 */
#include "CKVTSelectReactor.h"

int CKVTSelectReactor::Fire(const OdDbObjectId& id)
{
  if (m_firing)
    return 5100;
  m_firing = true;
  struct Reset
  {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_firing};
  return CallHooks(id);
}
