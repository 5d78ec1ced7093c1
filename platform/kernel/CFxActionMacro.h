#pragma once
// CFxActionMacro: one action macro, a recorded sequence of actions kept under a name and run as
// a command of that name (the program's macros are actions/CFxActionMacroImpl).
#include "CFxActionRecords.h"
#include "OdString.h"

class CFxActionMacro
{
public:
  virtual ~CFxActionMacro() = default;
  // The command group of every action macro.
  static const OdString& GroupName();
  virtual const CFxString& GetName() const = 0;
  virtual unsigned GetActionCount() const = 0;
  // The action at index; OdError eInvalidIndex when index is not below the count.
  virtual const CFxActionRecord* GetAction(unsigned index) const = 0;
  virtual CFxActionRecord* GetAction(unsigned index) = 0;
  virtual void Reserved(void* argument) { (void)argument; }
};
