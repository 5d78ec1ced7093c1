#include "HelpCommand.h"

#include "CFxCommand.h"
#include "CFxCommandContext.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdError.h"

void HelpCommand::run(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotApplicable);
  // Run transparently (F1 runs it so), the help of the innermost active command that has help
  // of its own opens (a command defined in LISP that was given a help file); else the
  // program's help.
  const CFxCommandContext* commands = dynamic_cast<CFxCommandContext*>(context);
  if (!commands) {
    CFxDocumentManager* documents = services->GetDocumentManager();
    commands = CFxCommandContext::Of(documents ? documents->GetActiveDocument() : nullptr);
  }
  if (!CFxCommand::OpenActiveCommandHelp(commands))
    services->OpenHelp(0);
}
