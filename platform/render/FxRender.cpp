/*
 * Keeps one shared count of render starts: a start throws unless the graphics system runs, and the
 * count stays at zero or above.
 */
#include "FxRender.h"
#include "OdError.h"
#include "OdGsInit.h"

namespace {
int g_renderCount = 0;
}

int fxRenderInit()
{
  if (!odgsIsInitialized())
    throw OdError(eNotInitializedYet);
  return ++g_renderCount;
}

int fxRenderUninit()
{
  if (g_renderCount > 0)
    --g_renderCount;
  return g_renderCount;
}

bool fxRenderIsInitialized()
{
  return g_renderCount > 0;
}
