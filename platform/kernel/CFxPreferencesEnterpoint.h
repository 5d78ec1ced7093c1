#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesEnterpoint
{
public:
    virtual ~CFxPreferencesEnterpoint() = default;
    FX_PREFS_ENTERPOINT(FX_PREF_DECLARE)
};
