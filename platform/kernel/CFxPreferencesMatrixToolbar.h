#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesMatrixToolbar
{
public:
    virtual ~CFxPreferencesMatrixToolbar() = default;
    FX_PREFS_MATRIXTOOLBAR(FX_PREF_DECLARE)
};
