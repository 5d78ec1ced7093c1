#include "CommandDocument.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"

CFxDocument* CommandDocument::of(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  return context && manager ? manager->FindDocumentByCommandContext(context) : nullptr;
}
