#include "CFxGripUpdateReactorImpl.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDocumentInputImpl.h"
#include "CFxEditorReactorImpl.h"
#include "CFxMainSelectionSet.h"
#include "CFxPickfirstRule.h"
#include "OdEdCommand.h"

void CFxGripUpdateReactorImpl::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  CFxDocument* document = CFxEditorReactorImpl::DocumentOf(context);
  CFxDocumentInputImpl* input = document ? CFxDocumentInputImpl::Of(document) : nullptr;
  if (!input || !command)
    return;
  CFxSelectionSet* pickfirst = input->Site().PickfirstSet();
  CFxUserIOImpl& manager = input->Engine();
  const CFxCommandContext* commands = CFxCommandContext::Of(document);
  // The ending command is still on the stack.
  const unsigned count = commands ? commands->GetCommandCount() : 1;
  const bool lisp = commands && commands->HasLISPCommand();
  const QString name = command->globalName().qstr();

  // After a grip command, and after any other command (a macro's or a script's property
  // change) that changed a member of the set, the grips follow the changed geometry.
  // (The cheap tests first: this runs at the end of every command a script runs.)
  auto* main = count == 1 ? dynamic_cast<CFxMainSelectionSet*>(pickfirst) : nullptr;
  const bool changed = count == 1 && main && main->TakeChangedInCommand();
  if (count == 1 && pickfirst && (changed || name.contains(QStringView(u"GRIP"))))
    manager.GetGripPointsImpl().UpdateAll();

  const CFxCommandToken* top = commands ? commands->GetTopCommand() : nullptr;
  if (pickfirst && top && top->UsedPickfirst() && !top->IsLISPRegisteredCommand()
      && CFxPickfirstRule::AtTopLevel(int(count), lisp) && !name.contains(QStringView(u"_MAINSELECT"))) {
    pickfirst->Clear();
    pickfirst->OnSelectionEnded();
  }
  if (!pickfirst)
    return;
  pickfirst->SetRemoveMode(false);
  input->Site().UpdateOverlay();
}
