#pragma once
// CFxMouseHookCommand: the add-on interface's mouse-hook command, on the engine's command stack
// from start-up to shutdown. Add-ons do not hook the mouse yet: running it does nothing.
#include "OdEdCommand.h"

class CFxMouseHookCommand : public OdEdCommand
{
public:
  const OdString groupName() const override;
  const OdString globalName() const override;
  void execute(OdEdCommandContext* context) override;
};

// Creates the command and adds it to the command stack; a second call changes nothing.
void RegisterMouseHookCommand();
// Removes it from the command stack and deletes it; nothing happens when it is not registered.
void UnregisterMouseHookCommand();
// The registered command, or null.
CFxMouseHookCommand* GetMouseHookCommand();
