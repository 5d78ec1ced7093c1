#pragma once
// CFxDisplayOptionsTargetImpl: what the display options change at once on the main window: the
// scroll bars and layout tabs of every open document window (with the status bar's Model/Sheet
// pair standing in for hidden tabs), the command window's colours, font and docked height, the
// tool bars' icon size (the customisation manager refills its realised tool bars) and the views,
// painted anew when an option they paint with changes.
#include "CFxDisplayOptionsTarget.h"

class CFxMainWindowImpl;

class CFxDisplayOptionsTargetImpl : public CFxDisplayOptionsTarget
{
public:
    explicit CFxDisplayOptionsTargetImpl(CFxMainWindowImpl* window) : m_window(window) {}
    void SetScrollBarsVisible(bool visible) override;
    void SetLayoutTabsVisible(bool visible) override;
    void ApplyCommandWindowDisplayOptions() override;
    void RebuildToolbars() override;
    void RepaintViews() override;
    void ApplyDockedVisibleLines() override;

private:
    CFxMainWindowImpl* m_window;
};
