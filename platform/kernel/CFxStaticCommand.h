#pragma once
// The program's own command objects that live from their registration on the engine's command
// stack until they are taken off it again, each held in one slot.
#include "OdEdCommandStack.h"
#include "OdStaticRxObject.h"

// Creates the command and adds it to the command stack; a slot that holds one is left alone.
// When the stack refuses it, the command is deleted and the error passed on.
template <class Command>
void CFxRegisterStaticCommand(OdStaticRxObject<Command>*& slot)
{
  if (slot)
    return;
  auto* command = new OdStaticRxObject<Command>();
  try {
    odedRegCmds()->addCommand(command);
  } catch (...) {
    delete command;
    throw;
  }
  slot = command;
}

// Takes the command off the stack (when it is still there) and deletes it; an empty slot is
// left alone.
template <class Command>
void CFxUnregisterStaticCommand(OdStaticRxObject<Command>*& slot)
{
  if (!slot)
    return;
  OdEdCommandStack* stack = odedRegCmds();
  if (stack && !stack->lookupCmd(slot->globalName(), 0, slot->groupName()).isNull())
    stack->removeCmd(slot);
  delete slot;
  slot = nullptr;
}
