#pragma once
// CFxRecentlyErased: the objects that the last completed erasing command of a drawing erased,
// kept for the undelete command.
#include "OdDbObjectId.h"

#include <vector>

class CFxRecentlyErased
{
public:
  virtual ~CFxRecentlyErased() = default;
  // The ids erased by the last erasing command that ended successfully, in erase order.
  virtual std::vector<OdDbObjectId>& GetErasedObjects() = 0;
  // Starts or stops collecting erased objects outside an erasing command.
  virtual void SetCollecting(bool collecting) = 0;
};
