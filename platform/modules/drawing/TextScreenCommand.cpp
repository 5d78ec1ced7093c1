#include "TextScreenCommand.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "OdError.h"

void TextScreenCommand::run(OdEdCommandContext*)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  // Without a main window (a script run without one) there is no text window to show.
  if (!frame)
    throw OdError(eNotApplicable);
  frame->ShowTextWindow(m_show);
}
