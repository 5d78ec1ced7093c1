/*
 * Looks up a command's document through the document manager; every missing link, from the service
 * object to the document's window, ends in a null result or a skipped refresh, not an error.
 */
#include "CommandDocument.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxSystemServices.h"

CFxDocument* CommandDocument::of(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  return context && manager ? manager->FindDocumentByCommandContext(context) : nullptr;
}

void CommandDocument::refreshWindow(OdEdCommandContext* context)
{
  if (CFxDocument* document = of(context))
    if (CFxDocumentWindow* window = document->GetFxDocumentWindow())
      window->RefreshFromDatabase();
}
