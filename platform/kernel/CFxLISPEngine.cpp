#include "CFxLISPEngine.h"

#include "KVTChains.h"

#include <QCoreApplication>

#include <atomic>
#include <vector>

#include <dlfcn.h>

namespace {
constexpr int kEngineFailure = -5001;
std::atomic<std::uint64_t> addOnsGeneration{0};
// Notifications run on the GUI thread only, so these need no lock.
int notifying = 0;
std::vector<void*> closeAfterNotifying;
} // namespace

CFxLISPEngine::NotifyingScope::NotifyingScope()
{
  ++notifying;
}

CFxLISPEngine::NotifyingScope::~NotifyingScope()
{
  if (--notifying > 0)
    return;
  std::vector<void*> libraries;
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
  KVTChain::Free(value);
  return kEngineFailure;
}

int CFxLISPEngine::DefineAddOnFunction(const char16_t*, const char16_t*, const int*)
{
  return kEngineFailure;
}

int CFxLISPEngine::Operation(int)
{
  return kEngineFailure;
}
