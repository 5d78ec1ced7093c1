// CKVTWrapper: the frame of a document's add-on interface object (binding, per-call reset,
// undo grouping), the forwarding to the document's LISP engine, window handles, LISP command
// help and the reserved operations.
#include "CKVTWrapper.h"
#include "CFxCommand.h"

#include "CFxCommandContext.h"
#include "CFxCommandFiber.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CFxMainFrame.h"
#include "CFxMouseHookCommand.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "KVTChains.h"
#include "KVTNames.h"
#include "KVTText.h"
#include "OdEdCommandStack.h"
#include "OdError.h"

#include <QMainWindow>
#include <QMdiArea>

namespace {

CFxListenerList<CKVTWrapper::ApplicationEntry>& Applications()
{
  static CFxListenerList<CKVTWrapper::ApplicationEntry> entries;
  return entries;
}

CFxListenerList<CKVTWrapper::DatabaseHook>& DatabaseHooks()
{
  static CFxListenerList<CKVTWrapper::DatabaseHook> hooks;
  return hooks;
}

constexpr int kUnsupportedPair = 65535;

using KVTText::Wide;

} // namespace

int CKVTWrapper::AddApplication(ApplicationEntry entry)
{
  return Applications().Add(std::move(entry));
}

void CKVTWrapper::RemoveApplication(int id)
{
  Applications().Remove(id);
}

int CKVTWrapper::AddDatabaseHook(DatabaseHook hook)
{
  return DatabaseHooks().Add(std::move(hook));
}

void CKVTWrapper::RemoveDatabaseHook(int id)
{
  DatabaseHooks().Remove(id);
}

void CKVTWrapper::CallApplications(int code, const OdResBuf* value)
{
  if (!Applications().IsEmpty())
    Applications().Call(code, value);
}

bool CKVTWrapper::HasApplications()
{
  return !Applications().IsEmpty();
}

void CKVTWrapper::Install()
{
  CFxAPI::SetMaker([] { return std::unique_ptr<CFxAPI>(new CKVTWrapper()); });
}

void CKVTWrapper::Uninstall()
{
  CFxAPI::SetMaker(nullptr);
}

CKVTWrapper::CKVTWrapper() = default;

CKVTWrapper::~CKVTWrapper()
{
  // Whatever the destructor is reached from, the bound drawing's names go with it (the
  // document itself may be half destroyed by now: only the remembered address is used).
  KVTNames::ForgetDatabase(m_boundDrawing);
  // A document destroyed while bound never unbinds: its dialog services go here.
  BindDialogServices(nullptr);
}

void CKVTWrapper::FireDatabaseHooks(int event, const OdDbObjectId& id)
{
  DatabaseHooks().Call(event, id);
  // The add-ons' own hooks; their status is theirs.
  if (!DatabaseHookReactor().IsEmpty())
    DatabaseHookReactor().Fire(event, id);
}

// --- Frame ----------------------------------------------------------------------------------

CFxDocument* CKVTWrapper::GetDocument()
{
  return m_document;
}

CFxDatabase* CKVTWrapper::GetFxDatabase()
{
  return m_document ? m_document->GetFxDatabase() : nullptr;
}

CFxDatabase* CKVTWrapper::GetFxDatabaseOrNull()
{
  return m_document ? m_document->GetFxDatabase() : nullptr;
}

CFxUserIO* CKVTWrapper::GetUserIOHandle()
{
  // The document's input engine: its command context's prompts, when they are the program's
  // (a document without interactive input answers its prompts from queued input only).
  CFxCommandContext* context = CFxCommandContext::Of(m_document);
  return context ? dynamic_cast<CFxUserIO*>(context->userIO()) : nullptr;
}

CFxUserIO* CKVTWrapper::GetUserIO()
{
  return GetUserIOHandle();
}

void CKVTWrapper::SetDocument(CFxDocument* document)
{
  // The names of the drawing that goes stop naming anything.
  OdDbDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
  if (m_boundDrawing && m_boundDrawing != drawing)
    KVTNames::ForgetDatabase(m_boundDrawing);
  // Unbound from its document, the object keeps no selection set handed out for it.
  if (!document)
    m_selectionSets.FreeAll();
  m_boundDrawing = drawing;
  m_document = document;
  TableUtils().SetDatabase(drawing);
  m_undoGroupOpen = false;
  BindDialogServices(document);
}

void CKVTWrapper::OnApiCall()
{
  // Read first: setting a variable tells its reactors, and most calls find ERRNO at 0.
  if (CFxDatabase* db = GetFxDatabaseOrNull(); db && db->getERRNO() != 0)
    db->setERRNO(0);
}

