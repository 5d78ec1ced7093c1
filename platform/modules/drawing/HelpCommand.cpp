#include "HelpCommand.h"

#include "CFxSystemServices.h"
#include "OdError.h"

void HelpCommand::run(OdEdCommandContext*)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotApplicable);
  services->OpenHelp(0);
}
