#pragma once
#include <QList>
// CFxMainFrame: the main window as the rest of the system sees it. The program's main window
// implements it; GetFxSystemServices()->GetMainFrame() hands it out while the window exists.
#include "CFxString.h"

#include <Qt>

class QMainWindow;
class QMdiArea;
class QMenuBar;
class QScrollBar;
class QToolBar;
class QWidget;
class CFxStatusBar;
class CFxCommandWindow;
class CFxDocument;
class CFxDocumentWindow;
class CFxDocumentWindowManager;
class CFxPropertiesPalette;

class CFxMainFrame
{
public:
  // What the command window reports of itself (GetCommandWindowState).
  struct CommandWindowState
  {
    bool commandWindowVisible = false;
    bool textWindowVisible = false;
    // Lines the history pane can show: its height divided by its font's line spacing.
    int commandWindowLines = 0;
    // The same for the separate text window; -1 when there is none.
    int textWindowLines = -1;
  };
  // Where a tool bar of the customisation sits: orientation 1 left, 2 right, 4 top, 8 bottom,
  // 16 floating; its row within the dock area and its position along that row, both counted
  // from 0; the position of a floating one; whether the tool bar is one of the start-up
  // customisation's, which neither placing nor numbering the others counts.
  struct ToolBarPlace
  {
    int orientation = 4;
    int row = 0;
    int column = 0;
    int x = 0;
    int y = 0;
    bool startup = false;
  };
  // Puts a tool bar of the main window at the place (an orientation of no area leaves it
  // unplaced); the place is recorded with the tool bar.
  virtual void PlaceToolBar(const ToolBarPlace&, QToolBar*) {}
  // Records the row and column of every tool bar of the area as they stand now, in the layout's
  // order (hidden ones included); the start-up customisation's keep theirs.
  virtual void StoreToolBarPositions(Qt::ToolBarArea) {}
  // The place last recorded for a tool bar.
  virtual ToolBarPlace GetRecordedToolBarPlace(const QToolBar*) { return {}; }
  // Whether start-up has shown the window already.
  virtual bool IsWindowShown() { return true; }

  virtual ~CFxMainFrame() = default;

  // The main window itself: receiver of the program's posted events and parent of its boxes.
  virtual QWidget* GetMainWindow() = 0;
  // The main window's menu bar.
  virtual QMenuBar* GetMenuBar() = 0;
  // The native handle of the main window (0 without one).
  virtual unsigned long long GetWindowId();
  // Kept free in the interface; it does nothing.
  virtual void ReservedOperation(int) {}
  // The status bar, or null when the main window has none.
  virtual CFxStatusBar* GetStatusBar() { return nullptr; }
  // The command window, or null when the main window has none.
  virtual CFxCommandWindow* GetCommandWindow() { return nullptr; }

  // The workspace area of the document windows; null in the top-level mode or without one.
  virtual QMdiArea* GetMdiArea() { return nullptr; }
  // The command window's input line, or null.
  virtual QWidget* GetCommandLine() { return nullptr; }
  // The scroll bars of the active document's window; null without an active document.
  virtual QScrollBar* GetHorizontalScrollBar() { return nullptr; }
  virtual QScrollBar* GetVerticalScrollBar() { return nullptr; }
  // The text typed after the prompt.
  virtual CFxString GetCommandLineText() { return CFxString(); }
  // Posts the text to the command line as if typed.
  virtual void PostKeyText(const CFxString&) {}
  virtual void ShowPropertiesWindow(bool) {}
  // The properties palette; null when the main window has none.
  virtual CFxPropertiesPalette* GetPropertiesPalette() { return nullptr; }
  // 1 while the properties palette can be seen, else 0 (OPMSTATE).
  virtual short GetPropertiesPaletteState() { return 0; }
  virtual void ShowCommandWindow(bool) {}
  // Shows and raises, or hides, the tool-matrix dock; nothing without a tool matrix.
  virtual void ShowMatrixToolbar(bool) {}
  // The tool matrix (the customisation's widget in the "MatrixToolbarWindow" dock), or null.
  virtual QWidget* GetMatrixToolbar() { return nullptr; }
  // Sets the size limits of one of the main window's docks (a negative pair leaves that limit
  // as it is); false when the widget is no dock of the main window.
  virtual bool SetDockLimits(QWidget* /*dock*/, int /*minWidth*/, int /*minHeight*/, int /*maxWidth*/,
                             int /*maxHeight*/)
  {
    return false;
  }
  // Whether one of the main window's docks is on top of its tab group (or alone); false, and
  // onTop untouched, when the widget is no dock of the main window.
  virtual bool GetDockOnTop(QWidget* /*dock*/, bool* /*onTop*/) { return false; }
  virtual bool IsTextWindowFocused() { return false; }
  virtual void ClearCommandHistory() {}
  virtual void ShowTextWindow(bool) {}
  // Creates a dock around the content widget, or reuses the dock of that object name, and
  // returns the dock's own widget. -1 in a size means not given.
  virtual QWidget* AddDockWidget(QWidget* /*content*/, Qt::DockWidgetArea, Qt::DockWidgetAreas,
                                 const CFxString& /*title*/, const CFxString& /*objectName*/,
                                 int /*minWidth*/, int /*minHeight*/, int /*maxWidth*/,
                                 int /*maxHeight*/, int /*width*/, int /*height*/, bool /*show*/)
  {
    return nullptr;
  }
  // Takes a dock out of the main window without deleting it; false for anything else.
  virtual bool RemoveDockWidget(QWidget*) { return false; }
  // The main window's docks of its current mode, in its order: the dock widgets, or with
  // documents in frames of their own the docks' own windows. None while the frame keeps no
  // docks of its own (the caller then looks for the main window's dock widgets itself).
  virtual QList<QWidget*> GetDockWindows() { return {}; }
  // Fills the record; returns 5100.
  virtual int GetCommandWindowState(CommandWindowState*) { return 5100; }
  // The window title becomes the product title followed by the suffix.
  virtual void SetTitle(const CFxString&) {}

  // Where document windows live, or null without a main window that hosts documents.
  virtual CFxDocumentWindowManager* GetDocumentWindowManager() { return nullptr; }
  // A new window for the document, or null when the main window makes none. The window
  // belongs to the document.
  virtual CFxDocumentWindow* CreateDocumentWindow(CFxDocument*) { return nullptr; }
};
