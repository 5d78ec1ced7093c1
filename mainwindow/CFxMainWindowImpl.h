#pragma once
// CFxMainWindowImpl: the program's one main window. It hosts the document windows (through the
// document-window manager), the menu bar, the command window and the other panels in dock
// widgets, and the status bar; it receives the program's posted events and turns window-system
// requests (close, drops, keys, a later instance's command line) into command strings.
#include "CFxConsoleCommandWindow.h"
#include "CFxMainFrame.h"

#include <QMainWindow>

class CFxPropertiesWindow;
#include <QPointer>
#include <memory>
#include <vector>

class CFxCommandWindowImpl;
class CFxDocumentWindowManagerImpl;
class CFxDockWidgetImpl;
class CFxMenuBarImpl;
class CFxStatusBarImpl;
class CFxDisplayOptionsTarget;
class CFxDisplayOptionsTargetImpl;
class CFxOptionToolBar;
class CFxPowerNotifications;
class QToolBar;
class QMimeData;

class CFxMainWindowImpl : public QMainWindow, public CFxMainFrame
{
    Q_OBJECT
public:
    explicit CFxMainWindowImpl(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CFxMainWindowImpl() override;

    // CFxMainFrame
    QWidget* GetMainWindow() override { return this; }
    QMenuBar* GetMenuBar() override;
    CFxStatusBar* GetStatusBar() override;
    CFxCommandWindow* GetCommandWindow() override;
    QMdiArea* GetMdiArea() override;
    QWidget* GetCommandLine() override;
    QScrollBar* GetHorizontalScrollBar() override;
    QScrollBar* GetVerticalScrollBar() override;
    CFxString GetCommandLineText() override;
    void PostKeyText(const CFxString& text) override;
    void ShowPropertiesWindow(bool show) override;
    void ShowCommandWindow(bool show) override;
    void ShowMatrixToolbar(bool show) override;
    QWidget* GetMatrixToolbar() override { return m_matrixToolbar; }
    bool SetDockLimits(QWidget* dock, int minWidth, int minHeight, int maxWidth, int maxHeight) override;
    bool GetDockOnTop(QWidget* dock, bool* onTop) override;
    bool IsTextWindowFocused() override;
    void ClearCommandHistory() override;
    void ShowTextWindow(bool show) override;
    QWidget* AddDockWidget(QWidget* content, Qt::DockWidgetArea area, Qt::DockWidgetAreas allowed,
                           const CFxString& title, const CFxString& objectName, int minWidth,
                           int minHeight, int maxWidth, int maxHeight, int width, int height,
                           bool show) override;
    bool RemoveDockWidget(QWidget* dock) override;
    int GetCommandWindowState(CommandWindowState* state) override;
    void SetTitle(const CFxString& suffix) override;
    CFxDocumentWindowManager* GetDocumentWindowManager() override;
    CFxDocumentWindow* CreateDocumentWindow(CFxDocument* document) override;

    CFxCommandWindowImpl* GetCommandWindowImpl() const { return m_commandWindow; }
    CFxStatusBarImpl* GetStatusBarWidget() const { return m_statusBar; }
    // The menu bar whose menus the customisation manager rebuilds.
    CFxMenuBarImpl* GetMenuBarWidget() const { return m_menuBar; }
    // What the display options act on (the program registers it with the settings).
    CFxDisplayOptionsTarget* GetDisplayOptionsTarget() const;
    CFxPropertiesWindow* GetPropertiesWindow() const { return m_propertiesWindow; }
    CFxPropertiesPalette* GetPropertiesPalette() override;
    CFxOptionToolBar* GetOptionToolBar() const { return m_optionToolBar; }
    QMdiArea* GetWorkspace();
    CFxDocumentWindowManagerImpl* GetDocumentWindowManagerImpl() const { return m_windowManager; }
    std::vector<CFxDockWidgetImpl*> GetDockWidgets();
    Qt::DockWidgetArea GetDockWidgetArea(CFxDockWidgetImpl* dock);
    CFxDockWidgetImpl* AsDockWidget(QObject* object);
    // The width the properties palette opens at when nothing gave it one.
    int ReadablePropertiesWidth() const;
    // The dock container that holds the widget (itself or one of its parents), or null.
    CFxDockWidgetImpl* FindDockWidget(QWidget* widget);
    short GetPropertiesPaletteState() override;
    bool IsLeftButtonDown() const { return m_leftButtonDown; }
    // Set once the window has been shown the first time; docks waiting to be shown show then.
    void SetShown(bool shown);
    // The docked command window takes the height that shows the display options' count of
    // lines (DockedVisibleLines); 0 leaves the height the user gave it, as does a floating one.
    void ApplyDockedVisibleLines();
    // The same, by the name the start-up sequence uses: the start-up-shown flag.
    void SetStartupShown(bool shown) { SetShown(shown); }
    // The first show without a saved layout: maximised, over the available area of the
    // window's screen also where no window manager maximises it (the normal geometry is that
    // area as well).
    void ShowMaximizedOnScreen();
    // A restored geometry that reaches past the available area of the window's screen is moved
    // (and, when larger, shrunk) into it, so that no part of the window is out of reach.
    void KeepOnScreen();
    // True once the start-up has shown the window.
    bool WasShown() const { return m_shown; }
    bool IsTopLevelMode() const;

    // Tool-bar placement: the tool bars of one area numbered row by row, and a tool bar put
    // back at the row and column its record gives. Orientation: 1 left, 2 right, 4 top,
    // 8 bottom, 16 floating.
    void StoreToolBarPositions(Qt::ToolBarArea area) override;
    void PlaceToolBar(const ToolBarPlace& place, QToolBar* toolBar) override;
    QList<QWidget*> GetDockWindows() override;
    ToolBarPlace GetRecordedToolBarPlace(const QToolBar* toolBar) override { return GetToolBarPlace(toolBar); }
    bool IsWindowShown() override { return m_shown; }
    // The place recorded for a tool bar (a dynamic property of the tool bar).
    static ToolBarPlace GetToolBarPlace(const QToolBar* toolBar);
    static void SetToolBarPlace(QToolBar* toolBar, const ToolBarPlace& place);

    // Whether a drag may be dropped here: no command runs and some URL names a drawing, a LISP
    // file or a script.
    bool AcceptsDrag(const QMimeData* mime);
    // The handler of event 1267: one posted chain runs in the active document.
    void RunPostedCommand();
    // The menu of the dock and tool-bar area; null while no document is open.
    QMenu* createPopupMenu() override;
    // The machine's sleep and wake, told as suspendOS() and resumeOS().
    CFxPowerNotifications* GetPowerNotifications() const { return m_powerNotifications; }

Q_SIGNALS:
    void needToShow();
    void resumeOS();
    void suspendOS();

public Q_SLOTS:
    void handleMessage(const QString& message, bool& handled);
    void OnActiveDocumentChanged(QWidget* window);
    void OnToolbarConfig();
    void OnCustomize();
    void OnLockFloatingToolbar();
    void OnLockDockingToolbar();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Makes the window the active one, so that its shortcuts work, and gives the keyboard to the
    // command line when no widget of the window has it; nothing while a dialog or popup is up.
    void ActivateForKeyboard();
    // Asks the display for the keyboard again until the window first has it (a busy display
    // may drop a request made before the window was mapped); a few tries, then the user's click.
    void RetryActivation();
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void HandleInputEvent(QEvent* e);
    void CloseDocumentOf(QEvent* e);
    void SendLockUI(int bit);

    CFxDocumentWindowManagerImpl* m_windowManager = nullptr;
    CFxPropertiesWindow* m_propertiesWindow = nullptr;
    QWidget* m_commandDock = nullptr;
    QWidget* m_propertiesDock = nullptr;
    QWidget* m_optionToolBarDock = nullptr;
    // The tool matrix (made by the customisation) and its dock; null without one.
    QPointer<QWidget> m_matrixToolbar;
    QWidget* m_matrixDock = nullptr;
    CFxStatusBarImpl* m_statusBar = nullptr;
    CFxPowerNotifications* m_powerNotifications = nullptr;
    std::unique_ptr<CFxDisplayOptionsTargetImpl> m_displayOptions;
    CFxMenuBarImpl* m_menuBar = nullptr;
    CFxCommandWindowImpl* m_commandWindow = nullptr;
    CFxOptionToolBar* m_optionToolBar = nullptr;
    CFxConsoleCommandWindow m_console;
    bool m_leftButtonDown = false;
    bool m_shown = false;
    int m_activationTries = 0;
    bool m_everActive = false;
};
