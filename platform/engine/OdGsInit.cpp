#include "OdGsInit.h"
#include "OdError.h"
#include "OdRxInit.h"

#include <atomic>

namespace {
std::atomic<int> g_gsCount { 0 };
}

void odgsInitialize()
{
  // Views are made over the engine's classes: without the engine there is nothing to draw.
  if (!odIsInitialized())
    throw OdError(eNotInitializedYet);
  ++g_gsCount;
}

void odgsUninitialize()
{
  int count = g_gsCount.load();
  while (count > 0 && !g_gsCount.compare_exchange_weak(count, count - 1)) {
  }
}

bool odgsIsInitialized()
{
  return g_gsCount.load() > 0;
}
