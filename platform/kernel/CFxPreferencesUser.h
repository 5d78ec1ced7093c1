#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesUser
{
public:
    virtual ~CFxPreferencesUser() = default;
    FX_PREFS_USER(FX_PREF_DECLARE)
};
