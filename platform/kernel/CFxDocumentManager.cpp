/*
 * Both lookups go from the service object to its document manager anew at each call, keeping no
 * pointer, and answer null as soon as a link is missing.
 */
#include "CFxDocumentManager.h"

#include "CFxSystemServices.h"

CFxDocument* ACTIVE_DOCUMENT()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents ? documents->GetActiveDocument() : nullptr;
}

CFxDocument* DOCUMENT_OF_DATABASE(const OdDbDatabase* database)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents && database ? documents->FindDocumentByDatabase(database) : nullptr;
}
