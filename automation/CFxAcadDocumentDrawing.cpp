// The document's members that work on the drawing's own records: the current UCS, the current
// viewports and the sheet's model-space switch, purging, auditing, shape files and the undo
// marks. Drawing objects travel as their handles.
#include "CFxAcadDocument.h"

#include "CFxAuditInfoToFile.h"
#include "CFxDatabase.h"
#include "CFxString.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabaseEdits.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocument", text);
}

// The object opened as a T (null when it is none); it stays open while the pointer lives.
template <class T>
OdSmartPtr<T> as(const OdDbObjectPtr& object)
{
  return OdSmartPtr<T>(object.isNull() ? nullptr : dynamic_cast<T*>(object.get()));
}

// The viewports of a sheet, in the order of its block; the first numbered 1 (else the first)
// is the sheet's own, the one through which the sheet itself is worked on.
struct SheetViewports
{
  OdDbObjectId overall;
  std::vector<OdDbObjectId> others;
};

SheetViewports viewportsOf(const OdDbLayout& layout)
{
  SheetViewports found;
  OdSmartPtr<OdDbBlockTableRecord> block = as<OdDbBlockTableRecord>(layout.getBlockTableRecordId().openObject());
  if (!block)
    return found;
  std::vector<OdDbObjectId> all;
  for (const OdDbObjectId& id : block->entityIds()) {
    OdSmartPtr<OdDbViewport> viewport = id.isErased() ? nullptr : as<OdDbViewport>(id.openObject());
    if (!viewport)
      continue;
    all.push_back(id);
    if (found.overall.isNull() && viewport->number() == 1)
      found.overall = id;
  }
  if (found.overall.isNull() && !all.empty())
    found.overall = all.front();
  for (const OdDbObjectId& id : all)
    if (id != found.overall)
      found.others.push_back(id);
  return found;
}

bool isModelLayout(CFxDatabase* db, const OdDbLayout& layout)
{
  return layout.getBlockTableRecordId() == db->getModelSpaceId();
}

} // namespace

OdSmartPtr<OdDbLayout> CFxAcadDocument::OpenCurrentLayout(CFxDatabase* db, OdDb::OpenMode mode)
{
  const OdDbObjectId space = db->getTILEMODE() ? db->getModelSpaceId() : db->getPaperSpaceId();
  OdSmartPtr<OdDbBlockTableRecord> block = as<OdDbBlockTableRecord>(space.openObject());
  OdDbObjectPtr layout = block ? block->getLayoutId().openObject(mode) : OdDbObjectPtr();
  if (!as<OdDbLayout>(layout))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing's current space has no layout."));
  return OdSmartPtr<OdDbLayout>(static_cast<OdDbLayout*>(layout.get()));
}

OdDbObjectId CFxAcadDocument::ActiveViewportId(CFxDatabase* db)
{
  OdSmartPtr<OdDbLayout> layout = OpenCurrentLayout(db, OdDb::kForRead);
  const OdDbObjectId id = layout->activeViewportId();
  // Model space's layout names its viewport once one was made current; until then it is the
  // viewport table's current record.
  if (isModelLayout(db, *layout) && (id.isNull() || id.isErased()))
    return db->getActiveViewportId();
  return id.isErased() ? OdDbObjectId() : id;
}

