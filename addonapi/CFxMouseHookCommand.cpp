#include "CFxMouseHookCommand.h"

#include "OdEdCommandStack.h"
#include "OdStaticRxObject.h"

namespace {
OdStaticRxObject<CFxMouseHookCommand>* g_command = nullptr;
}

const OdString CFxMouseHookCommand::groupName() const
{
  return OdString(u"FXAPI");
}

const OdString CFxMouseHookCommand::globalName() const
{
  return OdString(u"_FXMOUSEHOOK");
}

void CFxMouseHookCommand::execute(OdEdCommandContext*)
{
}

void RegisterMouseHookCommand()
{
  if (g_command)
    return;
  auto* command = new OdStaticRxObject<CFxMouseHookCommand>();
  try {
    odedRegCmds()->addCommand(command);
  } catch (...) {
    delete command;
    throw;
  }
  g_command = command;
}

void UnregisterMouseHookCommand()
{
  if (!g_command)
    return;
  OdEdCommandStack* stack = odedRegCmds();
  if (stack && !stack->lookupCmd(g_command->globalName(), 0, g_command->groupName()).isNull())
    stack->removeCmd(g_command);
  delete g_command;
  g_command = nullptr;
}

CFxMouseHookCommand* GetMouseHookCommand()
{
  return g_command;
}
