// CFxAPIImpl: drawing files and documents: new and open (in a document of their own or in
// place of the active document's drawing), save, save by type, close, the list of open
// documents and the active one. Everything goes through the document manager and the
// drawing's own save, which replaces a file only with a whole new one.
//
// These calls work on the active document, not on this object's own. A close is posted to the
// main window and happens after the call has returned, so that an add-on may close the
// document whose interface object it is calling.
#include "CFxAPIImpl.h"
#include "CFxHostAppServices.h"

#include "CFxCustomEvent.h"
#include "CFxCustomEventType.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentRequest.h"
#include "CFxFileData.h"
#include "CFxMainFrame.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdError.h"
#include "OdRxSystemServices.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace {

using KVTText::Wide;

// The version values a save by type gives its file descriptor: the drawing engine's current
// DWG version and the current FLX version.
constexpr int kSaveDwgVersion = 29;
constexpr int kSaveFlxVersion = 14;
// The folder kind of the save dialog (where a drawing never saved goes).
constexpr int kSaveDialogFolder = 6;
// The engine's read-access flag of accessFile.
constexpr int kReadAccess = int(0x80000000u);

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAPIImpl", text);
}

CFxDocumentManager* Manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

CFxDatabase* DrawingOf(CFxDocument* document)
{
  return document ? document->GetFxDatabase() : nullptr;
}

// A support file by name (the path as the user gave it when it names a file); empty when
// nothing is found.
QString FindFile(const QString& name, OdDbDatabase* drawing)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (name.isEmpty() || !services)
    return QString();
  return services->FindSupportFile(CFxString(name), false, drawing, 0).toQString();
}

// An application or drawing variable's value; null when there is none.
OdResBufPtr Variable(OdDbDatabase* drawing, const char16_t* name)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
    if (info.isNull() || !info->getFunc())
      return OdResBufPtr();
    return info->getFunc()(drawing);
  } catch (const OdError&) {
    return OdResBufPtr();
  }
}

// A drawing that is about to be replaced in its document: refused while it has unsaved changes,
// which the replacement would throw away without a word.
bool MayReplace(CFxDatabase* drawing)
{
  if (!drawing || drawing->GetDBMOD() == 0)
    return true;
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(CFxString(tr("The drawing has unsaved changes: it is not replaced. Save or close it first.")),
                        nullptr);
  return false;
}

// A document's entry of the list: its number (5003) and its drawing's path (5005).
kvt_resbufW* EntryOf(CFxDocument* document, const QString& path)
{
  kvt_resbufW* number = KVTChain::NewW(KVT_RT_SHORT);
  kvt_resbufW* name = KVTChain::NewW(KVT_RT_STRING);
  if (!number || !name || !KVTChain::SetText(name, path)) {
    KVTChain::Free(number);
    KVTChain::Free(name);
    return nullptr;
  }
  number->value.int16 = std::int16_t(document->GetFxNumber());
  number->next = name;
  return number;
}

QString PathOf(CFxDatabase* drawing)
{
  const CFxFileData* data = drawing ? drawing->GetFileData() : nullptr;
  return data ? data->GetPath().toQString() : QString();
}

// A wide chain handed out as an 8-bit one (the wide one freed).
int Narrowed(int status, kvt_resbufW* wide, kvt_resbufA** chain)
{
  if (status != KVT_RESULT_OK || !chain) {
    KVTChain::Free(wide);
    return status;
  }
  *chain = wide ? KVTChain::ToNarrow(wide) : nullptr;
  const bool lost = wide && !*chain;
  KVTChain::Free(wide);
  return lost ? KVT_RESULT_ERROR : KVT_RESULT_OK;
}

} // namespace

// --- New and open ---------------------------------------------------------------------------

int CFxAPIImpl::NewDocumentA(const char* name, const char* templateName)
{
  return NewDocumentW(Wide(name).get(), Wide(templateName).get());
}

