/*
 * Keeps the list of open documents, the active one and the reactors, and takes new and open
 * requests through two phases. The first phase lists a document that has no drawing, writes the
 * request as a "_.DOCINIT" chain and runs it. The second comes back through OpenDocument or
 * NewDocument with a loading kind and is passed to the loader, which attaches the drawing and
 * activates the document. FinishDocument then keeps the document if it has a database and cancels
 * it otherwise. The list, the active pointer and the active object of CFxAPI belong together, so
 * activation and closing change them in a fixed order between the notifications.
 */
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentInput.h"

#include "CFxAPI.h"
#include "CFxDocInitChain.h"
#include "CFxDocumentIteratorImpl.h"
#include "CFxDocumentLoader.h"
#include "CFxFileData.h"
#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

namespace {
// The program's own module: there is no bridge library on this platform, so any value that
// tells it apart from a pushed module will do.
int g_mainModuleMarker = 0;

// The add-on notification of a drawing about to be opened.
constexpr int kDrawingToOpen = 2;
} // namespace

CFxDocumentManagerImpl::CFxDocumentManagerImpl() = default;

CFxDocumentManagerImpl::~CFxDocumentManagerImpl()
{
  // Others may still hold a document when the manager goes, so its pointer back is cut.
  for (const CFxDocumentImplPtr& document : m_documents)
    document->SetManager(nullptr);
}

OdDbDatabase* CFxDocumentManagerImpl::GetActiveDatabase()
{
  return m_active ? m_active->GetFxDatabase() : nullptr;
}

// ---- Lookups ------------------------------------------------------------------------------------

