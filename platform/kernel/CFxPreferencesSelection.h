#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesSelection
{
public:
    virtual ~CFxPreferencesSelection() = default;
    FX_PREFS_SELECTION(FX_PREF_DECLARE)
};
