#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesDisplay
{
public:
    virtual ~CFxPreferencesDisplay() = default;
    FX_PREFS_DISPLAY(FX_PREF_DECLARE)
};
