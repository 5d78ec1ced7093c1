#pragma once
// The engine's checked setters of a page setup. The host services give the one the engine keeps
// (OdDbHostAppServices::plotSettingsValidator); the program uses it to change a layout's
// plot-style table.
#include "OdResult.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdDbPlotSettings;

class OdDbPlotSettingsValidator : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

  // Sets the settings' plot-style table (empty: none). The settings must be open for writing
  // (OdError(eNotOpenForWrite) otherwise); null settings answer eNullObjectPointer.
  virtual OdResult setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheet);
  // Brings the settings' device and paper lists up to date before a plot. This engine keeps no
  // lists (devices are looked up by name when plotted), so it only checks the settings:
  // eNullObjectPointer for none, else eOk.
  virtual OdResult refreshLists(const OdDbPlotSettings* settings);
};
