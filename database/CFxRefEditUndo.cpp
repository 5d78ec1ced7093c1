#include "CFxRefEditUndo.h"

#include "CFxDatabaseHistory.h"
#include "CFxDatabaseImpl.h"
#include "CFxGsModel.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxRefEditHistory.h"
#include "CFxRefEditSettings.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDwgFiler.h"
#include "OdError.h"
#include "SysVarCatalogue.h"

#include "CFxActiveDatabaseProvider.h"

namespace {

// [class][identifier] of a record, when the drawing takes undo records now; the filer or null.
OdDbDwgFiler* beginRecord(CFxDatabaseImpl* db, short undoId)
{
  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  if (filer) {
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(undoId);
  }
  return filer;
}

void writeObjects(OdDbDwgFiler* filer, const std::vector<OdDbObjectId>& objects)
{
  filer->wrInt32(OdInt32(objects.size()));
  for (const OdDbObjectId& id : objects)
    filer->wrSoftPointerId(id);
}

std::vector<OdDbObjectId> readObjects(CFxDatabaseImpl* db, OdDbDwgFiler* filer)
{
  const OdInt32 count = filer->rdInt32();
  if (count < 0)
    throw OdError(eInvalidInput);
  // Nothing is reserved by the count: a record shorter than it says ends at its end.
  std::vector<OdDbObjectId> ids;
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbHandle handle = filer->rdDbHandle();
    ids.push_back(handle.isNull() ? OdDbObjectId() : db->getOdDbObjectId(handle));
  }
  return ids;
}

CFxHistoryStack* stackOf(CFxDatabaseImpl* db, const char16_t* name)
{
  CFxDatabaseHistory* history = db->GetHistory();
  return history ? history->GetHistoryStack(CFxString(name)) : nullptr;
}

CFxRefEditSettings* topOf(CFxHistoryStack* stack)
{
  return stack ? dynamic_cast<CFxRefEditSettings*>(stack->Top()) : nullptr;
}

// The record on top of one stack moves onto the other.
void moveTop(CFxHistoryStack* from, CFxHistoryStack* to)
{
  if (!from || !to || !from->Top())
    return;
  to->Push(*from->Top());
  from->Pop();
}

// REFEDITNAME of the drawing: through the variable's setter while the drawing is the active one
// (its reactors hear of it), else on the drawing's own "REFEDIT" stack.
void setEditName(CFxDatabaseImpl* db, const OdString& name)
{
  CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::instance();
  if (host && GetFxActiveDatabase() == db) {
    host->setREFEDITNAME(name);
    return;
  }
  if (CFxRefEditHistory* edits = CFxRefEditHistory::Of(db))
    edits->SetName(name);
}

// The objects are shown as the working set of the edit (the rest of the drawing faded), or no
// longer.
void markWorkingSet(const std::vector<OdDbObjectId>& objects, bool in)
{
  CFxGsModel* model = CFxGsModel::get();
  if (!model)
    return;
  for (const OdDbObjectId& id : objects) {
    OdDbObjectPtr object = id.isNull() || id.isErased() ? OdDbObjectPtr() : id.openObject();
    if (!object.isNull())
      model->RedrawEntity(object.get(), in ? CFxGsModel::kWorkingSet : 0, in ? 0 : CFxGsModel::kWorkingSet, -1);
  }
}

// The block edited in an external drawing is found again by its name in that drawing, which may
// have been loaded again since the record was written.
void findXrefBlockAgain(CFxRefEditSettings* settings, const OdString& name)
{
  if (!settings || !settings->IsXref() || settings->GetBlockId() == settings->GetXrefBlockId())
    return;
  OdDbBlockTableRecordPtr reference = OdDbBlockTableRecord::cast(settings->GetXrefBlockId().openObject());
  OdDbDatabase* xref = reference.isNull() ? nullptr : reference->xrefDatabase();
  if (!xref)
    return;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(xref->getBlockTableId().openObject());
  const OdDbObjectId block = blocks.isNull() ? OdDbObjectId() : blocks->getAt(name);
  if (!block.isNull())
    settings->SetBlockId(block);
}

} // namespace

void CFxRefEditUndo::RecordState(CFxDatabaseImpl* db, bool direction, bool keepSettings, const OdString& name,
                                 const std::vector<OdDbObjectId>& objects)
{
  if (OdDbDwgFiler* filer = beginRecord(db, VxUndoId::kRefEditState)) {
    filer->wrBool(direction);
    filer->wrBool(keepSettings);
    filer->wrString(name);
    writeObjects(filer, objects);
  }
}

void CFxRefEditUndo::RecordWorkingSet(CFxDatabaseImpl* db, bool removed, const std::vector<OdDbObjectId>& objects)
{
  if (OdDbDwgFiler* filer = beginRecord(db, VxUndoId::kRefEditWorkingSet)) {
    filer->wrBool(removed);
    writeObjects(filer, objects);
  }
}

void CFxRefEditUndo::RecordBaseTranslation(CFxDatabaseImpl* db, const OdGeVector3d& translation)
{
  if (OdDbDwgFiler* filer = beginRecord(db, VxUndoId::kRefEditBaseTranslation))
    filer->wrVector3d(translation);
}

void CFxRefEditUndo::ReplayState(CFxDatabaseImpl* db, OdDbDwgFiler* filer)
{
  const bool direction = filer->rdBool();
  const bool keepSettings = filer->rdBool();
  const OdString name = filer->rdString();
  const std::vector<OdDbObjectId> objects = readObjects(db, filer);

  CFxHistoryStack* edits = stackOf(db, u"REFEDIT");
  CFxHistoryStack* aside = stackOf(db, u"REFEDITUNDO");
  findXrefBlockAgain(topOf(direction && !keepSettings ? aside : edits), name);

  if (direction != keepSettings) {
    // The edit opens again: its record comes back from where undo put it.
    if (!keepSettings)
      moveTop(aside, edits);
    setEditName(db, name);
    markWorkingSet(objects, true);
  } else {
    // The edit closes: its record goes aside until it is redone.
    setEditName(db, OdString());
    if (!keepSettings)
      moveTop(edits, aside);
    markWorkingSet(objects, false);
  }
  RecordState(db, !direction, keepSettings, name, objects);
}

void CFxRefEditUndo::ReplayWorkingSet(CFxDatabaseImpl* db, OdDbDwgFiler* filer)
{
  const bool removed = filer->rdBool();
  const std::vector<OdDbObjectId> objects = readObjects(db, filer);
  if (CFxRefEditSettings* settings = topOf(stackOf(db, u"REFEDIT"))) {
    for (const OdDbObjectId& id : objects) {
      if (removed) {
        settings->RemoveObject(id);
        continue;
      }
      OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject();
      if (!object.isNull())
        settings->AppendObject(object.get(), false);
    }
  }
  RecordWorkingSet(db, !removed, objects);
}

void CFxRefEditUndo::ReplayBaseTranslation(CFxDatabaseImpl* db, OdDbDwgFiler* filer)
{
  const OdGeVector3d translation = filer->rdVector3d();
  CFxRefEditSettings* settings = topOf(stackOf(db, u"REFEDIT"));
  // Without an edit's record the translation only passes through, so that undo and redo stay
  // paired.
  const OdGeVector3d replaced = settings ? settings->GetBaseTranslation() : translation;
  if (settings)
    settings->SetBaseTranslation(translation);
  RecordBaseTranslation(db, replaced);
}
