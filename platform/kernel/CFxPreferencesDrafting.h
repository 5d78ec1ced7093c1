#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesDrafting
{
public:
    virtual ~CFxPreferencesDrafting() = default;
    FX_PREFS_DRAFTING(FX_PREF_DECLARE)
};
