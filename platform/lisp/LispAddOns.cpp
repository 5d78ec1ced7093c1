// CFxLISPEngineImpl: add-on libraries of the C interface (kvt.h). A library is opened by the
// document's kernel (CFxLISPKernel::LoadLibrary: dlopen with RTLD_NOW | RTLD_LOCAL, every symbol
// resolved at once, its own names kept to itself), must export kvt_entry and must answer its load message with 5100; otherwise it is closed and
// the reason given. Its functions become LISP functions that call its entry with their code;
// "C:" functions also become commands. Unloading runs its unload entry, removes its functions
// and commands and closes it.
#include "CFxLISPEngineImpl.h"

#include "CFxLISPKernel.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "LispListBuilder.h"
#include "LispReader.h"
#include "LispResBufConverter.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <new>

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

// The value that starts at item of an engine chain: the item itself, or the list from its
// list-begin to the matching list-end. item moves past it (null at the chain's end).
LispValue NextValue(LispInterpreter& lisp, const OdResBuf*& item)
{
  const OdResBuf* rb = item;
  if (!rb)
    return LispValue();
  item = rb->next();
  if (rb->restype() != OdResBuf::kRtListBeg)
    return LispResBufConverter::FromResBuf(lisp, rb);
  std::vector<LispListBuilder> open;
  for (; rb; rb = rb->next()) {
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
        item = rb->next();
        return list;
      }
      open.back().Add(list);
    } else if (!open.empty()) {
      open.back().Add(LispResBufConverter::FromResBuf(lisp, rb));
    }
  }
  // A list that is not closed (or nested too deep) gives nothing, and nothing after it is read.
  item = nullptr;
  return LispValue();
}

