#pragma once
// The display option group. Some of its setters act at once on the open windows, through the
// display-options target the main window registers; those of the options the views paint with
// have every open view painted anew.
#include "CFxPreferencesDisplay.h"
#include "CFxPreferencesGroupImpl.h"

class CFxDisplayOptionsTarget;

// The main window's side; null until it registers (and after it leaves).
void SetDisplayOptionsTarget(CFxDisplayOptionsTarget* target);
CFxDisplayOptionsTarget* GetDisplayOptionsTarget();

// An option the drawing views read as they paint: a new value paints every open view anew.
#define FX_PREF_IMPL_VIEWS(Key, Type) \
    FX_PREF_GET_##Type Get##Key() const override { return FX_PREF_OUT_##Type(m_##Key); } \
    void Set##Key(const FX_PREF_GET_##Type& value) override \
    { \
        if (m_##Key == FX_PREF_IN_##Type(value)) \
            return; \
        m_##Key = FX_PREF_IN_##Type(value); \
        RepaintViews(); \
    }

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
    void RepaintViews() const;
    FX_PREFS_DISPLAY(FX_PREF_FIELDS)
};
