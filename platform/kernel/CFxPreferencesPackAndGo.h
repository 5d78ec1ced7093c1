#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesPackAndGo
{
public:
    virtual ~CFxPreferencesPackAndGo() = default;
    FX_PREFS_PACKANDGO(FX_PREF_DECLARE)
};
