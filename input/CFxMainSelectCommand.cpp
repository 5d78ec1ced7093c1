#include "CFxMainSelectCommand.h"

#include "CFxDocument.h"
#include "CFxDocumentInputImpl.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "CFxStaticCommand.h"

namespace {
OdStaticRxObject<CFxMainSelectCommand>* g_command = nullptr;
}

const OdString CFxMainSelectCommand::groupName() const
{
  return CFxCommand::GetBuiltInGroupName().toOdString();
}

const OdString CFxMainSelectCommand::globalName() const
{
  return OdString(u"_MAINSELECT");
}

const OdString CFxMainSelectCommand::localName() const
{
  return OdString(u"MAINSELECT");
}

OdInt32 CFxMainSelectCommand::flags() const
{
  // No undo step of its own: a click (or a window given up with Esc) changes nothing in the
  // drawing, and U after it takes back the drafter's last change, not a selection. Nor is it
  // shown or kept in the command history: each pick would print its name, and Enter after a
  // pick would repeat the selection instead of the drafter's last command.
  return OdEdCommand::flags() | kUsePickset | kNoUndoMarker | kNoHistory;
}

int CFxMainSelectCommand::Run(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = documents && context ? documents->FindDocumentByCommandContext(context) : nullptr;
  CFxDocumentInputImpl* input = CFxDocumentInputImpl::Of(document);
  if (!input)
    return -5001;
  // The point of the press comes with the command; its answer is not echoed (no prompt text).
  // A press outside the limits selects as well: no limits check (0x08).
  input->Engine().SetInitFlags(0x08);
  OdGePoint3d at;
  const int status = input->Engine().GetPoint(QString(), nullptr, nullptr, at);
  if (status != 5100)
    return status;
  return input->MainTracker().MainSelect(at);
}

void RegisterMainSelectCommand()
{
  CFxRegisterStaticCommand(g_command);
}

void UnregisterMainSelectCommand()
{
  CFxUnregisterStaticCommand(g_command);
}
