#pragma once
// CFxDockWidgetWin: a panel's dock while documents live in the workspace area, a QDockWidget
// docked into the main window. It tabs itself onto the docks it joins in an area and holds the
// other docks at their size while it shows, so that the layout does not jump.
#include "CFxDockWidgetImpl.h"

#include <QDockWidget>

class CFxMainWindowImpl;

class CFxDockWidgetWin : public QDockWidget, public CFxDockWidgetImpl
{
    Q_OBJECT
public:
    explicit CFxDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    void setVisible(bool visible) override;
    QWidget* GetDockWidget() override { return this; }
    void SetContentWidget(QWidget* content) override { setWidget(content); }
    QWidget* GetContentWidget() override { return widget(); }
    QAction* GetToggleViewAction() override { return toggleViewAction(); }
    void TabifyWithSiblings();
    // The customisation's window layout keeps each dock's state under the dock's object name and
    // gives it back, through these two (customisation/realisation/CFxUIWindowLayout.cpp).
    Q_INVOKABLE QByteArray saveDockState() { return SaveState(); }
    Q_INVOKABLE bool restoreDockState(const QByteArray& bytes) { return RestoreState(bytes); }

Q_SIGNALS:
    void tabified(bool tabified);
    void positionChanged(QPoint oldPosition, QPoint newPosition);

public Q_SLOTS:
    void OnToggleViewAction();
    void OnTopLevelChanged(bool floating);
    void OnVisibilityChanged(bool visible);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    // The one other visible docked dock of the area, or null when there is none or more than one.
    CFxDockWidgetWin* LoneOtherInArea(CFxMainWindowImpl* main, Qt::DockWidgetArea area);
    // Whether another docked dock is visible in that area of the main window.
    bool HasVisibleSibling(CFxMainWindowImpl* main, Qt::DockWidgetArea area);
};
