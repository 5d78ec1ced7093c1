#pragma once
// Option group interface: one getter and one setter per option of the group's table.
#include "CFxPreferencesTable.h"
#include "CFxString.h"

class CFxPreferencesHatch
{
public:
    virtual ~CFxPreferencesHatch() = default;
    FX_PREFS_HATCH(FX_PREF_DECLARE)
};