int CFxAPIImpl::NewDocumentW(const char16_t* name, const char16_t* templateName)
{
  OnApiCall();
  CFxDocumentManager* manager = Manager();
  if (!manager)
    return KVT_RESULT_ERROR;
  const QString drawingName = KVTText::FromW(name);
  const QString wanted = KVTText::FromW(templateName);
  CFxDocument* made = nullptr;
  if (wanted.isEmpty()) {
    made = manager->NewDocument(CFxString(), 1, OdString(), CFxString(drawingName));
  } else {
    const QString found = FindFile(wanted, Drawing());
    if (found.isEmpty()) {
      if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(QStringLiteral("\n") + tr("Template \"%1\" cannot be loaded.").arg(wanted)),
                        nullptr);
      return KVT_RESULT_ERROR;
    }
    made = manager->NewDocument(CFxString(found), 0, OdString(), CFxString(drawingName));
    if (CFxSystemServices* services = GetFxSystemServices())
      if (auto* host = dynamic_cast<CFxHostAppServices*>(services->GetHostAppServices()); host && made)
        host->setKDTEMPLATE(OdString(found));
  }
  // The loader names the drawing (the automatic name when none is given) and marks it new.
  return made ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::NewDrawingInPlaceA(const char* name, const char* templateName)
{
  return NewDrawingInPlaceW(Wide(name).get(), Wide(templateName).get());
}

