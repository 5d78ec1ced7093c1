#include "CKVTDatabaseReactor.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"

namespace {

// The open document whose drawing holds the object.
CFxDocument* DocumentOf(const OdDbObjectId& id)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager || id.isNull())
    return nullptr;
  OdDbDatabase* database = id.database();
  CFxDocumentIteratorPtr it = manager->NewIterator();
  for (int guard = 0; !it.isNull() && !it->Done() && guard < 100000; it->Next(), ++guard)
    if (CFxDocument* document = it->GetDocument(); document && static_cast<OdDbDatabase*>(document->GetFxDatabase()) == database)
      return document;
  return nullptr;
}

} // namespace

int CKVTDatabaseReactor::Fire(int code, const OdDbObjectId& id)
{
  // Events reported from inside a hook keep the outer event for it once they are done.
  const int outerCode = m_eventCode;
  const OdDbObjectId outerObject = m_eventObject;
  m_eventCode = code;
  m_eventObject = id;
  const int result = CallHooks(id);
  m_eventCode = outerCode;
  m_eventObject = outerObject;
  return result;
}

int CKVTDatabaseReactor::GetEventObjectId(int selector, OdDbObjectId& id) const
{
  if (selector != 0)
    return -5001;
  id = m_eventObject;
  return 5100;
}

kvt_resbufW* CKVTDatabaseReactor::GetEntityData(const OdDbObjectId& id, bool) const
{
  DocumentOf(id);
  return nullptr;
}

int CKVTDatabaseReactor::ModifyEntity(const kvt_resbufW*) const
{
  return DocumentOf(m_eventObject) ? -5001 : 0;
}
