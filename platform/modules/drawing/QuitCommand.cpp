#include "QuitCommand.h"

#include "CFxSystemServices.h"
#include "DrawingSaver.h"
#include "OdDbDatabase.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdError.h"

void QuitCommand::run(OdEdCommandContext* context)
{
  if (context && !DrawingSaver::saveIfWanted(context, dynamic_cast<OdDbDatabase*>(context->baseDatabase())))
    throw OdEdCancel();
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotApplicable);
  services->Exit(0);
}
