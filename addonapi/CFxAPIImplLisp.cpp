// CFxAPIImpl: the LISP-side operations of add-ons: what they hand to the document's LISP engine
// through the forwarding slots (CKVTWrapper), the values of their functions, evaluations, and
// loading and unloading add-on applications through the loader.
#include "CFxAPIImpl.h"

#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"

#include <cstring>

namespace {

// Reported when a result node or its text can't be allocated, so a caller can tell this from a
// plain KVT_RESULT_ERROR.
constexpr int kNoMemory = -5000;

// The wide text of an 8-bit argument, alive for the call.
using KVTText::Wide;

// The process-wide evaluation guard: set while an add-on's evaluation runs.
bool g_evaluating = false;

struct EvaluationGuard
{
  // The flag is a plain bool, not a counter: a second guard inside a running evaluation would
  // clear it when it ends, while the outer evaluation is still running. EvaluateTextW therefore
  // tests the flag before it constructs a guard. The destructor clears it on every way out, an
  // exception included.
  EvaluationGuard() { g_evaluating = true; }
  ~EvaluationGuard() { g_evaluating = false; }
  EvaluationGuard(const EvaluationGuard&) = delete;
  EvaluationGuard& operator=(const EvaluationGuard&) = delete;
};

// Widens a 16-bit engine result by sign.
int Widen(int result)
{
  // Only the low 16 bits count, and they are read as signed: an engine result of 60536 (0xEC78)
  // becomes -5000, while values from 0 to 32767 stay as they are.
  return int(std::int16_t(result));
}

// Hands a wide output chain to an 8-bit out-parameter, freeing the wide one.
void Narrow(kvt_resbufW* wide, kvt_resbufA** output)
{
  // The out-parameter is optional. Without one the wide chain is still freed below, so a caller
  // must not touch it after this call; with one, a null chain is written as null.
  if (output)
    *output = wide ? KVTChain::ToNarrow(wide) : nullptr;
  KVTChain::Free(wide);
}

} // namespace

// Common last step of the single-value operations. They pass their node on unchecked, so a failed
// allocation arrives here as null and becomes kNoMemory in one place. The node isn't freed here
// after the hand-over, and callers must not use it again.
int CFxAPIImpl::ReturnValue(kvt_resbufW* value)
{
  if (!value)
    return kNoMemory;
  return Widen(LispSetReturnValue(value));
}

int CFxAPIImpl::LispDefineFunctionA(const char* name, const char* localName)
{
  // Both temporaries last until the end of the full expression, so the pointers stay valid for the
  // whole wide call. OnApiCall is left to the wide form, so that one add-on call is announced
  // once; the other forwarding 8-bit forms do the same.
  return LispDefineFunctionW(Wide(name).get(), Wide(localName).get());
}

int CFxAPIImpl::LispDefineFunctionW(const char16_t* name, const char16_t* localName)
{
  OnApiCall();
  // The null third argument marks a definition without a code. LispDefineFunctionCodeW uses the
  // same slot but passes an address, so a code of 0 still differs from no code.
  return Widen(LispDefineFunction(name, localName, nullptr));
}

int CFxAPIImpl::LispDefineFunctionCodeA(const char* name, const char* localName, int code)
{
  return LispDefineFunctionCodeW(Wide(name).get(), Wide(localName).get(), code);
}

int CFxAPIImpl::LispDefineFunctionCodeW(const char16_t* name, const char16_t* localName, int code)
{
  OnApiCall();
  // The address is that of the by-value parameter, so it is valid only until this call returns.
  return Widen(LispDefineFunction(name, localName, &code));
}

int CFxAPIImpl::LispEngineOperation14A(const char* text, int value)
{
  return LispEngineOperation14W(Wide(text).get(), value);
}

int CFxAPIImpl::LispEngineOperation14W(const char16_t* text, int value)
{
  OnApiCall();
  return Widen(LispEngineOperation14(text, value));
}

int CFxAPIImpl::LispEngineOperation13A(const char* text)
{
  return LispEngineOperation13W(Wide(text).get());
}

int CFxAPIImpl::LispEngineOperation13W(const char16_t* text)
{
  OnApiCall();
  return Widen(LispEngineOperation13(text));
}

