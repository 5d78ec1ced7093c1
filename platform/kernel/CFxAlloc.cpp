#include "CFxAlloc.h"

#include <atomic>

namespace {
std::atomic<CFxAlloc*> g_alloc{nullptr};
}

void SetFxAlloc(CFxAlloc* alloc) { g_alloc = alloc; }
CFxAlloc* GetFxAlloc() { return g_alloc; }

bool fxShrinkAllPools()
{
  CFxAlloc* alloc = g_alloc;
  return alloc ? alloc->ShrinkPools() : false;
}
