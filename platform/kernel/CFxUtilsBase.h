#pragma once
// CFxUtilsBase: process-level helpers of the kernel that need nothing of the engine.
#include "CFxString.h"

class CFxUtilsBase
{
public:
  // The value of an environment variable. exists (when given) tells whether the variable is
  // set at all, so that a variable set to an empty text can be told from an unset one.
  static CFxString getenv(const CFxString& name, bool* exists = nullptr);
  // The name of the user running the program (USER, else LOGNAME); empty when neither is set.
  static CFxString getUserName();
};
