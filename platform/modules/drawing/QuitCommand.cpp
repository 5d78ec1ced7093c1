#include "QuitCommand.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "DrawingSaver.h"
#include "OdDbDatabase.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdError.h"

#include <vector>

void QuitCommand::run(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    throw OdError(eNotApplicable);
  // Every changed drawing is offered for saving, the one the command runs in first, then the
  // others from the last opened; a cancel (or a save that failed) keeps the program running
  // with all of them open.
  OdDbDatabase* current = context ? dynamic_cast<OdDbDatabase*>(context->baseDatabase()) : nullptr;
  if (context && !DrawingSaver::saveIfWanted(context, current))
    throw OdEdCancel();
  std::vector<CFxDatabase*> others;
  if (CFxDocumentManager* manager = services->GetDocumentManager())
    for (unsigned short i = manager->GetDocumentCount(); i-- > 0;)
      if (CFxDocument* document = manager->GetDocument(i))
        if (CFxDatabase* db = document->GetFxDatabase(); db && db != current)
          others.push_back(db);
  for (CFxDatabase* db : others)
    if (!DrawingSaver::saveIfWanted(context, db))
      throw OdEdCancel();
  services->Exit(0);
}
