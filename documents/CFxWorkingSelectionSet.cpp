/*
 * Keeps a document's gathered entities, their marks on the screen and an observer in step. Append
 * wraps one id in a temporary set and merges it through the base class. The object overrides
 * change the mark, call the base implementation and only then tell the observer.
 */
#include "CFxWorkingSelectionSet.h"

#include "CFxGsModel.h"
#include "CFxObjectCache.h"
#include "OdDbObject.h"

CFxWorkingSelectionSet::CFxWorkingSelectionSet(CFxDocument* document)
  : CFxSelectionSetImplPrivate(nullptr, false), m_document(document)
{
}

bool CFxWorkingSelectionSet::Append(const OdDbObjectId& id, bool)
{
  if (id.isNull() || IsMember(id))
    return true;
  // Read before the merge, which changes the answer: appending A and then B to an empty set
  // announces a selection around A only.
  const bool announce = IsEmpty();
  if (announce)
    OnSelectionStarted(0, {}, nullptr);
  CFxTemporarySet entities;
  entities.AddEntity(id, {});
  MergeImpl(entities);
  if (announce)
    OnSelectionEnded();
  InvalidateIdArray();
  return true;
}

void CFxWorkingSelectionSet::OnSelectionStarted(int, const std::vector<OdGePoint3d>&, CFxView*)
{
  Tell(kSelectionStarted, OdDbObjectId());
}

void CFxWorkingSelectionSet::OnSelectionEnded()
{
  Tell(kSelectionEnded, OdDbObjectId());
}

void CFxWorkingSelectionSet::Mark(const OdDbObjectId& id, bool in)
{
  // The second argument opens erased entities as well, so their mark can still be cleared.
  const OdDbObjectPtr entity = id.openObject(OdDb::kForRead, true);
  if (entity.isNull())
    return;
  CFxGsModel::get()->RedrawEntity(entity.get(), in ? CFxGsModel::kWorkingSet : 0, in ? 0 : CFxGsModel::kWorkingSet, -1);
  CFxObjectCache* cache = CFxObjectCache::Get(entity.get());
  if (!cache)
    return;
  auto* item = static_cast<CFxGsModelCache*>(cache->GetCacheItem(CFxGsModelCache::Type()));
  // The cache item is made on first use.
  if (!item)
    item = static_cast<CFxGsModelCache*>(cache->AddCacheItem(CFxGsModelCache::Create()));
  item->SetInWorkingSet(in);
}

void CFxWorkingSelectionSet::OnObjectAppended(const OdDbObjectId& id)
{
  Mark(id, true);
  CFxSelectionSetImplPrivate::OnObjectAppended(id);
  Tell(kEntered, id);
}

void CFxWorkingSelectionSet::OnObjectRemoved(OdDbObjectId id)
{
  // An id outside the set causes no redraw and no announcement.
  if (!IsMember(id))
    return;
  Mark(id, false);
  CFxSelectionSetImplPrivate::OnObjectRemoved(id);
  Tell(kLeft, id);
}

void CFxWorkingSelectionSet::Tell(Event event, const OdDbObjectId& id) const
{
  if (m_observer)
    m_observer(event, id);
}
