#pragma once
// The display option group. Some of its setters act at once on the open windows, through the
// display-options target the main window registers.
#include "CFxPreferencesDisplay.h"
#include "CFxPreferencesGroupImpl.h"

class CFxDisplayOptionsTarget;

// The main window's side; null until it registers (and after it leaves).
void SetDisplayOptionsTarget(CFxDisplayOptionsTarget* target);
CFxDisplayOptionsTarget* GetDisplayOptionsTarget();

class CFxPreferencesDisplayImpl : public CFxPreferencesDisplay
{
public:
    CFxPreferencesDisplayImpl();
    FX_PREFS_DISPLAY(FX_PREF_MEMBERS)
    void ReadFromSettings(const CFxSettingsImpl* settings);
    void WriteToSettings(CFxSettingsImpl* settings) const;

    // Rebuilds the tool bars with the current icon size.
    void RefreshToolbars() const;
    // Tool bars and command window in line with this group (after a profile switch).
    void ApplyDisplayPreferences() const;

private:
    void ApplyCommandWindow() const;
    FX_PREFS_DISPLAY(FX_PREF_FIELDS)
};
