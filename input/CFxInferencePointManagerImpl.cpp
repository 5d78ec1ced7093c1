/*
 * Keeps, for each registered drawing, the ids of the point entities that were added through it,
 * and offers those points as node snaps to the input point manager. Each operation first looks the
 * drawing up with FindDatabase and does nothing when it is not registered, so registration has to
 * come first. Adding appends a point entity to the active layout's block and remembers its id;
 * offering, showing, hiding and removing then walk that list through ForEachPoint. The entities
 * live in the drawing while the list lives in this object, so the two must change together.
 */
#include "CFxInferencePointManagerImpl.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSystemServices.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbPoint.h"
#include "OdDbRegAppTable.h"
#include "OdDbRegAppTableRecord.h"
#include "OdError.h"
#include "OdResBuf.h"

void CFxInferencePointManagerImpl::RegisterDatabase(OdDbDatabase* database)
{
  if (database)
    m_points.try_emplace(database);
}

void CFxInferencePointManagerImpl::UnregisterDatabase(OdDbDatabase* database)
{
  // Forgets the ids alone; the point entities stay in the drawing.
  m_points.erase(database);
}

// The pointer handed back leads into the map itself, so callers change the stored list through it.
// Registering other drawings leaves it valid, but unregistering this one ends it. On false, ids is
// left as it was.
bool CFxInferencePointManagerImpl::FindDatabase(OdDbDatabase* database, std::vector<OdDbObjectId>*& ids)
{
  const auto it = m_points.find(database);
  if (it == m_points.end())
    return false;
  ids = &it->second;
  return true;
}

void CFxInferencePointManagerImpl::AddInferencePoint(OdDbDatabase* database, const OdGePoint3d& position)
{
  std::vector<OdDbObjectId>* ids = nullptr;
  if (!FindDatabase(database, ids))
    return;
  // The layer of its own: thawed, on and locked, also when it was there already.
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(database->getLayerTableId().openObject(OdDb::kForWrite));
  if (layers.isNull())
    throw OdError(eNotThatKindOfClass);
  OdDbObjectId layerId = layers->getAt(FX_POINTS_LAYER);
  OdDbLayerTableRecordPtr layer;
  if (layerId.isNull()) {
    layer = OdDbLayerTableRecord::createObject();
    layer->setName(FX_POINTS_LAYER);
    layerId = layers->add(layer);
  } else {
    layer = OdDbLayerTableRecord::cast(layerId.openObject(OdDb::kForWrite));
    if (layer.isNull())
      throw OdError(eNotThatKindOfClass);
  }
  layer->setIsFrozen(false);
  layer->setIsLocked(true);
  layer->setIsOff(false);
  // The application of their extended data.
  OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(database->getRegAppTableId().openObject(OdDb::kForWrite));
  if (apps.isNull())
    throw OdError(eNotThatKindOfClass);
  // The application must be in the table before extended data can carry its name.
  if (apps->getAt(FX_POINTS_XDATA_APP).isNull()) {
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(FX_POINTS_XDATA_APP);
    apps->add(app);
  }
  OdDbPointPtr point = OdDbPoint::createObject();
  // The defaults include the drawing's current layer, so they are set before the points' own
  // layer, which they would otherwise replace.
  point->setDatabaseDefaults(database);
  point->setLayer(layerId);
  point->setPosition(position);
  // The application's name alone would be dropped as empty data: one integer goes with it.
  OdResBufPtr xdata = OdResBuf::newRb(OdResBuf::kDxfRegAppName, FX_POINTS_XDATA_APP);
  xdata->setNext(OdResBuf::newRb(1070, OdInt16(1)));
  point->setXData(xdata.get());
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject(OdDb::kForWrite));
  if (space.isNull())
    throw OdError(eNotThatKindOfClass);
  // The id enters the list last, so an exception on the way leaves the list without an entry for a
  // point that was not added.
  ids->push_back(space->appendOdDbEntity(point));
}

bool CFxInferencePointManagerImpl::Offer(const OdGePoint3d& position, CFxView* view, CFxHitTestInfoImpl* hit)
{
  if (!view)
    return false;
  // Without a manager there is nobody to offer to, yet the answer is true so that a walk over the
  // points goes on; a null view answers false and ends it.
  CFxInputPointManagerImpl* manager = hit ? hit->GetFxInputPointManager() : nullptr;
  if (!manager)
    return true;
  CFxOsnapFinder::Snap node;
  node.mode = CFxOsnapFinder::kNode;
  node.point = position;
  manager->AddOtrackBasePoint(node, false);
  return true;
}

