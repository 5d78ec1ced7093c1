#pragma once
// CFxPlotSettingsBase: the library's plot settings. How they are stored decides whether print
// configurations belong to the layouts (storage type 4). This library keeps plot settings in
// no layout storage of its own (type 0).
class CFxPlotSettingsBase
{
public:
  static int defaultStorageType();
};

// Frees the library's global plot settings (at shutdown).
void CFxPlotSettingsBase_deleteGlobal();
// The plot settings of a layout (none are kept by this library: null).
void* CFxLayout_layoutSettings(void* layout);