int CFxAPIImpl::LispEngineOperation5A(const char* text)
{
  return LispEngineOperation5W(Wide(text).get());
}

int CFxAPIImpl::LispEngineOperation5W(const char16_t* text)
{
  OnApiCall();
  return Widen(LispEngineOperation5(text));
}

int CFxAPIImpl::LispEngineOperation6A(const char* text)
{
  return LispEngineOperation6W(Wide(text).get());
}

int CFxAPIImpl::LispEngineOperation6W(const char16_t* text)
{
  OnApiCall();
  // Operations 6 and 7 share one slot and differ only in this last argument, 1 here and 0 in
  // LispEngineOperation7W.
  return Widen(LispEngineOperation6Or7(text, 1));
}

int CFxAPIImpl::LispEngineOperation7A(const char* text)
{
  return LispEngineOperation7W(Wide(text).get());
}

int CFxAPIImpl::LispEngineOperation7W(const char16_t* text)
{
  OnApiCall();
  return Widen(LispEngineOperation6Or7(text, 0));
}

kvt_resbufA* CFxAPIImpl::LispGetArgumentsA()
{
  kvt_resbufA* narrow = nullptr;
  // Narrow frees the wide chain after converting it, so only the 8-bit copy is left, and it
  // belongs to the caller.
  Narrow(LispGetArgumentsW(), &narrow);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::LispGetArgumentsW()
{
  OnApiCall();
  // The chain is the caller's to free: the 8-bit form does so through Narrow.
  return LispGetArguments();
}

int CFxAPIImpl::ReturnShort(int value)
{
  OnApiCall();
  kvt_resbufW* node = KVTChain::NewW(5003);
  // Keeps the low 16 bits, so values outside -32768 to 32767 wrap: 70000 is returned as 4464. A
  // null node skips the assignment and is reported by ReturnValue.
  if (node)
    node->value.int16 = std::int16_t(value);
  return ReturnValue(node);
}

int CFxAPIImpl::ReturnReal(double value)
{
  OnApiCall();
  kvt_resbufW* node = KVTChain::NewW(5001);
  if (node)
    node->value.real = value;
  return ReturnValue(node);
}

int CFxAPIImpl::ReturnPoint(const double* point)
{
  OnApiCall();
  if (!point)
    return KVT_RESULT_ERROR;
  kvt_resbufW* node = KVTChain::NewW(5009);
  // Copies the full size of the node's point field, so the caller's array must be at least that
  // large.
  if (node)
    std::memcpy(node->value.point, point, sizeof(node->value.point));
  return ReturnValue(node);
}

int CFxAPIImpl::ReturnEmptyList()
{
  OnApiCall();
  return ReturnValue(KVTChain::NewW(5019));
}

int CFxAPIImpl::ReturnType5021()
{
  OnApiCall();
  return ReturnValue(KVTChain::NewW(5021));
}

int CFxAPIImpl::ReturnType5014()
{
  OnApiCall();
  return ReturnValue(KVTChain::NewW(5014));
}

int CFxAPIImpl::ReturnStringA(const char* text)
{
  OnApiCall();
  kvt_resbufW* node = KVTChain::NewW(5005);
  // If the text can't be stored, the node is freed and replaced by null, so that ReturnValue
  // reports kNoMemory instead of handing over a node without its text.
  if (node && !KVTChain::SetText(node, KVTText::FromA(text))) {
    KVTChain::Free(node);
    node = nullptr;
  }
  return ReturnValue(node);
}

int CFxAPIImpl::ReturnStringW(const char16_t* text)
{
  OnApiCall();
  kvt_resbufW* node = KVTChain::NewW(5005);
  if (node && !KVTChain::SetText(node, KVTText::FromW(text))) {
    KVTChain::Free(node);
    node = nullptr;
  }
  return ReturnValue(node);
}

int CFxAPIImpl::ReturnEntityName(const std::uint32_t* name)
{
  OnApiCall();
  // A null name is a caller's error and is refused before a node is allocated. Otherwise two
  // consecutive 32-bit words are read from it.
  if (!name)
    return KVT_RESULT_ERROR;
  kvt_resbufW* node = KVTChain::NewW(5006);
  if (node) {
    node->value.name[0] = name[0];
    node->value.name[1] = name[1];
  }
  return ReturnValue(node);
}

int CFxAPIImpl::ReturnListA(const kvt_resbufA* list)
{
  // Null is a valid argument here and gives the same 5019 node as ReturnEmptyList, so it must be
  // told apart from a failed conversion, which also yields null.
  if (!list)
    return ReturnListW(nullptr);
  kvt_resbufW* wide = KVTChain::ToWide(list);
  if (!wide)
    return KVT_RESULT_ERROR;
  const int result = ReturnListW(wide);
  // ReturnListW builds nodes of its own, so the widened chain is still ours to free.
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::ReturnListW(const kvt_resbufW* list)
{
  OnApiCall();
  if (!list)
    return ReturnValue(KVTChain::NewW(5019));
  // Must come before the loop below, which has no bound but a null next pointer. Nothing has been
  // allocated yet, so there is nothing to undo.
  if (KVTChain::Length(list) < 0)
    return KVT_RESULT_ERROR;
  // Collects the result until Take hands it over. Each failing path frees what has been linked so
  // far, so a partly built list never reaches the engine.
  KVTChain::Builder<kvt_resbufW> out;
  auto add = [&](int type) {
    kvt_resbufW* node = KVTChain::NewW(type);
    if (node)
      out.Link(node);
    return node;
  };
  // The copied nodes are enclosed between a 5016 and a 5017 node. Input types 5003, 5014, 5005
  // give 5016, 5003, 5005, 5017; if every node is skipped, the two enclosing nodes remain.
  if (!add(5016)) {
    KVTChain::Free(out.Take());
    return kNoMemory;
  }
  for (const kvt_resbufW* node = list; node; node = node->next) {
    const int type = node->restype;
    // Other types are dropped silently and the rest of the list is still returned: 5011 to 5015
    // and 5020 fall in the gaps, as does anything outside 5001 to 5021.
    if (!((type >= 5001 && type <= 5010) || (type >= 5016 && type <= 5019) || type == 5021))
      continue;
    // A copy of the node alone, its value by its class (texts duplicated).
    kvt_resbufW alone = *node;
    // Without this cut, each round would copy the whole rest of the chain. The local node still
    // shares its text with the caller's node, so it must not be freed.
    alone.next = nullptr;
    kvt_resbufW* copy = nullptr;
    if (KVTChain::Copy(&alone, &copy) != KVT_RESULT_OK) {
      KVTChain::Free(out.Take());
      return kNoMemory;
    }
    out.Link(copy);
  }
  if (!add(5017)) {
    KVTChain::Free(out.Take());
    return kNoMemory;
  }
  return Widen(LispSetReturnValue(out.Take()));
}

int CFxAPIImpl::ReturnChainA(const kvt_resbufA* chain)
{
  if (!chain)
    return KVT_RESULT_ERROR;
  kvt_resbufW* wide = KVTChain::ToWide(chain);
  if (!wide)
    return KVT_RESULT_ERROR;
  const int result = ReturnChainW(wide);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::ReturnChainW(const kvt_resbufW* chain)
{
  OnApiCall();
  if (!chain)
    return KVT_RESULT_ERROR;
  // The copy keeps the caller's chain out of the engine's hands; ReturnChainA relies on this when
  // it frees its widened chain straight after the call.
  kvt_resbufW* copy = nullptr;
  const int copied = KVTChain::Copy(chain, &copy);
  if (copied != KVT_RESULT_OK)
    return copied;
  return LispSetReturnValue(copy);
}

int CFxAPIImpl::LispEngineOperation4A(const kvt_resbufA* input, kvt_resbufA** output)
{
  kvt_resbufW* wide = input ? KVTChain::ToWide(input) : nullptr;
  // Starts as null so that Narrow has a defined value to work on even if the operation writes no
  // output.
  kvt_resbufW* out = nullptr;
  const int result = LispEngineOperation4W(wide, &out);
  KVTChain::Free(wide);
  Narrow(out, output);
  return result;
}

int CFxAPIImpl::LispEngineOperation4W(const kvt_resbufW* input, kvt_resbufW** output)
{
  OnApiCall();
  return Widen(LispEngineOperation4(input, output));
}

int CFxAPIImpl::EvaluateTextA(const char* text, kvt_resbufA** output)
{
  // Repeats the test of the wide form because Narrow would otherwise overwrite the caller's output
  // with null. A refused nested call leaves it untouched in both forms.
  if (g_evaluating)
    return KVT_RESULT_ERROR;
  kvt_resbufW* out = nullptr;
  const int result = EvaluateTextW(Wide(text).get(), &out);
  Narrow(out, output);
  return result;
}

int CFxAPIImpl::EvaluateTextW(const char16_t* text, kvt_resbufW** output)
{
  OnApiCall();
  if (g_evaluating)
    return KVT_RESULT_ERROR;
  // Cleared only once the call is accepted, so an evaluation that yields no value doesn't leave an
  // old pointer behind.
  if (output)
    *output = nullptr;
  const EvaluationGuard guard;
  const int status = EvaluateLispText(text, output);
  // No engine: nothing was evaluated.
  return status == 0 ? KVT_RESULT_ERROR : status;
}

kvt_resbufA* CFxAPIImpl::LispEngineOperation9A()
{
  kvt_resbufA* narrow = nullptr;
  Narrow(LispEngineOperation9W(), &narrow);
  return narrow;
}

kvt_resbufW* CFxAPIImpl::LispEngineOperation9W()
{
  OnApiCall();
  return LispEngineOperation9();
}

int CFxAPIImpl::LoadApplicationA(const char* path)
{
  return LoadApplicationW(Wide(path).get());
}

int CFxAPIImpl::LoadApplicationW(const char16_t* path)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  CFxApplications* applications = services ? services->GetApplications() : nullptr;
  const QString file = KVTText::FromW(path);
  if (!applications || file.isEmpty())
    return KVT_RESULT_ERROR;
  // The loader's record loads the library into the engine; it never comes back here.
  CFxAppInfo* record = applications->LoadApplication(GetDocument(), CFxString(file));
  if (!record)
    return KVT_RESULT_ERROR;
  // A record alone doesn't mean success: states 3 and 4 count as failure, all others as loaded.
  const int state = record->GetState();
  return state == 3 || state == 4 ? KVT_RESULT_ERROR : KVT_RESULT_OK;
}

int CFxAPIImpl::UnloadApplicationA(const char* path)
{
  return UnloadApplicationW(Wide(path).get());
}

int CFxAPIImpl::UnloadApplicationW(const char16_t* path)
{
  OnApiCall();
  CFxSystemServices* services = GetFxSystemServices();
  CFxApplications* applications = services ? services->GetApplications() : nullptr;
  if (!applications)
    return KVT_RESULT_ERROR;
  return applications->UnloadApplication(GetDocument(), CFxString(KVTText::FromW(path))) ? KVT_RESULT_OK
                                                                                          : KVT_RESULT_ERROR;
}

int CFxAPIImpl::LispEngineOperation3A(const char* text, kvt_resbufA** output)
{
  kvt_resbufW* out = nullptr;
  const int result = LispEngineOperation3W(Wide(text).get(), &out);
  Narrow(out, output);
  return result;
}

int CFxAPIImpl::LispEngineOperation3W(const char16_t* text, kvt_resbufW** output)
{
  OnApiCall();
  return Widen(LispEngineOperation3(text, output));
}

int CFxAPIImpl::LispEngineOperation10A(const char* text, const kvt_resbufA* chain)
{
  // No chain is passed on as null. The widened copy lives until the operation has returned and is
  // then freed here, so the caller's chain is only read.
  kvt_resbufW* wide = chain ? KVTChain::ToWide(chain) : nullptr;
  const int result = LispEngineOperation10W(Wide(text).get(), wide);
  KVTChain::Free(wide);
  return result;
}

int CFxAPIImpl::LispEngineOperation10W(const char16_t* text, const kvt_resbufW* chain)
{
  OnApiCall();
  return Widen(LispEngineOperation10(text, chain));
}