int CFxAPIImpl::NewDrawingInPlaceW(const char16_t* name, const char16_t* templateName)
{
  OnApiCall();
  CFxDocumentManager* manager = Manager();
  CFxDocument* active = ACTIVE_DOCUMENT();
  CFxDatabase* old = DrawingOf(active);
  if (!manager || !old || !MayReplace(old))
    return KVT_RESULT_ERROR;
  const QString found = FindFile(KVTText::FromW(templateName), Drawing());
  const bool plotStyles = old->getPSTYLEMODE();
  CFxDocumentRequest request;
  request.kind = CFxDocumentRequest::kCreateDrawing;
  request.flags = old->getMEASUREMENT() == 0 ? CFxDocumentRequest::kImperial : 0;
  request.document = active;
  // The loader reads the template (default contents without one), names the drawing (the
  // automatic name when none is given), marks it new and attaches it in place of the old one.
  CFxDocument* done = manager->NewDocument(CFxString(found), request, OdString(), CFxString(KVTText::FromW(name)));
  CFxDatabase* made = DrawingOf(done);
  if (!made)
    return KVT_RESULT_ERROR;
  made->setPSTYLEMODE(plotStyles);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::OpenDocumentA(const char* file, int mode)
{
  return OpenDocumentW(Wide(file).get(), mode);
}

int CFxAPIImpl::OpenDocumentW(const char16_t* file, int mode)
{
  OnApiCall();
  CFxDocumentManager* manager = Manager();
  const QString found = FindFile(KVTText::FromW(file), Drawing());
  if (!manager || found.isEmpty())
    return KVT_RESULT_ERROR;
  CFxSystemServices* services = GetFxSystemServices();
  OdRxSystemServices* system = services ? services->GetOdSystemServices() : nullptr;
  if (system ? !system->accessFile(OdString(found), kReadAccess) : !QFileInfo(found).isReadable())
    return KVT_RESULT_ERROR;
  const int kind = mode == 1 ? CFxDocumentRequest::kReadOnly : 0;
  return manager->OpenDocument(CFxString(found), nullptr, kind, OdString()) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CFxAPIImpl::OpenDrawingInPlaceA(const char* file, int mode)
{
  return OpenDrawingInPlaceW(Wide(file).get(), mode);
}

int CFxAPIImpl::OpenDrawingInPlaceW(const char16_t* file, int mode)
{
  OnApiCall();
  CFxDocumentManager* manager = Manager();
  CFxDocument* active = ACTIVE_DOCUMENT();
  const QString found = FindFile(KVTText::FromW(file), Drawing());
  if (!manager || !active || found.isEmpty() || !MayReplace(DrawingOf(active)))
    return KVT_RESULT_ERROR;
  CFxDocumentRequest request;
  request.kind = CFxDocumentRequest::kLoadDrawing;
  request.flags = mode == 1 ? CFxDocumentRequest::kReadOnly : 0;
  request.document = active;
  // The loader reads the file and attaches it in place of the document's drawing; read-only
  // when asked (or when the file is being edited elsewhere).
  CFxDocument* done = manager->OpenDocument(CFxString(found), nullptr, request, OdString());
  return DrawingOf(done) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

// --- Save and close -------------------------------------------------------------------------

int CFxAPIImpl::SaveActiveDocument()
{
  OnApiCall();
  CFxDatabase* drawing = DrawingOf(ACTIVE_DOCUMENT());
  CFxFileData* data = drawing ? drawing->GetFileData() : nullptr;
  if (!Drawing() || !data || data->IsReadOnly())
    return KVT_RESULT_ERROR;
  const int type = data->GetFileType();
  if (data->IsNewDrawing()) {
    // A drawing never saved goes where the user's save would put it: its automatic name in the
    // drawings folder, in the program's own format. A file there of that name is the user's,
    // never written over unasked.
    CFxString folder;
    if (CFxSystemServices* services = GetFxSystemServices())
      services->GetDialogFolder(kSaveDialogFolder, folder, data);
    if (folder.isEmpty() || !QDir().mkpath(folder.toQString()))
      return KVT_RESULT_ERROR;
    const QString name = QFileInfo(data->GetPath().toQString()).completeBaseName();
    const QString path = QDir(folder.toQString()).absoluteFilePath(name + QStringLiteral(".dxf"));
    if (name.isEmpty() || QFileInfo::exists(path))
      return KVT_RESULT_ERROR;
    return SaveActiveDocumentByTypeW(reinterpret_cast<const char16_t*>(path.utf16()));
  }
  if (type < CFxFileData::kDwg || type > CFxFileData::kDxb) {
    const QString path = data->GetPath().toQString();
    return SaveActiveDocumentByTypeW(reinterpret_cast<const char16_t*>(path.utf16()));
  }
  // The backup copy (ISAVEBAK) is made by the save itself as it puts the new file in place.
  const OdResBufPtr backup = Variable(drawing, u"ISAVEBAK");
  const bool makeBackup = backup.isNull() || backup->getBool();
  if (!drawing->Save(nullptr, !makeBackup))
    return KVT_RESULT_ERROR;
  drawing->setDBMOD(0);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::SaveActiveDocumentByTypeA(const char* path)
{
  return SaveActiveDocumentByTypeW(Wide(path).get());
}

int CFxAPIImpl::SaveActiveDocumentByTypeW(const char16_t* path)
{
  OnApiCall();
  CFxDatabase* drawing = DrawingOf(ACTIVE_DOCUMENT());
  CFxFileData* own = drawing ? drawing->GetFileData() : nullptr;
  if (!own || own->IsReadOnly())
    return KVT_RESULT_ERROR;
  // The drawing goes to the file the path names, in the type its suffix names. The path must
  // be a whole one in an existing folder: a drawing with an automatic name and no file of its
  // own is not saved into whatever folder the program runs in.
  const QFileInfo target(KVTText::FromW(path));
  if (target.filePath().isEmpty() || !target.isAbsolute() || !target.absoluteDir().exists() || target.isDir())
    return KVT_RESULT_ERROR;
  std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString()));
  data->CopyFrom(*own);
  data->SetPath(CFxString(target.absoluteFilePath()));
  const QString suffix = target.suffix().toLower();
  if (suffix == QLatin1String("dwg"))
    data->SetFileType(CFxFileData::kDwg);
  else if (suffix == QLatin1String("dwt"))
    data->SetFileType(CFxFileData::kDwt);
  else if (suffix == QLatin1String("dxf"))
    data->SetFileType(CFxFileData::kDxf);
  else if (suffix == QLatin1String("flx"))
    data->SetFileType(CFxFileData::kFlx);
  else if (data->GetFileType() == CFxFileData::kUnknown)
    data->SetFileType(CFxFileData::kDwg); // a new drawing's type is not yet known: a drawing file
  data->SetDwgVersion(kSaveDwgVersion);
  data->SetFlxVersion(kSaveFlxVersion);
  if (!drawing->Save(data.get(), false))
    return KVT_RESULT_ERROR;
  drawing->setDBMOD(0);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::CloseActiveDocument(int save)
{
  OnApiCall();
  CFxDocument* active = ACTIVE_DOCUMENT();
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  if (!active || !window)
    return KVT_RESULT_ERROR;
  if (save == 1) {
    const int saved = SaveActiveDocument();
    if (saved != KVT_RESULT_OK)
      return saved;
  }
  // The main window closes the document when the event comes, after this call has returned;
  // a document closed meanwhile is not looked for again.
  QCoreApplication::postEvent(window, new CFxCustomEvent(active, EVENT_CLOSE_DOCUMENT, 0));
  return KVT_RESULT_OK;
}

// --- The open documents ---------------------------------------------------------------------

int CFxAPIImpl::ListDocumentsA(kvt_resbufA** chain)
{
  kvt_resbufW* wide = nullptr;
  const int status = ListDocumentsW(chain ? &wide : nullptr);
  return Narrowed(status, wide, chain);
}

int CFxAPIImpl::ListDocumentsW(kvt_resbufW** chain)
{
  OnApiCall();
  CFxDocumentManager* manager = Manager();
  if (!chain || !manager)
    return KVT_RESULT_ERROR;
  KVTChain::Builder<kvt_resbufW> list;
  const unsigned short count = manager->GetDocumentCount();
  for (unsigned short i = 0; i < count; ++i) {
    CFxDocument* document = manager->GetDocument(i);
    CFxDatabase* drawing = DrawingOf(document);
    if (!drawing) {
      KVTChain::Free(list.Take());
      return KVT_RESULT_ERROR;
    }
    const QString path = PathOf(drawing);
    if (path.isEmpty())
      continue;
    kvt_resbufW* entry = EntryOf(document, path);
    if (!entry) {
      KVTChain::Free(list.Take());
      return KVT_RESULT_ERROR;
    }
    list.Link(entry);
    list.Link(entry->next);
  }
  *chain = list.Take();
  return KVT_RESULT_OK;
}

int CFxAPIImpl::GetActiveDocumentA(kvt_resbufA** chain)
{
  kvt_resbufW* wide = nullptr;
  const int status = GetActiveDocumentW(chain ? &wide : nullptr);
  return Narrowed(status, wide, chain);
}

int CFxAPIImpl::GetActiveDocumentW(kvt_resbufW** chain)
{
  OnApiCall();
  CFxDocument* active = ACTIVE_DOCUMENT();
  CFxDatabase* drawing = DrawingOf(active);
  if (!chain || !drawing)
    return KVT_RESULT_ERROR;
  kvt_resbufW* entry = EntryOf(active, PathOf(drawing));
  if (!entry)
    return KVT_RESULT_ERROR;
  *chain = entry;
  return KVT_RESULT_OK;
}

// --- Operations of the family without a function --------------------------------------------

int CFxAPIImpl::DocumentCall317()
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::DocumentCall320(const void*, const void*, const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::DocumentCall321(const void*, const void*, const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::DocumentCall322(const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::DocumentCall323(const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::DocumentCall324A(const char* text, const void* first, const void* second)
{
  return DocumentCall325W(Wide(text).get(), first, second);
}

int CFxAPIImpl::DocumentCall325W(const char16_t*, const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::DocumentCall329(const void*, const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::InputCall353(const void*, const void*, const void*, const void*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CFxAPIImpl::FindDocumentCallA(const char* text, int number, const void* a1, const void* a2, const void* a3,
                                  const void* a4, const void* a5, const void* a6)
{
  return FindDocumentCallW(Wide(text).get(), number, a1, a2, a3, a4, a5, a6);
}

int CFxAPIImpl::FindDocumentCallW(const char16_t*, int number, const void*, const void*, const void*, const void*,
                                  const void*, const void*)
{
  OnApiCall();
  // The document is looked up and nothing is done with it.
  if (CFxDocumentManager* manager = Manager(); manager && number >= 0 && number <= 0xFFFF)
    (void)manager->FindDocumentByNumber(static_cast<unsigned short>(number));
  return KVT_RESULT_ERROR;
}
