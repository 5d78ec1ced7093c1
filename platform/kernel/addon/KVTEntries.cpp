// The C entries of kvt.h: each finds the active document's interface object (FXAPI()) and
// calls its slot. Without a document, or called from a thread other than the program's main
// thread, an entry answers the slot's failure value; no exception gets out to the add-on.
#include "CFxAPI.h"



namespace {

// Runs a slot call behind the checks that the entries share. The failure value arrives as a
// callable, so its expression is evaluated only when it is needed, and R fixes one return type for
// both outcomes.
template <class R>
struct Entry
{
  template <class Fail, class Call>
  static R Run(Fail fail, Call&& call)
  {
    CFxAPI* api = FXAPI();
    if (!api || !CFxAPI::OnItsThread())
      return fail();
    try {
      return call(*api);
    } catch (...) {
      return fail();
    }
  }
};

} // namespace

// Forms the whole body of an entry. The text of expr is pasted after the object, so it must read
// as a member call, and the capture by reference gives it the entry's parameters.
#define VX_KVT_CALL(ret, fail, expr)                                                              \
  return Entry<ret>::Run([]() -> ret { return fail; }, [&](CFxAPI& api) -> ret { return api.expr; });

#define VX_KVT_ENTRY_C(ret, name, cname, params, args, fail)                                     \
  extern "C" __attribute__((visibility("default"))) ret kvt_##cname params                       \
  {                                                                                               \
    VX_KVT_CALL(ret, fail, name args)                                                             \
  }
#define VX_KVT_ENTRY_No(ret, name, cname, params, args, fail)
// Pasting exp onto the macro name selects the expansion: C defines an exported function, No
// expands to nothing.
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) VX_KVT_ENTRY_##exp(ret, name, name, params, args, fail)
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) VX_KVT_ENTRY_##exp(ret, name, name, params, args, fail)
// Takes the exported name separately, so kvt_ plus cname can call a member that is called
// something else.
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail) VX_KVT_ENTRY_C(ret, name, cname, params, args, fail)
// Variable arguments cannot be passed on directly, so the member vname receives them as a va_list.
// The End object calls va_end on leaving the body, after the slot call has finished with the list.
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail)                             \
  extern "C" __attribute__((visibility("default"))) ret kvt_##name params                        \
  {                                                                                               \
    va_list arguments;                                                                            \
    va_start(arguments, last);                                                                    \
    struct End                                                                                    \
    {                                                                                             \
      va_list& list;                                                                              \
      ~End() { va_end(list); }                                                                    \
    } end{arguments};                                                                             \
    VX_KVT_CALL(ret, fail, vname(last, arguments))                                                \
  }
#define VX_KVT_LATER(slot, owner, name)
#include "KVTSlots.def"
