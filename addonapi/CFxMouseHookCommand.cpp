#include "CFxMouseHookCommand.h"

#include "CFxStaticCommand.h"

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
  CFxRegisterStaticCommand(g_command);
}

void UnregisterMouseHookCommand()
{
  CFxUnregisterStaticCommand(g_command);
}

CFxMouseHookCommand* GetMouseHookCommand()
{
  return g_command;
}
