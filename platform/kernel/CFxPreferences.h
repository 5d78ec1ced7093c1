/*
 * Gives a profile's callers one abstract object from which they reach each option group, and
 * through the group its single options. The group headers are included rather than forward
 * declared, so a caller can use the returned group at once.
 */
#pragma once
// The option groups of a profile.
#include "CFxPreferencesDisplay.h"
#include "CFxPreferencesDrafting.h"
#include "CFxPreferencesEnterpoint.h"
#include "CFxPreferencesHatch.h"
#include "CFxPreferencesMatrixToolbar.h"
#include "CFxPreferencesOpenSave.h"
#include "CFxPreferencesOutput.h"
#include "CFxPreferencesPackAndGo.h"
#include "CFxPreferencesPlotSettings.h"
#include "CFxPreferencesSelection.h"
#include "CFxPreferencesSystem.h"
#include "CFxPreferencesUser.h"

// A new group needs its list in CFxPreferencesTable.h, an interface header included above and a
// getter here, which every concrete class must then define.
class CFxPreferences
{
public:
    virtual ~CFxPreferences() = default;
    virtual CFxPreferencesDisplay* GetDisplay() = 0;
    virtual CFxPreferencesDrafting* GetDrafting() = 0;
    virtual CFxPreferencesOpenSave* GetOpenSave() = 0;
    virtual CFxPreferencesOutput* GetOutput() = 0;
    // The model-space or paper-space group, by the active drawing's current layout.
    virtual CFxPreferencesPlotSettings* GetPlotSettings() = 0;
    virtual CFxPreferencesSelection* GetSelection() = 0;
    virtual CFxPreferencesSystem* GetSystem() = 0;
    virtual CFxPreferencesUser* GetUser() = 0;
    virtual CFxPreferencesEnterpoint* GetEnterpoint() = 0;
    virtual CFxPreferencesMatrixToolbar* GetMatrixToolbar() = 0;
    virtual CFxPreferencesHatch* GetHatch() = 0;
    virtual CFxPreferencesPackAndGo* GetPackAndGo() = 0;
};
