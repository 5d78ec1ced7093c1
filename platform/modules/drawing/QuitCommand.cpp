#include "QuitCommand.h"

#include "CFxSystemServices.h"
#include "DrawingSaver.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdError.h"

void QuitCommand::run(OdEdCommandContext* context)
{
  if (context && context->baseDatabase() && !DrawingSaver::saveIfWanted(context))
    throw OdEdCancel();
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotApplicable);
  services->Exit(0);
}
