// The document's files: Save, SaveAs, Close, and Open and New through its collection.
#include "CFxAcadApplication.h"
#include "CFxAcadDocument.h"
#include "CFxSavedFormat.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadSecurityParams.h"
#include "CFxAutomationValues.h"
#include "CFxDBusServer.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "OdDb.h"
#include "OdSecurityParams.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <memory>

namespace {

// Looks texts up under the context CFxAcadDocument, so the free function and the lambdas share the
// translations of the class.
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocument", text);
}

// Pairs a SaveAsType value from a client with the file type and version set on the save target.
struct SaveAsRow {
  int type;
  int fileType;
  int version;
};

// Searched from the top, so the first row with a matching type counts. The template types map to
// the same file type as plain drawings: acR18_Template gives kDwg and vAC18, just as acR18_dwg
// does.
const SaveAsRow kSaveAsTypes[] = {
  { acR09_dxf, CFxFileData::kDxf, 11 },      { acR10_dxf, CFxFileData::kDxf, 13 },
  { acR12_dwg, CFxFileData::kDwg, OdDb::vAC12 }, { acR12_dxf, CFxFileData::kDxf, OdDb::vAC12 },
  { acR13_dwg, CFxFileData::kDwg, OdDb::vAC13 }, { acR13_dxf, CFxFileData::kDxf, OdDb::vAC13 },
  { acR14_dwg, CFxFileData::kDwg, OdDb::vAC14 }, { acR14_dxf, CFxFileData::kDxf, OdDb::vAC14 },
  { acR15_dwg, CFxFileData::kDwg, OdDb::vAC15 }, { acR15_dxf, CFxFileData::kDxf, OdDb::vAC15 },
  { acR15_Template, CFxFileData::kDwg, OdDb::vAC15 }, { acR18_dwg, CFxFileData::kDwg, OdDb::vAC18 },
  { acR18_dxf, CFxFileData::kDxf, OdDb::vAC18 }, { acR18_Template, CFxFileData::kDwg, OdDb::vAC18 },
  { ac2007_dwg, CFxFileData::kDwg, 27 },     { ac2007_dxf, CFxFileData::kDxf, 27 },
  { ac2007_Template, CFxFileData::kDwg, 27 },
  // By its name a DXF file of 2010: as a DWG in the version read it could never be written here.
  { ac2010_dxf, CFxFileData::kDxf, OdDb::vAC24 },
};

} // namespace

// Returns false for a type without a row; fileType is then kDwg and version keeps what the caller
// put there. A caller must therefore choose both itself on false, as saveAs does from the file's
// name.
bool CFxAcadDocument::SaveAsTypeToFileFormat(int saveAsType, int& fileType, int& version)
{
  for (const SaveAsRow& row : kSaveAsTypes) {
    if (row.type == saveAsType) {
      fileType = row.fileType;
      version = row.version;
      return true;
    }
  }
  fileType = CFxFileData::kDwg;
  return false;
}

