#pragma once
// What the display options act on at once when they change: the open drawing windows and their
// views, the status bar, the command window and the tool bars. The main window's side implements it and
// registers it with the settings (SetDisplayOptionsTarget); without one, setters only store.
class CFxDisplayOptionsTarget
{
public:
    virtual ~CFxDisplayOptionsTarget() = default;
    // Shows or hides the scroll bars of every open document window.
    virtual void SetScrollBarsVisible(bool visible) = 0;
    // Shows or hides the layout tab bar of every open document window and tells the status bar.
    virtual void SetLayoutTabsVisible(bool visible) = 0;
    // The command window applies its colours and font from the current display options.
    virtual void ApplyCommandWindowDisplayOptions() = 0;
    // The customisation rebuilds every realised tool bar with the current icon size.
    virtual void RebuildToolbars() = 0;
    // Every open drawing view is painted anew with the current display options (backgrounds,
    // paper, margins, crosshair and tracking colours).
    virtual void RepaintViews() = 0;
    // The docked command window takes the height that shows the option's count of lines.
    virtual void ApplyDockedVisibleLines() = 0;
};
