#include "TextScreenCommand.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "OdError.h"

namespace {
// The main window whose command windows the commands show; without one (a script run without
// it) there is nothing to show, and the command fails.
CFxMainFrame* commandWindowsFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (!frame)
    throw OdError(eNotApplicable);
  return frame;
}
} // namespace

void TextScreenCommand::run(OdEdCommandContext*)
{
  commandWindowsFrame()->ShowTextWindow(m_show);
}

void CommandLineCommand::run(OdEdCommandContext*)
{
  commandWindowsFrame()->ShowCommandWindow(true);
}
