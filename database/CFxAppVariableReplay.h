#pragma once
// Replay of the undo records of the application-level variables (identifiers 4131..4452 and
// 4505..4554): the old value goes back through the host services' setter of the variable,
// which records the value it replaces for the opposite direction.
#include "CFxDatabaseImpl.h"

class CFxAppVariableReplay
{
public:
  // The entry of an application variable's identifier, or null.
  static CFxDatabaseImpl::ReplayFunc entry(int undoId);
};