// Registers the handlers for the file methods. The saveAs lambda is local to this function, so
// SaveAs and Close each capture a copy of it, which stays valid when they are called later.
void CFxAcadDocument::DefineFiles()
{
  On("Save", [this](CFxAutomationCall&) {
    CFxDatabase* db = Database();
    // No target is passed here, unlike in saveAs. The error text takes its path from the drawing's
    // own file data and leaves it blank when there is none.
    if (!db->Save(nullptr, true)) {
      const CFxFileData* data = db->GetFileData();
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("The drawing %1 was not saved; its command line tells why.")
                                    .arg(data ? data->GetPath().toQString() : QString()));
    }
    // A saved drawing has no unsaved changes: it is Saved, and closing or quitting asks nothing.
    db->setDBMOD(0);
  });

  // Saves under the name in the type; the save events frame the save.
  auto saveAs = [this](const QString& fileName, int saveAsType) {
    CFxDatabase* db = Database();
    if (fileName.isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("A file name is needed to save the drawing."));
    int fileType = CFxFileData::kDwg;
    int version = 0;
    // With acUnknown and "plan.dxf" no row matches, so the name decides: kDxf, in the version
    // CFxSavedFormat picks for this drawing. "plan.dwg" ends in the first error and any other kind
    // of name in the second. A type that has a row skips these checks of the name.
    if (!SaveAsTypeToFileFormat(saveAsType, fileType, version)) {
      // No type: the program's own format, as the user's SAVEAS writes it, by the file's name.
      const CFxFileData::FileType named = CFxFileData::FileTypeOf(CFxString(fileName));
      if (named == CFxFileData::kDwg)
        CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                  tr("%1 was not saved: this program writes DXF files only. Save the drawing under a "
                                     "name ending in \".dxf\".")
                                      .arg(fileName));
      if (named != CFxFileData::kDxf)
        CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                  tr("Drawings are saved as .dxf files, not as %1.").arg(fileName));
      fileType = CFxFileData::kDxf;
      version = CFxSavedFormat::DxfVersion(db);
    }
    // Fired after the refusals above, so a rejected name or type announces nothing. Listeners must
    // not count on an EndSave for each BeginSave, since a failed save throws before it is fired.
    m_events.Proxy().Fire_BeginSave(fileName);
    // The target is owned here and only lent to Save, so it is released on the error path as well.
    std::unique_ptr<CFxFileData> target(CFxFileData::Create(CFxString()));
    target->SetFileType(CFxFileData::FileType(fileType));
    target->SetDwgVersion(version);
    target->SetPath(CFxString(fileName));
    if (!db->Save(target.get(), true))
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("The drawing was not saved as %1; its command line tells why.").arg(fileName));
    // Cleared before EndSave, so a listener that asks in its handler already finds the drawing
    // unmodified.
    db->setDBMOD(0);
    m_events.Proxy().Fire_EndSave(fileName);
  };

  On("SaveAs", [this, saveAs](CFxAutomationCall& call) {
    CFxAutomationValues::AllowOptions(call, { "SaveAsType", "vSecurityParams" });
    CFxDatabase* db = Database();
    // Left out, the type is acUnknown, which makes saveAs go by the ending of the file name.
    const int saveAsType = CFxAutomationValues::OptionalInt(call, "SaveAsType", acUnknown);
    // The security parameters are the object's eleven properties, read before anything is
    // fired or saved; the drawing takes them (and counts as changed) before it is saved.
    const QVariant given = call.Option("vSecurityParams");
    // Without the option the drawing keeps the security parameters it has.
    if (given.isValid()) {
      const CFxAcadSecurityParams* object = nullptr;
      // Only a D-Bus object path is accepted; a path sent as a plain string is refused. Each
      // failing branch throws, so object is not null when ReadAll is called on it.
      if (given.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        if (CFxAutomationObject* found = Server() ? Server()->Find(given.value<QDBusObjectPath>().path()) : nullptr)
          object = dynamic_cast<const CFxAcadSecurityParams*>(found);
        if (!object)
          CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                    tr("vSecurityParams names no security-parameters object."));
      } else {
        CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                  tr("vSecurityParams must be the path of a security-parameters object."));
      }
      OdSecurityParams params;
      const HRESULT read = object->ReadAll(params);
      if (FAILED(read))
        CFxAutomationError::ThrowIfFailed(read, CFxAcadSecurityParams::FailureText());
      db->setSecurityParams(params, true);
    }
    saveAs(call.in.value(0).toString(), saveAsType);
  });

  // Saves if asked, then detaches this object, then closes the document. The order matters: an
  // error while saving, or a missing manager, is thrown while the object is still attached, so the
  // client can go on using it.
  On("Close", [this, saveAs](CFxAutomationCall& call) {
    CFxAutomationValues::AllowOptions(call, { "SaveChanges", "FileName" });
    CFxDocument* document = Attached();
    CFxDatabase* db = Database();
    const bool saveChanges = CFxAutomationValues::OptionalBool(call, "SaveChanges", false);
    const QString fileName = CFxAutomationValues::OptionalText(call, "FileName");
    // Both conditions are needed. An unmodified drawing, with DBMOD 0, is closed without writing a
    // file even when SaveChanges is true and FileName is given.
    if (db->GetDBMOD() != 0 && saveChanges) {
      // A failed save keeps the drawing open.
      if (!fileName.isEmpty()) {
        // The name's ending picks the format, and the save events fire as for SaveAs; the branch
        // without a name fires neither.
        saveAs(fileName, acUnknown);
      } else if (!db->Save(nullptr, true)) {
        CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                  tr("The drawing was not saved, so it stays open; its command line tells why."));
      }
    }
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    if (!manager)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("There is no document manager."));
    // Keeps the document alive until the handler returns, across both the detaching and the
    // closing.
    OdSmartPtr<CFxDocument> hold(document);
    // From here on the object stands for no document, which is why the pointer was fetched
    // beforehand and CloseDocument is given that local copy.
    SetDocument(nullptr);
    // The collection takes this object down when the manager reports the document destroyed.
    manager->CloseDocument(document);
  });

  // Works on the collection, not on this object's document: the client gets the path of another
  // object, and this one keeps its drawing.
  On("Open", [this](CFxAutomationCall& call) {
    Attached();
    CFxAutomationValues::AllowOptions(call, { "Password" });
    const QString name = call.in.value(0).toString();
    const QString password = CFxAutomationValues::OptionalText(call, "Password");
    CFxDocumentManager* manager = GetFxSystemServices() ? GetFxSystemServices()->GetDocumentManager() : nullptr;
    // A missing manager, a failed open and a document without a wrapper each give a null that is
    // carried down to the single error below.
    CFxDocument* opened = manager ? manager->OpenDocument(CFxString(name), nullptr, 0, OdString(password)) : nullptr;
    CFxAcadDocument* wrapper = opened ? m_collection->WrapperOf(opened) : nullptr;
    if (!wrapper)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing %1 could not be opened.").arg(name));
    // The view can be null, in which case the drawing is opened without a redraw.
    if (CFxDrawingView* view = opened->GetDrawingView())
      view->Redraw();
    call.out << CFxAcadApplication::PathOf(wrapper);
  });

  // Follows the same path as Open, without a redraw. The template name is passed on unchecked,
  // even when it is empty.
  On("New", [this](CFxAutomationCall& call) {
    Attached();
    const QString templateName = call.in.value(0).toString();
    CFxDocumentManager* manager = GetFxSystemServices() ? GetFxSystemServices()->GetDocumentManager() : nullptr;
    CFxDocument* made = manager ? manager->NewDocument(CFxString(templateName), 0, OdString(), CFxString()) : nullptr;
    CFxAcadDocument* wrapper = made ? m_collection->WrapperOf(made) : nullptr;
    if (!wrapper)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("No new drawing was made."));
    call.out << CFxAcadApplication::PathOf(wrapper);
  });
}