namespace {
// The outermost of the document's running commands (LISP evaluations it runs are passed over)
// when every one of them is a command defined in LISP or the mouse hook's command, which carry
// the engine's no-undo-marker flag: their changes are a step under the outermost one's name.
// Else null, with inStep set when another command runs (its step holds whatever the commands
// inside it change); null and inStep clear when only LISP evaluations run (an expression typed
// at the prompt), whose changes are a step of their own.
OdEdCommand* RunningCommandWithoutUndoStep(CFxDocument* document, bool& inStep)
{
  inStep = false;
  const CFxCommandContext* context = CFxCommandContext::Of(document);
  OdEdCommand* outermost = nullptr;
  for (unsigned i = 0, n = context ? context->GetCommandCount() : 0; i < n; ++i) {
    const CFxCommandToken* token = context->GetCommandAt(i);
    OdEdCommand* command = token ? token->GetCommand() : nullptr;
    if (!command)
      continue;
    const bool ownSteps = token->IsLISPRegisteredCommand() || command == static_cast<OdEdCommand*>(GetMouseHookCommand());
    if (!(command->flags() & 0x01000000) || !ownSteps) {
      inStep = true;
      return nullptr;
    }
    if (!outermost)
      outermost = command;
  }
  return outermost;
}
} // namespace

void CKVTWrapper::BeginUndoGroup()
{
  CFxDatabase* db = GetFxDatabaseOrNull();
  if (!db || m_undoGroupOpen)
    return;
  OdEdCommand* withoutStep = nullptr;
  if (m_document->IsCommandActive()) {
    // A running command's undo step holds the add-on's changes. Commands defined in LISP
    // alone open none the add-on could rely on: the changes would join the step before them,
    // so that U took back the user's previous command with them; they get a step under the
    // outermost one's name (joined, when that command holds one already). An expression typed
    // at the prompt runs no command: its changes are a step of their own, as outside any.
    bool inStep = false;
    withoutStep = RunningCommandWithoutUndoStep(m_document, inStep);
    if (inStep)
      return;
  }
  m_undoGroupOpen = true;
  try {
    if (withoutStep)
      db->BeginUndoGroup(CFxString(withoutStep->localName().qstr()));
    else
      db->startUndoRecord();
  } catch (const OdError&) {
  }
}

void CKVTWrapper::ResetUndoGroupOnLispStart()
{
  m_undoGroupOpen = false;
}

void CKVTWrapper::ResetUndoGroupOnLispEnd()
{
  m_undoGroupOpen = false;
}

// --- Forwarding to the document's LISP engine -------------------------------------------------

CFxLISPEngine* CKVTWrapper::Engine()
{
  return m_document ? m_document->GetLISPEngine() : nullptr;
}

int CKVTWrapper::LispDefineFunction(const char16_t* name, const char16_t* localName, const int* code)
{
  CFxLISPEngine* engine = Engine();
  return engine ? engine->DefineAddOnFunction(name, localName, code) : KVT_RESULT_ERROR;
}

namespace {
using Arguments = CFxLISPEngine::OperationArguments;
} // namespace

// The numbered operations go to the engine with their arguments as they came; the engine's
// status comes back as it is.
int CKVTWrapper::ForwardToEngine(int operation, const CFxLISPEngine::OperationArguments& arguments)
{
  if (arguments.output)
    *arguments.output = nullptr;
  CFxLISPEngine* engine = Engine();
  return engine ? engine->Operation(operation, arguments) : KVT_RESULT_ERROR;
}

int CKVTWrapper::LispEngineOperation14(const char16_t* text, int value)
{
  return ForwardToEngine(14, Arguments{text, value, nullptr, nullptr});
}

int CKVTWrapper::LispEngineOperation13(const char16_t* text)
{
  return ForwardToEngine(13, Arguments{text, 0, nullptr, nullptr});
}

int CKVTWrapper::LispEngineOperation6Or7(const char16_t* text, int flag)
{
  return ForwardToEngine((flag & 0xFF) == 1 ? 6 : 7, Arguments{text, 0, nullptr, nullptr});
}

int CKVTWrapper::LispEngineOperation5(const char16_t* text)
{
  return ForwardToEngine(5, Arguments{text, 0, nullptr, nullptr});
}

kvt_resbufW* CKVTWrapper::LispGetArguments()
{
  CFxLISPEngine* engine = Engine();
  return engine ? engine->GetAddOnArguments() : nullptr;
}

int CKVTWrapper::LispSetReturnValue(kvt_resbufW* value)
{
  CFxLISPEngine* engine = Engine();
  // The engine takes only chains of the interface; anything else is refused and stays the
  // caller's.
  if (!engine || (value && KVTChain::Length(value) < 0))
    return KVT_RESULT_ERROR;
  kvt_resbufW* copy = nullptr;
  if (value && KVTChain::Copy(value, &copy) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  // The engine keeps its own copy; a chain of the interface handed over is freed here, as the
  // engine would once it had read it.
  KVTChain::Free(value);
  return engine->SetAddOnReturnValue(copy);
}

int CKVTWrapper::EvaluateLispText(const char16_t* text, kvt_resbufW** output)
{
  if (output)
    *output = nullptr;
  if (!Engine())
    return 0;
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bSuppressCommandNames = true;
  options.m_bLispResultWanted = true;
  const OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, OdString(KVTText::FromW(text)));
  // The text is input of this object's document, whichever document is active: through the
  // program's command-string entry, which takes the document. Without one the service
  // object's entry reaches the active document alone, so then only when it is this one.
  OdResBufPtr result;
  if (const CFxCommandFiber::Sender& send = CFxCommandFiber::GetSender()) {
    result = send(m_document, options, chain);
  } else {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (!services || (documents && documents->GetActiveDocument() != m_document))
      return KVT_RESULT_ERROR;
    result = services->SendCommand(&options, chain);
  }
  if (result.isNull())
    return KVT_RESULT_ERROR;
  const int first = result->restype();
  if (first == -5002 || first == -5001)
    return first;
  if (output && first != 5000)
    EngineChainToAddOnP(result.get(), output, true, true);
  return KVT_RESULT_OK;
}

