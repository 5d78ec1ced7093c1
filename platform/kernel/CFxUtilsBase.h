#pragma once
// CFxUtilsBase: process-level helpers of the kernel that need nothing of the engine.
#include "CFxString.h"

#include <QByteArray>

class CFxUtilsBase
{
public:
  // The value of an environment variable. exists (when given) tells whether the variable is
  // set at all, so that a variable set to an empty text can be told from an unset one.
  static CFxString getenv(const CFxString& name, bool* exists = nullptr);
  // The same for a name handed over as a wide (UTF-16) or an 8-bit text, as the add-on
  // interface receives it: a null or empty name is no variable. The 8-bit form gives the
  // value's bytes as the environment holds them.
  static CFxString getenvW(const char16_t* name, bool* exists = nullptr);
  static QByteArray getenvA(const char* name, bool* exists = nullptr);
  // The name of the user running the program (USER, else LOGNAME); empty when neither is set.
  static CFxString getUserName();
};
