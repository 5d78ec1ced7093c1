#include "CKVTDatabaseReactor.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxEntityMaker.h"
#include "KVTChains.h"
#include "OdError.h"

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
  // A hook that changes the entity it hears about is told of that change again: the chain of
  // events stops at a fixed depth rather than recurse without end.
  if (m_depth >= kMaxDepth)
    return -5001;
  struct Depth
  {
    int& depth;
    ~Depth() { --depth; }
  } depth{++m_depth};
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

// The interface object of the open document that holds an object, else own when its drawing
// holds it; null when none does.
static CFxAPIImpl* InterfaceOf(const OdDbObjectId& id, CFxAPIImpl* own)
{
  if (CFxDocument* document = DocumentOf(id))
    if (auto* api = dynamic_cast<CFxAPIImpl*>(document->GetKVTWrapper()))
      return api;
  if (own && !id.isNull() && static_cast<OdDbDatabase*>(own->GetFxDatabaseOrNull()) == id.database())
    return own;
  return nullptr;
}

kvt_resbufW* CKVTDatabaseReactor::GetEntityData(const OdDbObjectId& id, bool openErased, CFxAPIImpl* own) const
{
  CFxAPIImpl* api = InterfaceOf(id, own);
  return api ? api->EntityDataW(id, openErased) : nullptr;
}

int CKVTDatabaseReactor::ModifyEntity(const kvt_resbufW* chain, CFxAPIImpl* own) const
{
  if (m_eventObject.isNull())
    return -5001;
  CFxAPIImpl* api = InterfaceOf(m_eventObject, own);
  if (!api)
    return 0;
  return api->ModifyEntityW(chain);
}
