#pragma once
// CFxCommand: the kernel's base of the program's own commands on the engine's command stack: a
// command runs through Run, whose status (5100 done, -5002 cancelled, -5001 failed) execute turns
// into the engine's way of ending a command (a cancel or a failure raises OdEdCancel or OdError).
#include "OdEdCommand.h"

class CFxCommand : public OdEdCommand
{
public:
  void execute(OdEdCommandContext* context) override;
  virtual int Run(OdEdCommandContext* context) = 0;
};