// An engine chain as a LISP value: a single item, or the list between list-begin and list-end.
LispValue ValueOf(LispInterpreter& lisp, const OdResBuf* chain)
{
  return NextValue(lisp, chain);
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
  // The document's kernel opens the library; this engine holds it from then on.
  if (!m_kernel) {
    error = CFxString(Tr("its drawing is closing"));
    return false;
  }
  dlerror();
  void* library = m_kernel->LoadLibrary(file.toStdWString().c_str());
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

  // The add-on asked that the evaluation stop (operation 0): it ends here, cancelled, as
  // when the user presses Escape.
  if (m_stopRequested) {
    m_stopRequested = false;
    KVTChain::Free(value);
    throw LispError{QCoreApplication::translate("Lisp", "Function cancelled"), true};
  }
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

// --- The numbered operations of the add-on interface -------------------------------------------

LispSymbol* CFxLISPEngineImpl::VariableOf(const QString& text)
{
  // A name is short; a long text is no name and is not read at all.
  if (text.trimmed().isEmpty() || text.size() > 1024)
    return nullptr;
  try {
    LispReader reader(m_lisp, text);
    LispValue form;
    LispValue more;
    if (!reader.Next(form) || reader.Next(more) || form.type() != LispType::Symbol)
      return nullptr;
    return AsSymbol(form);
  } catch (const LispError&) {
    return nullptr;
  }
}

bool CFxLISPEngineImpl::HandOut(const LispValue& value, kvt_resbufW** output)
{
  // nil is the empty list, as an add-on's own functions give it.
  const OdResBufPtr chain =
    value.isNil() ? OdResBuf::newRb(OdResBuf::kRtNil) : LispResBufConverter::ToResBuf(m_lisp, value);
  return !chain.isNull() && KVTChain::FromEngine(chain.get(), output, true, false) == KVT_RESULT_OK;
}

int CFxLISPEngineImpl::Operation(int number, const OperationArguments& arguments)
{
  if (arguments.output)
    *arguments.output = nullptr;
  try {
    switch (number) {
    case 0:
      if (!m_evaluating)
        return KVT_RESULT_ERROR;
      m_stopRequested = arguments.value != 0;
      return KVT_RESULT_OK;
    case 3: {
      LispSymbol* variable = VariableOf(KVTText::FromW(arguments.text));
      return variable && arguments.output && HandOut(variable->value, arguments.output) ? KVT_RESULT_OK
                                                                                         : KVT_RESULT_ERROR;
    }
    case 4: {
      OdResBufPtr chain;
      if (!arguments.input || KVTChain::ToEngine(arguments.input, chain, Drawing()) != KVT_RESULT_OK
          || chain.isNull() || chain->restype() != OdResBuf::kRtString)
        return KVT_RESULT_ERROR;
      const QString called = chain->getString().qstr();
      const LispSymbol* name = VariableOf(called);
      const LispValue function = name ? name->value : LispValue();
      if (function.type() != LispType::Builtin && function.type() != LispType::Function) {
        ReportError(Tr("no function named %1").arg(called.left(64)));
        return KVT_RESULT_ERROR;
      }
      std::vector<LispValue> values;
      for (const OdResBuf* item = chain->next(); item;)
        values.push_back(NextValue(m_lisp, item));
      LispValue value;
      bool cancelled = false;
      const bool done = Run([&]() { return m_lisp.Call(function, values); }, value, cancelled, false);
      if (done && arguments.output && !HandOut(value, arguments.output))
        return KVT_RESULT_ERROR;
      return StatusOf(done, cancelled);
    }
    case 5: {
      const QString path = KVTText::FromW(arguments.text);
      if (path.trimmed().isEmpty())
        return KVT_RESULT_ERROR;
      LispValue value;
      bool cancelled = false;
      const bool done = Run(path, value, cancelled, true);
      return StatusOf(done, cancelled);
    }
    case 6: {
      const LispSymbol* name = VariableOf(KVTText::FromW(arguments.text));
      const LispType type = name ? name->value.type() : LispType::Nil;
      return type == LispType::Builtin || type == LispType::Function ? KVT_RESULT_OK : KVT_RESULT_ERROR;
    }
    case 7: {
      const LispSymbol* variable = VariableOf(KVTText::FromW(arguments.text));
      return variable && !variable->value.isNil() ? KVT_RESULT_OK : KVT_RESULT_ERROR;
    }
    case 9: {
      if (!m_current || !arguments.output)
        return KVT_RESULT_ERROR;
      QStringList names(m_current->functions.begin(), m_current->functions.end());
      names.sort();
      KVTChain::Builder<kvt_resbufW> chain;
      for (const QString& name : names) {
        kvt_resbufW* node = KVTChain::NewW(KVT_RT_STRING);
        if (!node || (chain.Link(node), !KVTChain::SetText(node, name))) {
          KVTChain::Free(chain.Take());
          return -5000;
        }
      }
      *arguments.output = chain.Take();
      return KVT_RESULT_OK;
    }
    case 10:
    case 14: {
      LispSymbol* variable = VariableOf(KVTText::FromW(arguments.text));
      if (!variable || variable->constant)
        return KVT_RESULT_ERROR;
      LispValue value = LispValue::Int(arguments.value);
      if (number == 10) {
        OdResBufPtr chain;
        if (arguments.input && KVTChain::ToEngine(arguments.input, chain, Drawing()) != KVT_RESULT_OK)
          return KVT_RESULT_ERROR;
        value = ValueOf(m_lisp, chain.get());
      }
      variable->value = value;
      return KVT_RESULT_OK;
    }
    case 13: {
      AddOn* addOn = m_current;
      const LispSymbol* name = VariableOf(KVTText::FromW(arguments.text));
      if (!addOn || !name || !addOn->functions.contains(name->name))
        return KVT_RESULT_ERROR;
      m_lisp.RemoveNative(name->name);
      addOn->functions.remove(name->name);
      if (name->name.startsWith(QLatin1String("C:"))) {
        const QString command = name->name.mid(2);
        if (addOn->commands.remove(command) && m_kernel)
          m_kernel->UndefineCommand(command.toStdWString().c_str());
      }
      return KVT_RESULT_OK;
    }
    case 17:
      return 0;
    case 18:
    case 19:
    case 20:
      return KVT_RESULT_OK;
    default:
      return KVT_RESULT_ERROR;
    }
  } catch (const LispError&) {
  } catch (const OdError&) {
  } catch (const std::bad_alloc&) {
  }
  if (arguments.output) {
    KVTChain::Free(*arguments.output);
    *arguments.output = nullptr;
  }
  return KVT_RESULT_ERROR;
}
