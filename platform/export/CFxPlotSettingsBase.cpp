/*
 * Holds no state: answers are constant, whatever layout is passed.
 */
#include "CFxPlotSettingsBase.h"

int CFxPlotSettingsBase::defaultStorageType()
{
  return 0;
}

void CFxPlotSettingsBase_deleteGlobal()
{
}

void* CFxLayout_layoutSettings(void*)
{
  return nullptr;
}
