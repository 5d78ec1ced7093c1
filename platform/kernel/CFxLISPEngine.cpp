/*
 * Keeps the process-wide state that LISP engines share about add-on libraries: a change counter,
 * the closing listeners, how many engines hold each library, and the closes put off during
 * notifications. An engine calls LibraryClosing before CloseLibrary, so listeners can drop their
 * functions while the code is still mapped. The virtual methods defined here answer for an engine
 * without add-on support.
 */
#include "CFxLISPEngine.h"

#include "KVTChains.h"

#include <QCoreApplication>

#include <atomic>
#include <map>
#include <vector>

#include <dlfcn.h>

namespace {
constexpr int kEngineFailure = -5001;
std::atomic<std::uint64_t> addOnsGeneration{0};
// Notifications run on the GUI thread only, so these need no lock.
int notifying = 0;
std::vector<void*> closeAfterNotifying;
std::uint64_t nextListener = 0;
std::vector<std::pair<std::uint64_t, CFxLISPEngine::LibraryClosingListener>> closingListeners;
std::map<void*, int> openCounts; // the add-on libraries held open, by how many engines

const void* BaseOf(const void* function)
{
  Dl_info info{};
  if (!function || !dladdr(function, &info))
    return nullptr;
  return info.dli_fbase;
}
} // namespace

// Numbers start at 1 and are not reused, so LibraryClosing can look a listener up by its number
// after the list has changed.
std::uint64_t CFxLISPEngine::AddLibraryClosingListener(LibraryClosingListener listener)
{
  closingListeners.emplace_back(++nextListener, std::move(listener));
  return nextListener;
}

void CFxLISPEngine::RemoveLibraryClosingListener(std::uint64_t id)
{
  for (auto it = closingListeners.begin(); it != closingListeners.end(); ++it)
    if (it->first == id) {
      closingListeners.erase(it);
      return;
    }
}

bool CFxLISPEngine::FunctionIn(const void* function, const void* base)
{
  // Testing base first keeps a function found in no library, for which BaseOf gives null, from
  // matching a null base.
  return function && base && BaseOf(function) == base;
}

void CFxLISPEngine::LibraryOpened(void* library)
{
  if (library)
    ++openCounts[library];
}

void CFxLISPEngine::LibraryClosing(void* library, const void* functionOfIt, const void* document)
{
  // With two engines holding the library, the first close lowers the count to 1 and reports false,
  // the second reaches 0 and reports true. A library without a count is reported as last.
  bool last = true;
  if (const auto it = openCounts.find(library); it != openCounts.end()) {
    last = --it->second <= 0;
    if (last)
      openCounts.erase(it);
  }
  const void* base = BaseOf(functionOfIt);
  if (!base)
    return;
  // A listener may remove itself or others while it hears: those still registered are told.
  std::vector<std::uint64_t> ids;
  for (const auto& each : closingListeners)
    ids.push_back(each.first);
  for (std::uint64_t id : ids)
    for (const auto& each : closingListeners)
      if (each.first == id) {
        // The call uses a copy because a listener that removes itself would destroy the stored one
        // while it runs. The break matters too: the list may have changed, so its iterators can't
        // be used further.
        const LibraryClosingListener listener = each.second;
        listener(base, document, last);
        break;
      }
}

CFxLISPEngine::NotifyingScope::NotifyingScope()
{
  ++notifying;
}

CFxLISPEngine::NotifyingScope::~NotifyingScope()
{
  if (--notifying > 0)
    return;
  std::vector<void*> libraries;
  // The list is emptied before closing, since dlclose may run library code that comes back to
  // CloseLibrary.
  libraries.swap(closeAfterNotifying);
  for (void* library : libraries)
    dlclose(library);
}

void CFxLISPEngine::CloseLibrary(void* library)
{
  if (!library)
    return;
  if (notifying > 0)
    closeAfterNotifying.push_back(library);
  else
    dlclose(library);
}

std::uint64_t CFxLISPEngine::AddOnsGeneration()
{
  return addOnsGeneration.load(std::memory_order_acquire);
}

void CFxLISPEngine::AddOnsChanged()
{
  addOnsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool CFxLISPEngine::LoadAddOn(const CFxString&, CFxString& error)
{
  error = CFxString(QCoreApplication::translate("CFxLISPEngine", "this LISP engine loads no add-on libraries"));
  return false;
}

bool CFxLISPEngine::UnloadAddOn(const CFxString&)
{
  return false;
}

int CFxLISPEngine::ListAddOnFiles(kvt_resbufW** files)
{
  if (files)
    *files = nullptr;
  return kEngineFailure;
}

kvt_resbufW* CFxLISPEngine::GetAddOnArguments()
{
  return nullptr;
}

int CFxLISPEngine::SetAddOnReturnValue(kvt_resbufW* value)
{
  // The chain belongs to the engine once passed in, so it is freed even though the call fails.
  KVTChain::Free(value);
  return kEngineFailure;
}

int CFxLISPEngine::DefineAddOnFunction(const char16_t*, const char16_t*, const int*)
{
  return kEngineFailure;
}

int CFxLISPEngine::Operation(int, const OperationArguments& arguments)
{
  if (arguments.output)
    *arguments.output = nullptr;
  return kEngineFailure;
}
