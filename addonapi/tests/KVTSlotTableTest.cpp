// The operation table, checked from the same rows that generate it: the slots run from 1 to
// 643 in order; each C entry of kvt.h reaches the slot it is named after (a variadic entry the
// slot that takes its va_list) and answers the slot's failure value without a document; each
// 8-bit operation hands its work to the slot the table names.
#include "CFxAPI.h"
#include "CKVTWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <functional>
#include <string>
#include <vector>

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Records every slot called; answers each slot's failure value.
class RecordingAPI : public CFxAPI
{
public:
  std::vector<int> calls;

#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) ret name params override { calls.push_back(slot); return fail; }
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) VX_KVT(slot, owner, name, ret, params, args, exp, fail)
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) ret name params override { calls.push_back(slot); return fail; }
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail) VX_KVT(slot, owner, name, ret, params, args, C, fail)
#define VX_KVT_LATER(slot, owner, name) int name() override { calls.push_back(slot); return KVT_RESULT_ERROR; }
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
};

// The program's object with every operation that is not an 8-bit variant recording its call,
// so that what an 8-bit variant hands its work to shows.
class RecordingWrapper : public CKVTWrapper
{
public:
  std::vector<int> calls;

#define VX_KVT_MINE_CFxAPIImpl(...) __VA_ARGS__
#define VX_KVT_MINE_CKVTWrapper(...) __VA_ARGS__
#define VX_KVT_MINE_CFxAPI(...)
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) \
  VX_KVT_MINE_##owner(ret name params override { calls.push_back(slot); return fail; })
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target)
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) \
  VX_KVT_MINE_##owner(ret name params override { calls.push_back(slot); return fail; })
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail)
#define VX_KVT_LATER(slot, owner, name)
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
};

#pragma GCC diagnostic pop

// Arguments an entry can be called with: numbers 0, pointers to zeroed memory (an empty text,
// a zeroed node, a null chain to write into).
alignas(16) unsigned char g_zeros[512];

template <class T>
T Harmless()
{
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(g_zeros);
  else
    return T{};
}

template <class R, class... A>
R CallHarmlessly(R (*f)(A...))
{
  std::memset(g_zeros, 0, sizeof g_zeros);
  return f(Harmless<A>()...);
}

template <class R, class... A>
R CallHarmlessly(R (*f)(A..., ...))
{
  std::memset(g_zeros, 0, sizeof g_zeros);
  return f(Harmless<A>()...);
}

// Plain function pointers, not std::function: the table has over six hundred entries, and a
// std::function made from each lambda would be compiled for every one.
struct Entry
{
  const char* name;
  int slot;   // the slot the entry must reach
  void (*call)();
  bool (*answersFailure)();
};

std::vector<Entry> Entries()
{
  std::vector<Entry> entries;
#define VX_ENTRY(cname, target, ret, fail)                                                        \
  entries.push_back({#cname, target, [] { CallHarmlessly(&kvt_##cname); }, [] {                    \
                       return []<class R = ret>() {                                                \
                         if constexpr (std::is_void_v<R>) {                                        \
                           CallHarmlessly(&kvt_##cname);                                           \
                           return true;                                                            \
                         } else {                                                                  \
                           return CallHarmlessly(&kvt_##cname) == static_cast<R>(fail);            \
                         }                                                                         \
                       }();                                                                        \
                     }});
#define VX_ENTRY_C(slot, cname, ret, fail) VX_ENTRY(cname, slot, ret, fail)
#define VX_ENTRY_No(slot, cname, ret, fail)
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) VX_ENTRY_##exp(slot, name, ret, fail)
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) VX_ENTRY_##exp(slot, name, ret, fail)
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) VX_ENTRY(name, CFxAPI::kSlot##vname, ret, fail)
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail) VX_ENTRY(cname, slot, ret, fail)
#define VX_KVT_LATER(slot, owner, name)
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
  return entries;
}

} // namespace

TEST(KVTSlotTable, SlotsRunFromOneTo643InOrder)
{
  const std::vector<int> order{
#define VX_KVT(slot, ...) slot,
#define VX_KVT_A(slot, ...) slot,
#define VX_KVT_VA(slot, ...) slot,
#define VX_KVT_NAMED(slot, ...) slot,
#define VX_KVT_LATER(slot, ...) slot,
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
  };
  ASSERT_EQ(order.size(), 643u);
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i], int(i) + 1);
}

TEST(KVTSlotTable, EveryEntryReachesItsSlot)
{
  RecordingAPI api;
  CFxAPI::SetActive(&api);
  for (const Entry& entry : Entries()) {
    api.calls.clear();
    entry.call();
    EXPECT_EQ(api.calls, std::vector<int>{entry.slot}) << "kvt_" << entry.name;
  }
  CFxAPI::SetActive(nullptr);
}

TEST(KVTSlotTable, WithoutADocumentEveryEntryAnswersItsFailure)
{
  CFxAPI::SetActive(nullptr);
  for (const Entry& entry : Entries())
    EXPECT_TRUE(entry.answersFailure()) << "kvt_" << entry.name;
}

TEST(KVTSlotTable, EachEightBitOperationHandsItsWorkToItsTarget)
{
  RecordingWrapper api;
  struct Case { int slot; int target; std::string name; std::function<void()> call; };
  std::vector<Case> cases;
#define VX_KVT(...)
#define VX_KVT_VA(...)
#define VX_KVT_NAMED(...)
#define VX_KVT_LATER(...)
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) \
  cases.push_back({slot, target, #name, [&] { CallMember(api, &CFxAPI::name); }});
  auto CallMember = [](CFxAPI& object, auto member) {
    std::memset(g_zeros, 0, sizeof g_zeros);
    return [&]<class R, class... A>(R (CFxAPI::*m)(A...)) { return (object.*m)(Harmless<A>()...); }(member);
  };
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
  ASSERT_FALSE(cases.empty());
  for (const Case& c : cases) {
    api.calls.clear();
    c.call();
    EXPECT_NE(std::find(api.calls.begin(), api.calls.end(), c.target), api.calls.end())
      << c.name << " (slot " << c.slot << ") did not reach slot " << c.target;
  }
}
