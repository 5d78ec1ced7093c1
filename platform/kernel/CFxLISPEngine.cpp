#include "CFxLISPEngine.h"

#include "KVTChains.h"

#include <QCoreApplication>

namespace {
constexpr int kEngineFailure = -5001;
} // namespace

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
