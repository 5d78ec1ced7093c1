/*
 * Counts nested starts: each init needs its own uninit.
 */
#include "CFxPlotMain.h"

namespace {
int g_plotCount = 0;
}

void CFxPlotMain::init()
{
  ++g_plotCount;
}

void CFxPlotMain::uninit()
{
  // A surplus uninit leaves 0, never -1.
  if (g_plotCount > 0)
    --g_plotCount;
}

bool CFxPlotMain::isInitialized()
{
  return g_plotCount > 0;
}
