// CKVTWrapper: command calls from add-ons. A list of a command name and its answers (from a C
// argument list or a chain) runs through the document's command processing as typed input;
// commands are also looked up to undefine, redefine and translate them.
#include "CKVTWrapper.h"
#include "CFxCommandContext.h"

#include "CFxCommandFiber.h"
#include "CFxDocument.h"
#include "CFxDrawingView.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <cstring>
#include <type_traits>

namespace {

using KVTText::Wide;

// A variable of the drawing as an integer (0 when it cannot be read).
int IntegerVariable(OdDbDatabase* database, const char16_t* name)
{
  if (!database)
    return 0;
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
    if (info.isNull() || !info->getFunc())
      return 0;
    const OdResBufPtr value = info->getFunc()(database);
    return value.isNull() ? 0 : int(value->getInt64());
  } catch (const OdError&) {
    return 0;
  }
}

OdEdCommandPtr FindCommand(const QString& name, int flags)
{
  OdEdCommandStack* stack = odedRegCmds();
  if (!stack || name.isEmpty())
    return OdEdCommandPtr();
  try {
    return stack->lookupCmd(OdString(name), flags);
  } catch (const OdError&) {
    return OdEdCommandPtr();
  }
}

} // namespace

// Runs a list read from an argument list: the chain the build operations make of it (the
// same reading of values by class), balanced in its list-begin and list-end codes.
template <class Node>
int CKVTWrapper::RunFrom(int code, va_list arguments)
{
  OnApiCall();
  if (code == 0)
    return KVT_RESULT_NONE;
  Node* list = BuildFrom<Node>(code, arguments, Drawing());
  if (!list)
    return KVT_RESULT_ERROR;
  int depth = 0;
  for (const Node* node = list; node && depth >= 0; node = node->next)
    depth += node->restype == 5016 ? 1 : node->restype == 5017 ? -1 : 0;
  int result = KVT_RESULT_ERROR;
  if (depth == 0) {
    if constexpr (std::is_same_v<Node, kvt_resbufW>) {
      result = RunCommandListW(list);
    } else {
      result = RunCommandListA(list);
    }
  }
  KVTChain::Free(list);
  return result;
}

int CKVTWrapper::RunCommandVarA(int code, va_list arguments)
{
  return RunFrom<kvt_resbufA>(code, arguments);
}

int CKVTWrapper::RunCommandA(int code, ...)
{
  va_list arguments;
  va_start(arguments, code);
  const int result = RunCommandVarA(code, arguments);
  va_end(arguments);
  return result;
}

int CKVTWrapper::RunCommandVarW(int code, va_list arguments)
{
  return RunFrom<kvt_resbufW>(code, arguments);
}

int CKVTWrapper::RunCommandW(int code, ...)
{
  va_list arguments;
  va_start(arguments, code);
  const int result = RunCommandVarW(code, arguments);
  va_end(arguments);
  return result;
}

int CKVTWrapper::RunCommandListA(const kvt_resbufA* chain)
{
  kvt_resbufW* wide = chain ? KVTChain::ToWide(chain) : nullptr;
  if (chain && !wide)
    return KVT_RESULT_ERROR;
  const int result = RunCommandListW(wide);
  KVTChain::Free(wide);
  return result;
}

