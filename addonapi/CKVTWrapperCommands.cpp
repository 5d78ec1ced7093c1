// CKVTWrapper: command calls from add-ons. A list of a command name and its answers (from a C
// argument list or a chain) runs through the document's command processing as typed input;
// commands are also looked up to undefine, redefine and translate them.
#include "CKVTWrapper.h"

#include "CFxDocument.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <cstring>

namespace {

constexpr int kNoMemory = -5000;
constexpr int kErrnoUnsupportedCode = 13;
constexpr int kErrnoNotAppended = 52;

struct Wide
{
  explicit Wide(const char* text) : text(KVTText::FromA(text)) {}
  const char16_t* get() const { return reinterpret_cast<const char16_t*>(text.utf16()); }
  QString text;
};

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

template <class Node>
static int RunFrom(CKVTWrapper& api, int code, va_list arguments, double elevation, int& errnoOut)
{
  using Char = std::conditional_t<std::is_same_v<Node, kvt_resbufW>, char16_t, char>;
  KVTChain::Builder<kvt_resbufW> chain;
  auto fail = [&](int result) {
    KVTChain::Free(chain.Take());
    return result;
  };
  auto add = [&](int type) -> kvt_resbufW* {
    kvt_resbufW* node = KVTChain::NewW(type);
    if (node)
      chain.Link(node);
    return node;
  };
  int depth = 0;
  for (int count = 0; code != 0 && code != 5000; ++count) {
    if (count >= KVTChain::kMaxNodes)
      return fail(KVT_RESULT_ERROR);
    const int cls = KVTChain::ValueClass(code);
    kvt_resbufW* node = nullptr;
    switch (cls) {
    case 5001:
    case 5004: {
      const double value = va_arg(arguments, double);
      if (!(node = add(code)))
        break;
      node->value.real = value;
      break;
    }
    case 5002:
    case 5008:
    case 5009: {
      const double* point = va_arg(arguments, const double*);
      if (!(node = add(cls == 5002 ? 5009 : code)))
        break;
      if (point)
        std::memcpy(node->value.point, point, sizeof(node->value.point));
      if (cls == 5002)
        node->value.point[2] = elevation;
      break;
    }
    case 5003: {
      const int value = va_arg(arguments, int);
      if ((node = add(code)))
        node->value.int16 = std::int16_t(value);
      break;
    }
    case 5006:
    case 5007: {
      const std::uint32_t* name = va_arg(arguments, const std::uint32_t*);
      if ((node = add(code)) && name) {
        node->value.name[0] = name[0];
        node->value.name[1] = name[1];
      }
      break;
    }
    case 5010: {
      const std::int32_t value = va_arg(arguments, std::int32_t);
      if ((node = add(code)))
        node->value.int32 = value;
      break;
    }
    case 5014:
    case 5018:
    case 5019:
    case 5021:
    case -3:
      node = add(code);
      break;
    case 5016:
      ++depth;
      node = add(code);
      break;
    case 5017:
      --depth;
      node = add(code);
      break;
    case 5020:
    case 5005:
    case -4:
    case -5: {
      const Char* text = va_arg(arguments, const Char*);
      const QString value = std::is_same_v<Char, char16_t> ? KVTText::FromW(reinterpret_cast<const char16_t*>(text))
                                                          : KVTText::FromA(reinterpret_cast<const char*>(text));
      if ((node = add(code == 5020 ? 0 : code)) && !KVTChain::SetText(node, value))
        return fail(kNoMemory);
      break;
    }
    case 5022: {
      const int count = va_arg(arguments, int);
      const void* bytes = va_arg(arguments, const void*);
      if ((node = add(code)) && !KVTChain::SetBinary(node, bytes, count)) {
        errnoOut = kErrnoUnsupportedCode;
        return fail(KVT_RESULT_ERROR);
      }
      break;
    }
    default:
      errnoOut = kErrnoUnsupportedCode;
      return fail(KVT_RESULT_ERROR);
    }
    if (!node) {
      errnoOut = kErrnoNotAppended;
      return fail(kNoMemory);
    }
    code = va_arg(arguments, int);
  }
  if (depth != 0)
    return fail(KVT_RESULT_ERROR);
  kvt_resbufW* list = chain.Take();
  const int result = api.RunCommandListW(list);
  KVTChain::Free(list);
  return result;
}

int CKVTWrapper::RunCommandVarA(int code, va_list arguments)
{
  OnApiCall();
  if (code == 0)
    return KVT_RESULT_NONE;
  int errnoValue = 0;
  const int result = RunFrom<kvt_resbufA>(*this, code, arguments, Elevation(Drawing()), errnoValue);
  if (errnoValue)
    SetErrno(errnoValue);
  return result;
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
  OnApiCall();
  if (code == 0)
    return KVT_RESULT_NONE;
  int errnoValue = 0;
  const int result = RunFrom<kvt_resbufW>(*this, code, arguments, Elevation(Drawing()), errnoValue);
  if (errnoValue)
    SetErrno(errnoValue);
  return result;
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
  const OdResBufPtr result = services->SendCommand(&options, list);
  const int first = result.isNull() ? -5001 : result->restype();
  if (first == 5000 || first == 5100)
    return KVT_RESULT_OK;
  return first == -5002 ? KVT_RESULT_CANCEL : KVT_RESULT_ERROR;
}

int CKVTWrapper::SetCommandContextValue(int)
{
  OnApiCall();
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