CFxDocumentImpl* CFxDocumentManagerImpl::Find(const CFxDocument* document) const
{
  // Compares addresses without reading through the argument, which makes this the test of whether
  // a document is still listed. Null finds nothing.
  for (const CFxDocumentImplPtr& listed : m_documents) {
    if (static_cast<const CFxDocument*>(listed.get()) == document)
      return listed.get();
  }
  return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::GetDocument(unsigned short index)
{
  return index < m_documents.size() ? m_documents[index].get() : nullptr;
}

CFxDocument* CFxDocumentManagerImpl::FindDocumentByNumber(unsigned short number)
{
  for (const CFxDocumentImplPtr& document : m_documents) {
    if (document->GetFxNumber() == number)
      return document.get();
  }
  return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::FindDocumentByFileName(const CFxString& fileName)
{
  for (const CFxDocumentImplPtr& document : m_documents) {
    CFxDatabase* database = document->GetFxDatabase();
    // A document that is still being made has no database and is passed over.
    if (!database || !database->GetFileData())
      continue;
    // The paths are compared as text, ignoring case; links and relative parts are not resolved as
    // they are in HolderOf.
    if (database->GetFileData()->GetPath().toQString().compare(fileName.toQString(), Qt::CaseInsensitive) == 0)
      return document.get();
  }
  return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::FindDocumentByDatabase(const OdDbDatabase* database)
{
  // Without this test null would match the first document that has no drawing yet.
  if (!database)
    return nullptr;
  for (const CFxDocumentImplPtr& document : m_documents) {
    if (static_cast<const OdDbDatabase*>(document->GetFxDatabase()) == database)
      return document.get();
  }
  return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::FindDocumentByCommandContext(const OdEdCommandContext* context)
{
  for (const CFxDocumentImplPtr& document : m_documents) {
    // The document is itself the command context. The cast to that base gives the address that
    // callers hold, which can differ from the document's own.
    if (static_cast<const OdEdCommandContext*>(document.get()) == context)
      return document.get();
  }
  return nullptr;
}

CFxDocumentIteratorPtr CFxDocumentManagerImpl::NewIterator()
{
  // Attaching takes over the reference that the new object starts with; adding another would leak
  // the iterator.
  OdSmartPtr<CFxDocumentIteratorImpl> iterator(
      static_cast<CFxDocumentIteratorImpl*>(new OdRxObjectImpl<CFxDocumentIteratorImpl>()), kOdRxObjAttach);
  // The iterator reads the live list, so positions shift when a document closes. At position 1 of
  // A, B, C, closing A makes the current document C instead of B.
  iterator->Bind(&m_documents);
  return CFxDocumentIteratorPtr(iterator.get());
}

OdUInt16 CFxDocumentManagerImpl::NextDocumentNumber() const
{
  // One slot more than there are documents, so at least one stays free and the search always finds
  // it. With the numbers 0, 1 and 3 in use there are four slots and the result is 2. Numbers
  // beyond the slots cannot affect the answer.
  std::vector<bool> used(m_documents.size() + 1, false);
  for (const CFxDocumentImplPtr& document : m_documents) {
    if (document->GetFxNumber() < used.size())
      used[document->GetFxNumber()] = true;
  }
  return static_cast<OdUInt16>(std::find(used.begin(), used.end(), false) - used.begin());
}

// ---- Reactors -----------------------------------------------------------------------------------

void CFxDocumentManagerImpl::AddReactor(CFxDocumentManagerReactor* reactor)
{
  // A reactor is listed once however often it is added, so one removal is enough.
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CFxDocumentManagerImpl::RemoveReactor(CFxDocumentManagerReactor* reactor)
{
  if (!reactor)
    return;
  // The slot is emptied and not erased, so the other reactors keep their positions if a walk over
  // the list is under way. CompactReactors drops the empty slots later.
  std::replace(m_reactors.begin(), m_reactors.end(), reactor, static_cast<CFxDocumentManagerReactor*>(nullptr));
}

void CFxDocumentManagerImpl::CompactReactors()
{
  // Erasing moves the later reactors forward, so this must not run during a walk over the list.
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), nullptr), m_reactors.end());
}

// ---- Activation ---------------------------------------------------------------------------------

void CFxDocumentManagerImpl::ActivateSteps(CFxDocumentImpl* document)
{
  // The first two notifications go out while the old document is still active, the last two after
  // the switch, so a reactor that asks for the active document gets an answer that fits the event.
  if (m_active)
    Notify(&CFxDocumentManagerReactor::DocumentToBeDeactivated, static_cast<CFxDocument*>(m_active));
  Notify(&CFxDocumentManagerReactor::DocumentToBeActivated, static_cast<CFxDocument*>(document));
  m_active = document;
  // The kernel's FXAPI() is the active document's add-on interface object from now on.
  CFxAPI::SetActive(document ? document->GetKVTWrapper() : nullptr);
  Notify(&CFxDocumentManagerReactor::DocumentActivated, static_cast<CFxDocument*>(document));
  Notify(&CFxDocumentManagerReactor::DocumentBecameCurrent, static_cast<CFxDocument*>(document));
}

CFxDocument* CFxDocumentManagerImpl::SetActiveDocument(CFxDocument* document)
{
  // The result is the document active before the call, also when nothing changes because the
  // argument is null, unlisted or active already.
  CFxDocument* previous = m_active;
  if (!document || document == previous)
    return previous;
  CFxDocumentImpl* listed = Find(document);
  if (!listed)
    return previous;
  ActivateSteps(listed);
  // The newly active document starts idle: its window's title and tabs show its drawing.
  if (CFxDocumentInput* input = listed->GetDocumentInput())
    input->FireQuiescentState(true);
  return previous;
}

CFxDocument* CFxDocumentManagerImpl::SetActiveDocumentByWindow(QObject* window)
{
  CFxDocument* previous = m_active;
  // Returning early for the active document's own window avoids repeating the activation
  // notifications on each focus event.
  if (!window || (m_active && m_active->GetDocumentWindow() == window))
    return previous;
  for (const CFxDocumentImplPtr& document : m_documents) {
    if (document->GetDocumentWindow() == window) {
      // Unlike SetActiveDocument, this path does not fire the quiescent state.
      if (document.get() != m_active)
        ActivateSteps(document.get());
      break;
    }
  }
  return previous;
}

// ---- Resource modules ---------------------------------------------------------------------------

void CFxDocumentManagerImpl::ApplyResourceModule()
{
  // An empty stack changes nothing, so the module applied last stays applied after the final pop.
  if (!m_resourceModules.empty())
    m_appliedModule = m_resourceModules.back();
}

void CFxDocumentManagerImpl::PushResourceModule(void* module)
{
  m_resourceModules.push_back(module);
  ApplyResourceModule();
}

void CFxDocumentManagerImpl::PushMainResourceModule()
{
  PushResourceModule(&g_mainModuleMarker);
}

void CFxDocumentManagerImpl::PopResourceModule()
{
  if (m_resourceModules.empty())
    return;
  m_resourceModules.pop_back();
  ApplyResourceModule();
}

// ---- New and open -------------------------------------------------------------------------------

CFxDocumentImplPtr CFxDocumentManagerImpl::StartDocument(bool open, const CFxString& fileName, OdInt32& previousNumber)
{
  // DocumentCreateStarted is sent before the document is numbered and listed, so reactors cannot
  // look it up yet and must use the pointer they are given.
  CFxDocumentImplPtr document = CFxDocumentImpl::Create();
  document->SetManager(this);
  Notify(&CFxDocumentManagerReactor::DocumentCreateStarted, static_cast<CFxDocument*>(document.get()));
  // The add-on applications hear which drawing is about to be opened.
  if (open)
    if (CFxAPI* api = FXAPI())
      api->NotifyApplications(kDrawingToOpen, fileName.c_str());
  // The number is chosen before the document joins the list, so that only the numbers of the other
  // documents count as used.
  document->SetNumber(NextDocumentNumber());
  m_documents.push_back(document);
  document->Initialize();
  // The new document is not active yet, so this is still the one the user came from; -1 stands for
  // none.
  previousNumber = m_active ? OdInt32(m_active->GetFxNumber()) : -1;
  return document;
}

OdResBufPtr CFxDocumentManagerImpl::RunCommand(CFxDocument* document, const OdResBufPtr& chain)
{
  if (m_runner)
    return m_runner(document, chain);
  return CFxDocumentLoader::RunInitialisation(*this, document, chain);
}

CFxDocument* CFxDocumentManagerImpl::FinishDocument(CFxDocumentImpl* document, const OdResBufPtr& chain)
{
  // The command may close the document and so drop the list's reference; this one keeps the
  // pointer valid for the checks below.
  CFxDocumentImplPtr hold(document);
  try {
    RunCommand(document, chain);
  } catch (...) {
    // Nothing escapes the command processing; a runner that throws made nothing.
  }
  // Drops a password that was not fetched. The map is keyed by address, so an entry left behind
  // could pass to a later document at the same address.
  m_passwords.erase(document);
  // What was sent after the open (the rest of the user's input) ran after "_.DOCINIT" and may
  // have closed the document already.
  if (!Find(document))
    return nullptr;
  // The document is made when "_.DOCINIT" gave it its drawing. The result does not tell: it is
  // that of the last input run, which after an interactive open is the rest of the user's
  // input, not the opening; and a success from a document left without a drawing (a stand-in
  // of the command that did nothing) is none.
  if (!document->GetFxDatabase()) {
    CancelCreation(document);
    return nullptr;
  }
  // Later input may have activated another document. This one then stays open, but the caller gets
  // null.
  return m_active == document ? document : nullptr;
}

CFxDocument* CFxDocumentManagerImpl::OpenDocument(const CFxString& fileName, const OdCodePageId* codePage, int kind,
                                                  const OdString& password)
{
  // The cast to unsigned rejects negative kinds as well: -1 becomes a very large number.
  if (unsigned(kind) >= 4)
    return nullptr;
  CFxDocumentRequest request;
  request.kind = kind;
  // The plain kind doubles as the flags, which the loader tests for read-only and recovery.
  request.flags = kind;
  return OpenDocument(fileName, codePage, request, password);
}

CFxDocument* CFxDocumentManagerImpl::OpenDocument(const CFxString& fileName, const OdCodePageId* codePage,
                                                  const CFxDocumentRequest& request, const OdString& password)
{
  // A loading kind is the second phase: its document already exists, so it goes to the loader
  // before anything new is started.
  const int kind = request.kind;
  if (kind == CFxDocumentRequest::kLoadDrawing)
    return CFxDocumentLoader(*this).Open(fileName, codePage, request, password);
  const bool plain = unsigned(kind) < 4;
  const bool interactive = kind == 32 || kind == 34 || kind == 35 || kind == 36;
  if (!plain && !interactive)
    return nullptr;

  // The input that the active document's parser has not processed yet follows the user into
  // the new document (taken before the new document exists, from the parser it belongs to).
  OdResBufPtr pending;
  if (interactive && m_pendingInput)
    pending = m_pendingInput(m_active);

  OdInt32 previousNumber = -1;
  CFxDocumentImplPtr document = StartDocument(true, fileName, previousNumber);
  // Must be stored before the command runs, since the loading phase fetches it by this document.
  if (!password.isEmpty())
    m_passwords[document.get()] = password;

  CFxDocInitChain chain;
  chain.String(OdString(u"_.DOCINIT"));
  if (plain) {
    // Nine items with the command name, the file name at position 8. Unused places are filled,
    // because RunInitialisation reads by position.
    chain.Int16(CFxDocumentRequest::kOpenPlain)
        .Int32(previousNumber)
        .Int32(request.extra)
        .Int32(codePage ? OdInt32(*codePage) : -1)
        .Int32(request.flags)
        // The password is taken out of band (TakeOpenPassword): it never enters a command
        // string, where histories and transcripts could keep it.
        .String(OdString())
        .String(OdString())
        .String(fileName.toOdString());
  } else {
    // The shorter interactive form puts the file name at position 4, and the user's pending input
    // follows it.
    chain.Int16(OdInt16(kind)).Int32(previousNumber).Int32(request.extra);
    if (!fileName.isEmpty())
      chain.String(fileName.toOdString());
    chain.Append(pending);
  }
  return FinishDocument(document.get(), chain.Take());
}

CFxDocument* CFxDocumentManagerImpl::NewDocument(const CFxString& templateFile, int kind, const OdString& text,
                                                 const CFxString& drawingName)
{
  if (kind != 0 && kind != 1)
    return nullptr;
  CFxDocumentRequest request;
  request.kind = kind;
  request.flags = kind;
  return NewDocument(templateFile, request, text, drawingName);
}

CFxDocument* CFxDocumentManagerImpl::NewDocument(const CFxString& templateFile, const CFxDocumentRequest& request,
                                                 const OdString& text, const CFxString& drawingName)
{
  const int kind = request.kind;
  if (kind == CFxDocumentRequest::kCreateDrawing)
    return CFxDocumentLoader(*this).New(templateFile, request, drawingName);
  const bool plain = kind == 0 || kind == 1;
  const bool interactive = kind == 38 || kind == 40;
  if (!plain && !interactive)
    return nullptr;

  OdInt32 previousNumber = -1;
  CFxDocumentImplPtr document = StartDocument(false, CFxString(), previousNumber);
  CFxDocInitChain chain;
  chain.String(OdString(u"_.DOCINIT"));
  if (plain) {
    // Same positions as a plain open, so 0 and -1 fill the places of extra and code page. The
    // kind, 0 or 1, travels in the flags place and comes back as request.flags.
    chain.Int16(CFxDocumentRequest::kNewPlain)
        .Int32(previousNumber)
        .Int32(0)
        .Int32(-1)
        .Int32(kind)
        .String(text)
        .String(drawingName.toOdString())
        .String(templateFile.toOdString());
  } else {
    chain.Int16(OdInt16(kind)).Int32(previousNumber).Int32(0);
  }
  return FinishDocument(document.get(), chain.Take());
}

OdString CFxDocumentManagerImpl::TakeOpenPassword(CFxDocument* document)
{
  // A password can be taken once: the entry is erased with the first call, and a later call gets
  // an empty text.
  const auto it = m_passwords.find(document);
  if (it == m_passwords.end())
    return OdString();
  OdString password = it->second;
  m_passwords.erase(it);
  return password;
}

// ---- Closing ------------------------------------------------------------------------------------

void CFxDocumentManagerImpl::CancelCreation(CFxDocument* document)
{
  // Sent while the document is still listed, so reactors can look it up before the closing begins.
  Notify(&CFxDocumentManagerReactor::DocumentCreateCanceled, document);
  CloseDocument(document);
}

void CFxDocumentManagerImpl::CloseDocument(CFxDocument* document)
{
  // An unlisted document is ignored, so closing one twice does nothing the second time.
  CFxDocumentImpl* listed = Find(document);
  if (!listed)
    return;
  // Erasing the document from the list may drop its last other reference, yet it is used until the
  // end of this method.
  CFxDocumentImplPtr hold(listed);
  const bool wasActive = listed == m_active;
  if (wasActive)
    Notify(&CFxDocumentManagerReactor::DocumentToBeDeactivated, document);

  CFxDatabase* database = listed->GetFxDatabase();
  CFxFileData* fileData = database ? database->GetFileData() : nullptr;
  // Only the editor of a titled file gives its lock back; a read-only copy has none to release.
  if (database && fileData && !fileData->IsReadOnly() && database->IsTitled())
    database->SetFileLocked(false);
  Notify(&CFxDocumentManagerReactor::DocumentToBeDestroyed, document);
  // Copied now because the file data belongs to the database, while the path is still needed for
  // DocumentDestroyed.
  const CFxString fileName = fileData ? fileData->GetPath() : CFxString();

  if (database) {
    OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
    if (!editor.isNull())
      editor->fire_beginClose(database);
  }
  m_passwords.erase(document);
  listed->SaveHistoryAndClear();
  m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                 [listed](const CFxDocumentImplPtr& d) { return d.get() == listed; }));

  // The document is out of the list by now, so lookups no longer find it, but the pointer sent is
  // still valid.
  Notify(&CFxDocumentManagerReactor::DocumentDestroyed, document, fileName);

  if (wasActive) {
    m_active = nullptr;
    CFxAPI::SetActive(nullptr);
    // The last document in the list takes over: with A, B and C open, closing an active C
    // activates B. Here it is already the active one when DocumentToBeActivated is sent, unlike in
    // ActivateSteps.
    if (!m_documents.empty()) {
      CFxDocumentImpl* next = m_documents.back().get();
      m_active = next;
      CFxAPI::SetActive(next->GetKVTWrapper());
      Notify(&CFxDocumentManagerReactor::DocumentToBeActivated, static_cast<CFxDocument*>(next));
      Notify(&CFxDocumentManagerReactor::DocumentActivated, static_cast<CFxDocument*>(next));
      Notify(&CFxDocumentManagerReactor::DocumentBecameCurrent, static_cast<CFxDocument*>(next));
    }
  }
  // Cut last, as others may go on holding the closed document.
  listed->SetManager(nullptr);
}

void CFxDocumentManagerImpl::CloseAllDocuments()
{
  // Each call removes its document from the list, which is what ends the loop; the list is read
  // anew each time because closing changes it.
  while (!m_documents.empty())
    CloseDocument(m_documents.back().get());
}
