// CFxLISPEngineImpl: add-on libraries of the C interface (kvt.h). A library is opened with
// dlopen (RTLD_NOW | RTLD_LOCAL: every symbol resolved at once, its own names kept to itself),
// must export kvt_entry and must answer its load message with 5100; otherwise it is closed and
// the reason given. Its functions become LISP functions that call its entry with their code;
// "C:" functions also become commands. Unloading runs its unload entry, removes its functions
// and commands and closes it.
#include "CFxLISPEngineImpl.h"

#include "CFxLISPKernel.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "LispListBuilder.h"
#include "LispResBufConverter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

QString Canonical(const QString& path)
{
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxLISPEngineImpl", text);
}

// An engine chain as a LISP value: a single item, or the list between list-begin and list-end.
LispValue ValueOf(LispInterpreter& lisp, const OdResBuf* chain)
{
  if (!chain)
    return LispValue();
  if (chain->restype() != OdResBuf::kRtListBeg)
    return LispResBufConverter::FromResBuf(lisp, chain);
  std::vector<LispListBuilder> open;
  LispValue done;
  for (const OdResBuf* rb = chain; rb; rb = rb->next()) {
    if (rb->restype() == OdResBuf::kRtListBeg) {
      if (open.size() >= 1000)
        break;
      open.emplace_back();
    } else if (rb->restype() == OdResBuf::kRtListEnd) {
      if (open.empty())
        break;
      LispValue list = open.back().Take();
      open.pop_back();
      if (open.empty()) {
        done = list;
        break;
      }
      open.back().Add(list);
    } else if (!open.empty()) {
      open.back().Add(LispResBufConverter::FromResBuf(lisp, rb));
    }
  }
  return done;
}

} // namespace

CFxLISPEngineImpl::~CFxLISPEngineImpl()
{
  while (!m_addOns.empty())
    Close(m_addOns.back().get());
  KVTChain::Free(m_arguments);
  KVTChain::Free(m_returnValue);
}

void CFxLISPEngineImpl::OnDocumentDestroyed()
{
  m_kernel = nullptr;
}

bool CFxLISPEngineImpl::Holds(const AddOn* addOn) const
{
  for (const auto& each : m_addOns)
    if (each.get() == addOn)
      return true;
  return false;
}

CFxLISPEngineImpl::AddOn* CFxLISPEngineImpl::FindAddOn(const QString& path)
{
  const QString canonical = Canonical(path);
  for (const auto& addOn : m_addOns)
    if (addOn->path == canonical)
      return addOn.get();
  return nullptr;
}

int CFxLISPEngineImpl::RunEntry(AddOn* addOn, int message, int code)
{
  // Each call of the entry is a run of the add-on's code, as an evaluation is for LISP (see
  // CFxCommandFiber): a command that its command calls leave at a prompt takes the answers of
  // its next command calls; when the entry returns, the command goes on with the user, or is
  // cancelled when the entry failed.
  CFxCommandFiber::Feeder feeder(m_kernel ? m_kernel->GetDocument() : nullptr);
  // The add-on's code may unload its own library (or another's whose code is further down the
  // stack): the library is closed only when no entry runs any more.
  NotifyingScope running;
  AddOn* previous = m_current;
  m_current = addOn;
  const int result = addOn->entry(message, code);
  m_current = Holds(previous) ? previous : nullptr;
  if (result != KVT_RESULT_OK)
    feeder.SetFailed();
  return result;
}

bool CFxLISPEngineImpl::LoadAddOn(const CFxString& path, CFxString& error)
{
  const QString file = path.toQString();
  if (FindAddOn(file))
    return true;
  if (!QFileInfo(file).isFile()) {
    error = CFxString(Tr("the file does not exist"));
    return false;
  }
  void* library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    error = CFxString(reason ? QString::fromLocal8Bit(reason) : Tr("it is not a library"));
    return false;
  }
  auto entry = reinterpret_cast<int (*)(int, int)>(dlsym(library, "kvt_entry"));
  if (!entry) {
    dlclose(library);
    error = CFxString(Tr("it has no kvt_entry function"));
    return false;
  }
  LibraryOpened(library);
  auto addOn = std::make_unique<AddOn>();
  addOn->path = Canonical(file);
  addOn->library = library;
  addOn->entry = entry;
  AddOn* loading = addOn.get();
  m_addOns.push_back(std::move(addOn));
  AddOnsChanged();
  const int answer = RunEntry(loading, KVT_ENTRY_LOAD, 0);
  if (answer != KVT_RESULT_OK) {
    if (Holds(loading))
      Close(loading);
    error = CFxString(Tr("it refused to load (its entry answered %1)").arg(answer));
    return false;
  }
  return true;
}

bool CFxLISPEngineImpl::UnloadAddOn(const CFxString& path)
{
  AddOn* addOn = FindAddOn(path.toQString());
  if (!addOn)
    return false;
  // An add-on that is unloaded again while it hears its unload message (its clean-up unloads
  // it, say) is already on its way out: the message is sent once.
  if (addOn->unloading)
    return true;
  addOn->unloading = true;
  RunEntry(addOn, KVT_ENTRY_UNLOAD, 0);
  if (Holds(addOn))
    Close(addOn);
  return true;
}

