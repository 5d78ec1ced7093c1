/*
 * Counts start-ups against shutdowns in one process-wide integer that shutdown never takes below
 * zero.
 */
#include "dlg_initialize.h"

namespace {
int g_dialogCount = 0;
}

void dlg_initialize()
{
  ++g_dialogCount;
}

void dlg_uninitialize()
{
  if (g_dialogCount > 0)
    --g_dialogCount;
}

bool dlg_isInitialized()
{
  return g_dialogCount > 0;
}
