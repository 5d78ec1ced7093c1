#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesSystem
{
public:
    virtual ~CFxPreferencesSystem() = default;
    FX_PREFS_SYSTEM(FX_PREF_DECLARE)
};
