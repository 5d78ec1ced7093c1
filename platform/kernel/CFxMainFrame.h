#pragma once
// CFxMainFrame: the main window as the rest of the system sees it. The program's main window
// implements it; GetFxSystemServices()->GetMainFrame() hands it out while the window exists.

class QWidget;
class CFxStatusBar;
class QMenuBar;
class CFxCommandWindow;

class CFxMainFrame
{
public:
  virtual ~CFxMainFrame() = default;

  // The main window itself: receiver of the program's posted events and parent of its boxes.
  virtual QWidget* GetMainWindow() = 0;
  // The main window's menu bar.
  virtual QMenuBar* GetMenuBar() = 0;
  // The status bar, or null when the main window has none.
  virtual CFxStatusBar* GetStatusBar() { return nullptr; }
  // The command window, or null when the main window has none.
  virtual CFxCommandWindow* GetCommandWindow() { return nullptr; }
};
