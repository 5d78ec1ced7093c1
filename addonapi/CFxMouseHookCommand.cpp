#include "CFxMouseHookCommand.h"

#include "CFxAPI.h"
#include "CFxLISPEngine.h"
#include "CFxStaticCommand.h"
#include "OdDbUserIO.h"
#include "OdEdCommandContext.h"
#include "OdError.h"

namespace {
OdStaticRxObject<CFxMouseHookCommand>* g_command = nullptr;
}

CFxMouseHookCommand::CFxMouseHookCommand() : m_reactor(std::make_unique<CKVTMouseReactor>())
{
  // The hook, one for every document, goes with the library that holds it once no engine holds
  // that library any more.
  m_closingListener = CFxLISPEngine::AddLibraryClosingListener([this](const void* base, const void*, bool last) {
    if (last && CFxLISPEngine::FunctionIn(reinterpret_cast<const void*>(m_reactor->GetCallback()), base))
      m_reactor->Set(nullptr, 0);
  });
}

CFxMouseHookCommand::~CFxMouseHookCommand()
{
  CFxLISPEngine::RemoveLibraryClosingListener(m_closingListener);
}

const OdString CFxMouseHookCommand::groupName() const
{
  return OdString(u"FXAPI");
}

const OdString CFxMouseHookCommand::globalName() const
{
  return OdString(u"_MOUSEHOOK");
}

OdInt32 CFxMouseHookCommand::flags() const
{
  // No undo step of its own either: a press the hook only hears leaves nothing for U to take
  // back; what the hook changes is a step that its first change opens (the add-on interface's
  // undo grouping).
  return OdEdCommand::flags() | kUsePickset | kNoHistory | kNoUndoMarker;
}

void CFxMouseHookCommand::execute(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return;
  const int button = io->getInt(OdString());
  // A point that does not come stays at the origin.
  OdGePoint3d first;
  OdGePoint3d second;
  if (OdDbUserIO* points = dynamic_cast<OdDbUserIO*>(io)) {
    try {
      first = points->getPoint(OdString());
      second = points->getPoint(OdString());
    } catch (const OdError&) {
    }
  }
  // The hook's changes group as those of a LISP evaluation do: from its first change to its end.
  if (CFxAPI* api = FXAPI())
    api->ResetUndoGroupOnLispStart();
  m_reactor->Fire(button, first, second);
  if (CFxAPI* api = FXAPI())
    api->ResetUndoGroupOnLispEnd();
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
