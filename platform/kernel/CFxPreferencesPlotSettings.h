#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesPlotSettings
{
public:
    virtual ~CFxPreferencesPlotSettings() = default;
    FX_PREFS_PLOTSETTINGS(FX_PREF_DECLARE)
};
