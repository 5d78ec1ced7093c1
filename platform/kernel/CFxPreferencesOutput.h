#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesOutput
{
public:
    virtual ~CFxPreferencesOutput() = default;
    FX_PREFS_OUTPUT(FX_PREF_DECLARE)
};
