#pragma once
// ADDONLOAD and ADDONUNLOAD: load and unload an add-on library (a ".so" built against kvt.h)
// for the active document through the application loader; a library loaded so is kept with
// the reason COMMAND. A library that cannot load is reported by the loader with the reason.
#include "OdEdCommand.h"

class CFxAddOnLoadCommand : public OdEdCommand
{
public:
  const OdString groupName() const override;
  const OdString globalName() const override;
  void execute(OdEdCommandContext* context) override;
};

class CFxAddOnUnloadCommand : public OdEdCommand
{
public:
  const OdString groupName() const override;
  const OdString globalName() const override;
  void execute(OdEdCommandContext* context) override;
};

// Adds both to the command stack (a second call changes nothing) and takes them away.
void RegisterAddOnCommands();
void UnregisterAddOnCommands();