int CKVTWrapper::LispEngineOperation4(const kvt_resbufW* input, kvt_resbufW** output)
{
  return ForwardToEngine(4, Arguments{nullptr, 0, input, output});
}

kvt_resbufW* CKVTWrapper::LispEngineOperation9()
{
  kvt_resbufW* chain = nullptr;
  ForwardToEngine(9, Arguments{nullptr, 0, nullptr, &chain});
  return chain;
}

int CKVTWrapper::LispEngineOperation3(const char16_t* text, kvt_resbufW** output)
{
  return ForwardToEngine(3, Arguments{text, 0, nullptr, output});
}

int CKVTWrapper::LispEngineOperation10(const char16_t* text, const kvt_resbufW* chain)
{
  return ForwardToEngine(10, Arguments{text, 0, chain, nullptr});
}

int CKVTWrapper::LispEngineOperation0IfDrawing(int value)
{
  OnApiCall();
  if (!GetFxDatabaseOrNull())
    return KVT_RESULT_ERROR;
  return LispEngineOperation0(value);
}

int CKVTWrapper::LispEngineOperation0(int value)
{
  return ForwardToEngine(0, Arguments{nullptr, value, nullptr, nullptr});
}

// --- Window handles, LISP command help, reserved operations ----------------------------------

int CKVTWrapper::GetMainWindowHandles(std::uint64_t* mainWindow, std::uint64_t* documentArea)
{
  OnApiCall();
  if (!mainWindow || !documentArea)
    return KVT_RESULT_ERROR;
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  const unsigned long long window = frame ? frame->GetWindowId() : 0;
  if (!window)
    return KVT_RESULT_ERROR;
  *mainWindow = std::uint64_t(window);
  if (QMdiArea* area = frame->GetMdiArea())
    *documentArea = std::uint64_t(area->winId());
  return KVT_RESULT_OK;
}

int CKVTWrapper::SetLispCommandHelpA(const char* name, const char* helpFile, const char* topic)
{
  return SetLispCommandHelpW(Wide(name).get(), Wide(helpFile).get(), Wide(topic).get());
}

int CKVTWrapper::SetLispCommandHelpW(const char16_t* name, const char16_t* helpFile, const char16_t* topic)
{
  OnApiCall();
  const QString command = KVTText::FromW(name).toUpper();
  const QString topicText = KVTText::FromW(topic);
  CFxLISPKernel* kernel = m_document ? m_document->GetLISPKernel() : nullptr;
  OdEdCommandStack* stack = odedRegCmds();
  if (command.isEmpty() || topicText.isEmpty() || !kernel || !stack)
    return KVT_RESULT_ERROR;
  try {
    const OdString group = CFxCommand::GetLISPGroupName(m_document).toOdString();
    if (stack->lookupCmd(OdString(command), OdEdCommandStack::kBoth, group).isNull())
      return KVT_RESULT_ERROR;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  const std::wstring commandName = command.toStdWString();
  const std::wstring file = KVTText::FromW(helpFile).toStdWString();
  // Success only when the command took the help (a command of another kind keeps none).
  return kernel->SetCommandHelp(commandName.c_str(), file.c_str(), CFxString(topicText)) == 0 ? KVT_RESULT_OK
                                                                                              : KVT_RESULT_ERROR;
}

int CKVTWrapper::UnsupportedTextsA(const char* text1, const char* text2, const char* text3, int value)
{
  return UnsupportedTextsW(Wide(text1).get(), Wide(text2).get(), Wide(text3).get(), value);
}

int CKVTWrapper::UnsupportedTextsW(const char16_t*, const char16_t*, const char16_t*, int)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}

int CKVTWrapper::UnsupportedTextPairA(const char* text1, const char* text2)
{
  return int(std::uint16_t(UnsupportedTextPairW(Wide(text1).get(), Wide(text2).get())));
}

int CKVTWrapper::UnsupportedTextPairW(const char16_t*, const char16_t*)
{
  OnApiCall();
  return kUnsupportedPair;
}

int CKVTWrapper::UnsupportedTextPair2A(const char* text1, const char* text2)
{
  return UnsupportedTextPair2W(Wide(text1).get(), Wide(text2).get());
}

int CKVTWrapper::UnsupportedTextPair2W(const char16_t*, const char16_t*)
{
  OnApiCall();
  return KVT_RESULT_ERROR;
}
