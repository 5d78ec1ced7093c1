#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesOpenSave
{
public:
    virtual ~CFxPreferencesOpenSave() = default;
    FX_PREFS_OPENSAVE(FX_PREF_DECLARE)
};
