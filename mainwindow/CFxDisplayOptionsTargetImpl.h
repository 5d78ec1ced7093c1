#pragma once
// CFxDisplayOptionsTargetImpl: what the display options change at once on the main window: the
// scroll bars and layout tabs of every open document window (with the status bar's Model/Sheet
// pair standing in for hidden tabs) and the command window's colours and font.
#include "CFxDisplayOptionsTarget.h"

class CFxMainWindowImpl;

class CFxDisplayOptionsTargetImpl : public CFxDisplayOptionsTarget
{
public:
    explicit CFxDisplayOptionsTargetImpl(CFxMainWindowImpl* window) : m_window(window) {}
    void SetScrollBarsVisible(bool visible) override;
    void SetLayoutTabsVisible(bool visible) override;
    void ApplyCommandWindowDisplayOptions() override;
    // Tool bars are not realised on the main window; there is nothing to rebuild.
    void RebuildToolbars() override {}

private:
    CFxMainWindowImpl* m_window;
};