int CKVTWrapper::RunCommandListW(const kvt_resbufW* chain)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  OdDbDatabase* database = Drawing();
  if (!services || !m_document)
    return KVT_RESULT_ERROR;
  // 2D points become 3D points at the drawing's elevation (on a copy: the chain is the add-on's).
  kvt_resbufW* copy = nullptr;
  if (chain && KVTChain::Copy(chain, &copy) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  const double elevation = Elevation(database);
  for (kvt_resbufW* node = copy; node; node = node->next) {
    if (node->restype == 5002) {
      node->restype = 5009;
      node->value.point[2] = elevation;
    }
  }
  OdResBufPtr list;
  const int converted = AddOnChainToEngine(copy, list);
  KVTChain::Free(copy);
  if (converted != KVT_RESULT_OK || list.isNull())
    list = OdResBuf::newRb(-5002);
  CFxSystemServices::CFxExpressionParserData options;
  const bool quiet = IntegerVariable(database, u"CMDECHO") == 0;
  options.m_bSuppressSystemOutput = quiet;
  options.m_bSuppressCommandOutput = quiet;
  options.m_bSuppressCommandNames = quiet;
  options.m_bUCS = true;
  options.m_bContinuousCommand = true;
  // The command runs on a fiber of the add-on function's call (the LISP engine keeps one per
  // call): when the list runs out at a prompt, the command waits there for the next call's
  // answers and this call returns 5100. Called outside a function, the command that waits when
  // this call ends asks the user.
  OdResBufPtr result;
  if (CFxCommandFiber::Feeder* feeder = CFxCommandFiber::CurrentFeeder(m_document)) {
    result = feeder->Send(options, list);
  } else {
    CFxCommandFiber::Feeder own(m_document);
    result = own.Send(options, list);
  }
  // Unless DEVOPTIONS says not to, the drawing's view shows what the command did.
  if ((IntegerVariable(database, u"DEVOPTIONS") & 2) == 0)
    if (CFxDrawingView* view = m_document->GetDrawingView())
      view->Redraw();
  const int first = result.isNull() ? -5001 : result->restype();
  if (first == 5000 || first == 5100)
    return KVT_RESULT_OK;
  return first == -5002 ? KVT_RESULT_CANCEL : KVT_RESULT_ERROR;
}

int CKVTWrapper::SetCommandContextValue(int value)
{
  OnApiCall();
  // The value the command parser reads back from the context (and clears at each command).
  if (CFxCommandContext* context = m_document ? CFxCommandContext::Of(m_document) : nullptr)
    context->SetStateValue(value);
  return KVT_RESULT_OK;
}

int CKVTWrapper::RedefineCommandA(const char* name)
{
  return RedefineCommandW(Wide(name).get());
}

int CKVTWrapper::RedefineCommandW(const char16_t* name)
{
  OnApiCall();
  const OdEdCommandPtr command = FindCommand(KVTText::FromW(name), OdEdCommandStack::kBoth);
  if (command.isNull())
    return KVT_RESULT_ERROR;
  command->undefine(false);
  return KVT_RESULT_OK;
}

int CKVTWrapper::UndefineCommandA(const char* name)
{
  return UndefineCommandW(Wide(name).get());
}

int CKVTWrapper::UndefineCommandW(const char16_t* name)
{
  OnApiCall();
  const OdEdCommandPtr command = FindCommand(KVTText::FromW(name), OdEdCommandStack::kBoth);
  if (command.isNull())
    return KVT_RESULT_ERROR;
  command->undefine(true);
  return KVT_RESULT_OK;
}

int CKVTWrapper::GetCommandGlobalNameA(const char* name, char** globalName)
{
  OnApiCall();
  if (!globalName)
    return KVT_RESULT_ERROR;
  *globalName = nullptr;
  const OdEdCommandPtr command = FindCommand(KVTText::FromA(name), OdEdCommandStack::kBoth);
  if (command.isNull())
    return KVT_RESULT_ERROR;
  return CopyStringOutA(command->globalName().qstr(), globalName);
}

int CKVTWrapper::TranslateCommandNameW(const char16_t* name, char16_t** otherName)
{
  OnApiCall();
  if (!otherName)
    return KVT_RESULT_ERROR;
  *otherName = nullptr;
  const QString text = KVTText::FromW(name);
  QString other;
  OdEdCommandPtr command = FindCommand(text, OdEdCommandStack::kGlobal);
  if (!command.isNull()) {
    other = command->localName().qstr();
  } else {
    command = FindCommand(text, OdEdCommandStack::kLocal);
    if (command.isNull())
      return KVT_RESULT_ERROR;
    other = command->globalName().qstr();
  }
  return CopyStringOutW(other, otherName);
}
