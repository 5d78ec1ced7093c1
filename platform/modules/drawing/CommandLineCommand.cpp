#include "CommandLineCommand.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "OdError.h"

void CommandLineCommand::run(OdEdCommandContext*)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  // Without a main window (a script run without one) there is no command window to show.
  if (!frame)
    throw OdError(eNotApplicable);
  frame->ShowCommandWindow(true);
}
