/*
 * Holds the display setters that reach the open windows, and the one process-wide pointer to the
 * target they call. A setter stores its value first and calls the target afterwards, since most of
 * those calls carry no value of their own. While no target is registered the value is still stored
 * and the call is left out.
 */
#include "CFxPreferencesDisplayImpl.h"

#include "CFxDisplayOptionsTarget.h"
#include "PreferenceReadWrite.h"

namespace {
CFxDisplayOptionsTarget* g_target = nullptr;
}

void SetDisplayOptionsTarget(CFxDisplayOptionsTarget* target) { g_target = target; }
CFxDisplayOptionsTarget* GetDisplayOptionsTarget() { return g_target; }

// An option at its default value.
#define FX_PREF_START(Key, Type, Default, Written, Acts) m_##Key = FX_PREF_DEFAULT_##Type(Default);

// The fields start at zero or empty; this gives them the defaults of the table directly, without
// the setters, so no window is touched.
CFxPreferencesDisplayImpl::CFxPreferencesDisplayImpl()
{
    // The acting setters compare against these before the profile loads.
    FX_PREFS_DISPLAY(FX_PREF_START)
}

FX_PREF_READ_WRITE(CFxPreferencesDisplayImpl, QStringLiteral("preferences_display"), FX_PREFS_DISPLAY)

void CFxPreferencesDisplayImpl::RefreshToolbars() const
{
    if (g_target)
        g_target->RebuildToolbars();
}

void CFxPreferencesDisplayImpl::ApplyCommandWindow() const
{
    if (g_target)
        g_target->ApplyCommandWindowDisplayOptions();
}

void CFxPreferencesDisplayImpl::RepaintViews() const
{
    if (g_target)
        g_target->RepaintViews();
}

// Makes its three calls whether or not a value has changed. Scroll bars, layout tabs and docked
// lines are not among them.
void CFxPreferencesDisplayImpl::ApplyDisplayPreferences() const
{
    RefreshToolbars();
    ApplyCommandWindow();
    RepaintViews();
}

// There is no comparison with the old value here or in SetDisplayLayoutTabs: the target is called
// even when the value stays the same.
void CFxPreferencesDisplayImpl::SetDisplayScrollBars(const bool& value)
{
    m_DisplayScrollBars = value ? 1 : 0;
    if (g_target)
        g_target->SetScrollBarsVisible(value);
}

void CFxPreferencesDisplayImpl::SetDisplayLayoutTabs(const bool& value)
{
    m_DisplayLayoutTabs = value ? 1 : 0;
    if (g_target)
        g_target->SetLayoutTabsVisible(value);
}

// An equal value returns early here and in the text setters below, so the command window is not
// set up again for nothing.
void CFxPreferencesDisplayImpl::SetTextWinBackgrndColor(const int& value)
{
    if (value == m_TextWinBackgrndColor)
        return;
    m_TextWinBackgrndColor = value;
    ApplyCommandWindow();
}

void CFxPreferencesDisplayImpl::SetTextWinTextColor(const int& value)
{
    if (value == m_TextWinTextColor)
        return;
    m_TextWinTextColor = value;
    ApplyCommandWindow();
}

void CFxPreferencesDisplayImpl::SetTextFontSize(const int& value)
{
    if (value == m_TextFontSize)
        return;
    m_TextFontSize = value;
    ApplyCommandWindow();
}

void CFxPreferencesDisplayImpl::SetTextFontStyle(const int& value)
{
    if (value == m_TextFontStyle)
        return;
    m_TextFontStyle = value;
    ApplyCommandWindow();
}

void CFxPreferencesDisplayImpl::SetHistoryLines(const int& value)
{
    if (value == m_HistoryLines)
        return;
    m_HistoryLines = value;
    ApplyCommandWindow();
}

void CFxPreferencesDisplayImpl::SetDockedVisibleLines(const int& value)
{
    if (value == m_DockedVisibleLines)
        return;
    m_DockedVisibleLines = value;
    if (g_target)
        g_target->ApplyDockedVisibleLines();
}

void CFxPreferencesDisplayImpl::SetTextFont(const CFxString& value)
{
    if (value.toQString() == m_TextFont)
        return;
    m_TextFont = value.toQString();
    ApplyCommandWindow();
}

// The field is an integer, so it is compared as a boolean: a stored 5 already counts as true, and
// setting true then rebuilds nothing.
void CFxPreferencesDisplayImpl::SetUseLargeToolbarsButtons(const bool& value)
{
    if (value == (m_UseLargeToolbarsButtons != 0))
        return;
    m_UseLargeToolbarsButtons = value ? 1 : 0;
    RefreshToolbars();
}