namespace {

// Each point of a drawing's list, opened as asked, until the step answers false; anything but a
// point in the list is a damaged record.
template <typename Step>
void ForEachPoint(const std::vector<OdDbObjectId>& ids, OdDb::OpenMode mode, Step step)
{
  for (const OdDbObjectId& id : ids) {
    OdDbPointPtr point = OdDbPoint::cast(id.openObject(mode));
    if (point.isNull())
      throw OdError(eNotThatKindOfClass);
    // Points handled before a stop or an exception keep the changes the step made to them.
    if (!step(point.get()))
      return;
  }
}

}  // namespace

void CFxInferencePointManagerImpl::OfferInferencePoints(OdDbDatabase* database, CFxView* view, CFxHitTestInfoImpl* hit)
{
  std::vector<OdDbObjectId>* ids = nullptr;
  if (!FindDatabase(database, ids))
    return;
  ForEachPoint(*ids, OdDb::kForRead, [&](OdDbPoint* point) {
    // A hidden point is passed over and the walk continues; a false from Offer ends it.
    return point->visibility() == OdDb::kInvisible || !hit || Offer(point->position(), view, hit);
  });
}

void CFxInferencePointManagerImpl::ShowInferencePoints(OdDbDatabase* database, CFxView* view)
{
  std::vector<OdDbObjectId>* ids = nullptr;
  if (!FindDatabase(database, ids))
    return;
  // The hit-test information is reached through the drawing's document. If any link of that chain
  // is absent, hit stays null and the points are still made visible, just not offered.
  CFxHitTestInfoImpl* hit = nullptr;
  if (CFxSystemServices* services = GetFxSystemServices())
    if (CFxDocumentManager* documents = services->GetDocumentManager())
      if (CFxDocument* document = documents->FindDocumentByDatabase(database))
        if (auto* manager = dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()))
          hit = &manager->GetHitTestInfoImpl();
  ForEachPoint(*ids, OdDb::kForWrite, [&](OdDbPoint* point) {
    point->setVisibility(OdDb::kVisible);
    return !hit || Offer(point->position(), view, hit);
  });
}

void CFxInferencePointManagerImpl::HideInferencePoints(OdDbDatabase* database)
{
  std::vector<OdDbObjectId>* ids = nullptr;
  if (!FindDatabase(database, ids))
    return;
  // The ids stay in the list, so ShowInferencePoints can bring the same points back.
  ForEachPoint(*ids, OdDb::kForWrite, [](OdDbPoint* point) {
    point->setVisibility(OdDb::kInvisible);
    return true;
  });
}

void CFxInferencePointManagerImpl::RemoveInferencePoints(OdDbDatabase* database)
{
  std::vector<OdDbObjectId>* ids = nullptr;
  if (!FindDatabase(database, ids))
    return;
  ForEachPoint(*ids, OdDb::kForWrite, [](OdDbPoint* point) {
    point->erase();
    return true;
  });
  // Erased ids must not be opened by a later walk. The drawing itself stays registered, now with
  // an empty list, and can take new points.
  ids->clear();
  // The dictionary of the points, with everything in it.
  OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
  if (named.isNull())
    throw OdError(eNotThatKindOfClass);
  const OdDbObjectId dictionaryId = named->getAt(FX_INFERENCE_POINTS);
  if (dictionaryId.isNull())
    return;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
  if (dictionary.isNull())
    throw OdError(eNotThatKindOfClass);
  // Names are gathered first and removed after the loop, so the dictionary does not lose entries
  // while its iterator is still moving over them.
  std::vector<OdString> names;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    if (OdDbObjectPtr entry = it->getObject(OdDb::kForWrite); !entry.isNull())
      entry->erase();
    names.push_back(it->name());
  }
  for (const OdString& name : names)
    dictionary->remove(name);
  dictionary->erase();
  // Opened for writing only now, when there is an entry to take out; the lookup above needed no
  // more than reading.
  OdDbDictionaryPtr namedForWrite = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
  namedForWrite->remove(FX_INFERENCE_POINTS);
}