void CFxLISPEngineImpl::Close(AddOn* addOn)
{
  for (const QString& name : addOn->functions)
    m_lisp.RemoveNative(name);
  if (m_kernel)
    for (const QString& command : addOn->commands)
      m_kernel->UndefineCommand(command.toStdWString().c_str());
  if (m_current == addOn)
    m_current = nullptr;
  void* library = addOn->library;
  // Hooks, trackers and whatever else keeps the library's functions let them go with it (the
  // document's own let go with the document when it is going).
  LibraryClosing(library, reinterpret_cast<const void*>(addOn->entry), m_kernel ? m_kernel->GetDocument() : nullptr);
  for (auto it = m_addOns.begin(); it != m_addOns.end(); ++it) {
    if (it->get() == addOn) {
      m_addOns.erase(it);
      break;
    }
  }
  // Before the library goes: nothing found in it may be called after this.
  AddOnsChanged();
  CloseLibrary(library);
}

int CFxLISPEngineImpl::ListAddOnFiles(kvt_resbufW** files)
{
  if (!files)
    return KVT_RESULT_ERROR;
  *files = nullptr;
  KVTChain::Builder<kvt_resbufW> chain;
  for (const auto& addOn : m_addOns) {
    kvt_resbufW* node = KVTChain::NewW(KVT_RT_STRING);
    if (!node || (chain.Link(node), !KVTChain::SetText(node, addOn->path))) {
      KVTChain::Free(chain.Take());
      return KVT_RESULT_ERROR;
    }
  }
  *files = chain.Take();
  return KVT_RESULT_OK;
}

kvt_resbufW* CFxLISPEngineImpl::GetAddOnArguments()
{
  if (!m_inCall || !m_arguments)
    return nullptr;
  kvt_resbufW* copy = nullptr;
  KVTChain::Copy(m_arguments, &copy);
  return copy;
}

int CFxLISPEngineImpl::SetAddOnReturnValue(kvt_resbufW* value)
{
  if (!m_inCall) {
    KVTChain::Free(value);
    return KVT_RESULT_ERROR;
  }
  KVTChain::Free(m_returnValue);
  m_returnValue = value;
  return KVT_RESULT_OK;
}

int CFxLISPEngineImpl::DefineAddOnFunction(const char16_t* name, const char16_t* localName, const int* code)
{
  AddOn* addOn = m_current;
  const QString global = KVTText::FromW(name).trimmed().toUpper();
  if (!addOn || global.isEmpty() || global.contains(QLatin1Char(' ')))
    return KVT_RESULT_ERROR;
  const int value = code ? *code : 0;
  QStringList names{global};
  const QString local = KVTText::FromW(localName).trimmed().toUpper();
  if (!local.isEmpty() && local != global && !local.contains(QLatin1Char(' ')))
    names << local;
  for (const QString& each : names) {
    m_lisp.DefineNative(each, [this, addOn, value, each](LispInterpreter&, const LispValue* args, int count) {
      return CallAddOnFunction(addOn, value, each, args, count);
    });
    addOn->functions.insert(each);
    if (each.startsWith(QLatin1String("C:")) && each.size() > 2) {
      const QString command = each.mid(2);
      if (m_kernel && m_kernel->DefineCommand(command.toStdWString().c_str(), value) == 0)
        addOn->commands.insert(command);
    }
  }
  return KVT_RESULT_OK;
}

LispValue CFxLISPEngineImpl::CallAddOnFunction(AddOn* addOn, int code, const QString& name, const LispValue* args,
                                              int count)
{
  // The add-on may have been unloaded since the function was taken.
  if (!Holds(addOn))
    m_lisp.Error(Tr("%1: its add-on library is no longer loaded").arg(name));
  // The arguments as a chain of the interface: the engine's items of each value in turn.
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (int i = 0; i < count; ++i) {
    OdResBufPtr item = LispResBufConverter::ToResBuf(m_lisp, args[i]);
    if (item.isNull())
      continue;
    if (tail)
      tail->setNext(item.get());
    else
      head = item;
    tail = item->last();
  }
  kvt_resbufW* arguments = nullptr;
  KVTChain::FromEngine(head.get(), &arguments, true, false);

  // Nested calls (an add-on function evaluating LISP that calls another) keep their own state.
  kvt_resbufW* outerArguments = m_arguments;
  kvt_resbufW* outerValue = m_returnValue;
  const bool outerInCall = m_inCall;
  m_arguments = arguments;
  m_returnValue = nullptr;
  m_inCall = true;
  const int answer = RunEntry(addOn, KVT_ENTRY_INVOKE, code);
  kvt_resbufW* value = m_returnValue;
  KVTChain::Free(m_arguments);
  m_arguments = outerArguments;
  m_returnValue = outerValue;
  m_inCall = outerInCall;

  OdResBufPtr engineValue;
  const int converted = KVTChain::ToEngine(value, engineValue, nullptr);
  KVTChain::Free(value);
  if (answer != KVT_RESULT_OK && engineValue.isNull())
    m_lisp.Error(Tr("%1: the add-on function failed").arg(name));
  if (converted != KVT_RESULT_OK)
    m_lisp.Error(Tr("%1: the add-on function gave a value that LISP cannot hold").arg(name));
  // A function that returns nothing (5014) gives the silent value: at the command line its
  // command prints no "nil".
  if (!engineValue.isNull() && engineValue->restype() == 5014 && !engineValue->next())
    return m_lisp.Silent();
  return ValueOf(m_lisp, engineValue.get());
}
