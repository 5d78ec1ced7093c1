#pragma once
// CFxDockWidgetImpl: what both dock containers share (CFxDockWidgetWin on a QDockWidget while
// documents live in the workspace area, CFxDockWidgetMac on a QMainWindow in the top-level
// mode): the object name the main window and the customisation find a dock by, its size limits
// and remembered size, the on-top flag of a tabbed dock, the saved state (CFxDockState), the
// close confirmation of the command window and the keys of a floating dock.
#include "CFxString.h"

#include <QByteArray>
#include <QSize>
#include <functional>

class QAction;
class QCloseEvent;
class QEvent;
class QHideEvent;
class QKeyEvent;
class QResizeEvent;
class QWidget;
class CFxMainWindowImpl;

class CFxDockWidgetImpl
{
public:
    virtual ~CFxDockWidgetImpl() = default;

    virtual void setVisible(bool visible) = 0;
    virtual QWidget* GetDockWidget() = 0;
    virtual void SetContentWidget(QWidget* content) = 0;
    virtual QWidget* GetContentWidget() = 0;
    virtual QAction* GetToggleViewAction() = 0;

    const CFxString& GetObjectName() const { return m_objectName; }
    void SetObjectName(const CFxString& name);
    // Each applies and stores only a valid size (no negative side).
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    // Holds the dock at exactly this size until event 1273 puts every dock's limits back.
    void ForceSize(int width, int height);
    QByteArray SaveState();
    // Applies a saved state; false (and nothing changed) for bytes that are not a state. The
    // restoring flag is cleared on every path.
    bool RestoreState(const QByteArray& bytes);
    void SetShowPending(bool pending) { m_showPending = pending; }
    bool IsShowPending() const { return m_showPending; }
    // Set while the dock is shown on top of its tab group (the dock state flag OPMSTATE reads).
    bool IsOnTop() const { return m_onTop; }
    bool IsRestoring() const { return m_restoring; }
    QSize RememberedSize() const { return QSize(m_width, m_height); }
    // The stored lower limit (what event 1273 puts back), whatever size the dock is held at now.
    QSize StoredMinimumSize() const { return QSize(m_minWidth, m_minHeight); }
    // Puts the stored minimum and maximum back on the dock widget.
    void ApplyLimits();

protected:
    // The event handler of both containers: the dock's own events (limits, repaint, shortcuts
    // of a floating dock) are handled here alone; a resize is noted before the container's own
    // handling (base), a hide, close or key press after it.
    bool DispatchEvent(QEvent* event, const std::function<bool(QEvent*)>& base);
    // The show/hide action was triggered: shows and raises the dock when checked, else closes it.
    void ShowOrClose(bool show);
    void hideEvent(QHideEvent* event);
    // Returns false when the close is refused.
    void closeEvent(QCloseEvent* event);
    void resizeEvent(QResizeEvent* event);
    void keyPressEvent(QKeyEvent* event);
    // True when the event was handled here.
    bool OnEvent(QEvent* event, bool& result);
    void OnVisibilityChanged(bool visible) { m_onTop = visible; }
    void PinAtRemembered();
    // The customisation's current workspace records the dock's visibility under its name.
    void StoreVisibility(bool visible);
    static CFxMainWindowImpl* MainWindow();

    CFxString m_objectName;
    int m_minHeight = 0;
    int m_maxHeight = 16777215;
    int m_minWidth = 0;
    int m_maxWidth = 16777215;
    int m_width = -1;
    int m_height = -1;
    QSize m_floatingOldSize = QSize(-1, -1);
    bool m_showPending = false;
    bool m_onTop = false;
    bool m_restoring = false;
};
