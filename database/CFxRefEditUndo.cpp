#include "CFxRefEditUndo.h"

#include "CFxDatabaseHistory.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxSystemServices.h"
#include "CFxWorkingSetHolder.h"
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

// What a reopened or closed edit shows in the document of the drawing: the working set of the
// edit (the rest of the drawing faded) and the edit's background, or neither. A drawing
// without a document (or a document without a view) has nothing to show.
void showEdit(CFxDatabaseImpl* db, const std::vector<OdDbObjectId>& objects, bool open)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = documents ? documents->FindDocument(db) : nullptr;
  auto* holder = dynamic_cast<CFxWorkingSetHolder*>(document);
  CFxSelectionSetImplPrivate* workingSet = holder ? holder->GetWorkingSet() : nullptr;
  if (workingSet) {
    workingSet->RemoveAll();
    if (open)
      for (const OdDbObjectId& id : objects)
        if (!id.isNull() && !id.isErased())
          workingSet->Append(id, false);
  } else if (CFxGsModel* model = CFxGsModel::get()) {
    // Without a document's working set the objects are marked for the views directly.
    for (const OdDbObjectId& id : objects) {
      OdDbObjectPtr object = id.isNull() || id.isErased() ? OdDbObjectPtr() : id.openObject();
      if (!object.isNull())
        model->RedrawEntity(object.get(), open ? CFxGsModel::kWorkingSet : 0, open ? 0 : CFxGsModel::kWorkingSet, -1);
    }
  }
  CFxDisplayDeviceImpl* device = document ? document->GetFxDisplayDevice() : nullptr;
  if (!device)
    return;
  QColor background;
  if (open) {
    CFxProfileManager* profiles = services->GetProfileManager();
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    const int bgr = preferences ? preferences->GetDisplay()->GetRefeditBackgrndColor() : 5987163;
    background = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  }
  // Closed, the view has its usual background of model space or the sheet again.
  device->SetBackground(background);
}

// The edited block is drawn again as the edit opens or closes (its entities' marks come with
// the working set).
void redrawBlock(const OdDbObjectId& block)
{
  CFxGsModel* model = CFxGsModel::get();
  OdDbObjectPtr object = !model || block.isNull() || block.isErased() ? OdDbObjectPtr() : block.openObject();
  if (!object.isNull())
    model->RedrawEntity(object.get(), 0, 0, -1);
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
  CFxRefEditSettings* settings = topOf(direction && !keepSettings ? aside : edits);
  findXrefBlockAgain(settings, name);
  const OdDbObjectId block = settings ? settings->GetBlockId() : OdDbObjectId();

  const bool opens = direction != keepSettings;
  if (opens) {
    // The edit opens again: its record comes back from where undo put it.
    if (!keepSettings)
      moveTop(aside, edits);
    setEditName(db, name);
  } else {
    // The edit closes: its record goes aside until it is redone.
    setEditName(db, OdString());
    if (!keepSettings)
      moveTop(edits, aside);
  }
  showEdit(db, objects, opens);
  redrawBlock(block);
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