void CFxAcadDocument::DefineDrawing()
{
  // ---- The current UCS of model space ----------------------------------------------------
  Property(
      "ActiveUCS",
      [this] {
        CFxDatabase* db = Database();
        const OdString name = db->getUCSNAME();
        OdSmartPtr<OdDbSymbolTable> table = as<OdDbSymbolTable>(db->getUCSTableId().openObject());
        // The world or an unnamed UCS: no record, no object ("/").
        return ObjectPath(table && !name.isEmpty() ? table->getAt(name) : OdDbObjectId());
      },
      [this](const QVariant& v) {
        CFxDatabase* db = Database();
        const OdDbObjectId id = IdOfHandle(db, v, "ActiveUCS");
        if (!as<OdDbUCSTableRecord>(id.openObject()))
          CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                    tr("%1 is not a UCS of this drawing.").arg(v.toString()));
        odDbSetCurrentUCS(db, id);
      });

  // ---- Viewports -------------------------------------------------------------------------
  Property(
      "ActiveViewport",
      [this] {
        const OdDbObjectId id = ActiveViewportId(Database());
        return ObjectPath(as<OdDbViewportTableRecord>(id.openObject()) ? id : OdDbObjectId());
      },
      [this](const QVariant& v) {
        CFxDatabase* db = Database();
        const OdDbObjectId id = IdOfHandle(db, v, "ActiveViewport");
        OdSmartPtr<OdDbLayout> layout = OpenCurrentLayout(db, OdDb::kForRead);
        if (!isModelLayout(db, *layout)) {
          // On a sheet the sheet's current viewport is set: one of its own viewports.
          OdSmartPtr<OdDbViewport> viewport = as<OdDbViewport>(id.openObject());
          if (!viewport || viewport->ownerId() != layout->getBlockTableRecordId())
            CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                      tr("%1 is not a viewport of the current sheet.").arg(v.toString()));
          layout->upgradeOpen();
          layout->setActiveViewportId(id);
          return;
        }
        OdSmartPtr<OdDbViewportTable> table = as<OdDbViewportTable>(db->getViewportTableId().openObject(OdDb::kForWrite));
        if (!table || !table->has(id))
          CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                    tr("%1 is not a viewport of model space.").arg(v.toString()));
        table->SetActiveViewport(id);
      });
  Property(
      "ActivePViewport",
      [this] {
        const OdDbObjectId id = ActiveViewportId(Database());
        return ObjectPath(as<OdDbViewport>(id.openObject()) ? id : OdDbObjectId());
      },
      [this](const QVariant& v) {
        CFxDatabase* db = Database();
        const OdDbObjectId id = IdOfHandle(db, v, "ActivePViewport");
        OdSmartPtr<OdDbLayout> layout = OpenCurrentLayout(db, OdDb::kForWrite);
        OdSmartPtr<OdDbViewport> viewport = as<OdDbViewport>(id.openObject());
        if (!viewport || viewport->ownerId() != layout->getBlockTableRecordId())
          CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                    tr("%1 is not a viewport of the current sheet.").arg(v.toString()));
        layout->setActiveViewportId(id);
      });
  // Whether a viewport of the sheet is worked in rather than the sheet itself.
  Property(
      "MSpace",
      [this] {
        CFxDatabase* db = Database();
        OdSmartPtr<OdDbLayout> layout = OpenCurrentLayout(db, OdDb::kForRead);
        if (isModelLayout(db, *layout))
          return QVariant(true);
        const OdDbObjectId active = layout->activeViewportId();
        return QVariant(!active.isNull() && !active.isErased() && active != viewportsOf(*layout).overall);
      },
      [this](const QVariant& v) {
        CFxDatabase* db = Database();
        OdSmartPtr<OdDbLayout> layout = OpenCurrentLayout(db, OdDb::kForWrite);
        const bool model = v.toBool();
        if (isModelLayout(db, *layout)) {
          if (!model)
            CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                      tr("Model space has no sheet to work on; make a layout current first."));
          return;
        }
        const SheetViewports viewports = viewportsOf(*layout);
        const OdDbObjectId active = layout->activeViewportId();
        const bool inViewport = !active.isNull() && !active.isErased() && active != viewports.overall;
        if (model == inViewport)
          return;
        if (!model) {
          // Back to the sheet itself: its own viewport, never another one of its viewports.
          layout->setActiveViewportId(viewports.overall);
          return;
        }
        if (viewports.others.empty())
          CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The sheet has no viewport to work in."));
        layout->setActiveViewportId(viewports.others.front());
      });

  // ---- Purging, auditing, shape files ------------------------------------------------------
  On("PurgeAll", [this](CFxAutomationCall&) {
    CFxDatabase* db = Database();
    OdDbObjectIdArray ids;
    for (const OdDbObjectId& tableId : { db->getLayerTableId(), db->getLinetypeTableId(), db->getTextStyleTableId(),
                                         db->getDimStyleTableId(), db->getBlockTableId() }) {
      OdSmartPtr<OdDbSymbolTable> table = as<OdDbSymbolTable>(tableId.openObject());
      for (const OdDbObjectId& id : table ? table->recordIds() : std::vector<OdDbObjectId>())
        if (!id.isErased())
          ids.append(id);
    }
    db->purge(ids);
    if (ids.isEmpty())
      return;
    // One step of the drawing's undo.
    db->BeginUndoGroup(CFxString("PURGE"));
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
      if (!record.isNull())
        record->erase(true);
    }
  });
  On("AuditInfo", [this](CFxAutomationCall& call) {
    CFxDatabase* db = Database();
    // The report goes to the command line.
    CFxAuditInfoToFile audit;
    audit.setFixErrors(call.in.value(0).toBool());
    audit.setPrintDest(OdAuditInfo::kBoth);
    db->auditDatabase(&audit);
  });
  On("LoadShapeFile", [this](CFxAutomationCall& call) {
    CFxDatabase* db = Database();
    const QString name = call.in.value(0).toString();
    if (name.trimmed().isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("The name of the shape file is empty."));
    // A full file name is taken as it is; a name alone is looked up in the support folders. A
    // path relative to nothing the client knows (the program's working folder) is refused.
    QString path;
    if (QFileInfo(name).isAbsolute())
      path = name;
    else if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 is neither a full file name nor a name alone to look up in the support "
                                   "folders.").arg(name));
    else if (OdDbHostAppServices* services = db->appServices())
      path = services->findFile(OdString(name), db).qstr();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                QFileInfo(name).isAbsolute() ? tr("The shape file %1 does not exist.").arg(name)
                                                             : tr("The shape file %1 was not found in the support folders.").arg(name));
    if (!file.isFile() || !file.isReadable() || file.suffix().compare(QLatin1String("shx"), Qt::CaseInsensitive) != 0)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 is not a readable shape file (a file ending in .shx).").arg(path));
    const QString cleaned = QDir::cleanPath(file.absoluteFilePath());
    const OdString found(cleaned);
    OdSmartPtr<OdDbSymbolTable> styles = as<OdDbSymbolTable>(db->getTextStyleTableId().openObject(OdDb::kForWrite));
    if (!styles)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing has no text style table."));
    // One record per shape file, named after it and holding the path found; loading it again
    // changes nothing.
    for (const OdDbObjectId& id : styles->recordIds()) {
      OdSmartPtr<OdDbTextStyleTableRecord> style = id.isErased() ? nullptr : as<OdDbTextStyleTableRecord>(id.openObject());
      if (style && style->isShapeFile() && QFileInfo(style->fileName().qstr()) == QFileInfo(cleaned))
        return;
    }
    QString recordName = QFileInfo(cleaned).completeBaseName();
    for (int n = 2; styles->has(OdString(recordName)); ++n)
      recordName = QStringLiteral("%1_%2").arg(QFileInfo(cleaned).completeBaseName()).arg(n);
    OdSmartPtr<OdDbTextStyleTableRecord> style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString(recordName));
    style->setIsShapeFile(true);
    style->setFileName(found);
    styles->add(style.get());
  });

  // ---- Undo marks: the changes between them are undone at once -----------------------------
  On("StartUndoMark", [this](CFxAutomationCall&) {
    CFxDatabase* db = Database();
    db->startUndoRecord();
    db->blockUndoRecording(true);
  });
  On("EndUndoMark", [this](CFxAutomationCall&) { Database()->blockUndoRecording(false); });
}
