#pragma once
// CFxDatabaseHistory: a drawing's set of named history stacks.
#include "CFxString.h"

class CFxHistoryStack;

class CFxDatabaseHistory
{
public:
  // The stack stored under exactly that name, or null.
  virtual CFxHistoryStack* GetHistoryStack(const CFxString& name) = 0;
  // Stores the stack under the name; the history owns it from then on. A stack stored before
  // under that name is destroyed (storing the same stack again keeps it).
  virtual void SetHistoryStack(const CFxString& name, CFxHistoryStack* stack) = 0;

protected:
  ~CFxDatabaseHistory() = default;
};
