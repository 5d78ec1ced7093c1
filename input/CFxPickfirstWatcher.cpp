/*
 * Keeps a pickfirst set in step with its drawing through two reactors. The document manager's
 * events move the watch from one drawing to another, and the database reactor passes erasures,
 * changes and hidden layers on to the set. Both go through m_db, the drawing watched now: Watch
 * swaps the registration together with it, and goodbye only forgets it.
 */
#include "CFxPickfirstWatcher.h"

#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"

#include <vector>

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "OdDbObject.h"

namespace {
CFxDocumentManager* Manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}
}  // namespace

CFxPickfirstWatcher::CFxPickfirstWatcher(CFxDocument* document, CFxSelectionSet& set) : m_document(document), m_set(set)
{
  if (CFxDocumentManager* manager = Manager())
    manager->AddReactor(this);
  if (m_document)
    Watch(m_document->GetFxDatabase());
}

CFxPickfirstWatcher::~CFxPickfirstWatcher()
{
  Watch(nullptr);
  if (CFxDocumentManager* manager = Manager())
    manager->RemoveReactor(this);
}

void CFxPickfirstWatcher::Watch(OdDbDatabase* db)
{
  // Being told of the same drawing again, as when it was already there at construction, must not
  // register the reactor twice.
  if (db == m_db)
    return;
  if (m_db)
    m_db->removeReactor(&m_reactor);
  m_db = db;
  if (m_db)
    m_db->addReactor(&m_reactor);
}

void CFxPickfirstWatcher::DatabaseAttached(CFxDocument* document)
{
  if (document == m_document)
    Watch(document->GetFxDatabase());
}

void CFxPickfirstWatcher::DatabaseDetached(CFxDocument* document)
{
  if (document != m_document)
    return;
  Watch(nullptr);
  // The entities of the drawing that goes are no longer anywhere.
  const std::vector<OdDbObjectId> ids = m_set.GetIdArray();
  // Walks a list of ids taken beforehand, since the calls take members out of the set.
  for (const OdDbObjectId& id : ids)
    m_set.OnObjectRemoved(id);
}

void CFxPickfirstWatcher::Reactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
  // An erasure that is undone arrives with erased false: the entity does not rejoin the set.
  if (erased && object && m_owner.m_set.IsMember(object->objectId()))
    m_owner.m_set.OnObjectRemoved(object->objectId());
}

void CFxPickfirstWatcher::Reactor::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  if (!object)
    return;
  if (const auto* layer = dynamic_cast<const OdDbLayerTableRecord*>(object)) {
    // A layer turned off or frozen takes its entities out of the set with their grips: nothing
    // stays selected that is not shown.
    if (m_owner.m_set.IsEmpty() || !(layer->isOff() || layer->isFrozen()))
      return;
    const OdDbObjectId layerId = object->objectId();
    // Collected first and removed afterwards, so that the set does not change while its ids are
    // walked.
    std::vector<OdDbObjectId> hidden;
    for (const OdDbObjectId& id : m_owner.m_set.GetIdArray()) {
      const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (!entity.isNull() && entity->layerId() == layerId)
        hidden.push_back(id);
    }
    for (const OdDbObjectId& id : hidden)
      m_owner.m_set.OnObjectRemoved(id);
    return;
  }
  if (m_owner.m_set.IsMember(object->objectId()))
    m_owner.m_set.OnObjectModified(object->objectId());
}

void CFxPickfirstWatcher::Reactor::goodbye(const OdDbDatabase* db)
{
  // The drawing is going away, so a later Watch must not call removeReactor on it.
  if (db == m_owner.m_db)
    m_owner.m_db = nullptr;
}
