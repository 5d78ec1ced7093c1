#pragma once
// CFxDockWidgetMac: a panel's dock in the top-level mode, a tool window of its own (a
// QMainWindow) with its own show/hide action. It stays hidden until the main window has been
// shown for the first time.
#include "CFxDockWidgetImpl.h"

#include <QMainWindow>

class CFxDockWidgetMac : public QMainWindow, public CFxDockWidgetImpl
{
    Q_OBJECT
public:
    explicit CFxDockWidgetMac(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CFxDockWidgetMac() override;

    void setVisible(bool visible) override;
    QWidget* GetDockWidget() override { return this; }
    void SetContentWidget(QWidget* content) override { setCentralWidget(content); }
    QWidget* GetContentWidget() override { return centralWidget(); }
    QAction* GetToggleViewAction() override;
    // The customisation's window layout keeps each dock's state under the dock's object name and
    // gives it back, through these two (customisation/realisation/CFxUIWindowLayout.cpp).
    Q_INVOKABLE QByteArray saveDockState() { return SaveState(); }
    Q_INVOKABLE bool restoreDockState(const QByteArray& bytes) { return RestoreState(bytes); }

Q_SIGNALS:
    void topLevelChanged(bool floating);
    void visibilityChanged(bool visible);
    void dockLocationChanged(Qt::DockWidgetArea area);
    void tabified(bool tabified);
    void positionChanged(QPoint oldPosition, QPoint newPosition);

public Q_SLOTS:
    void OnToggleViewAction();
    void OnTopLevelChanged(bool) {}
    void OnVisibilityChanged(bool visible) { CFxDockWidgetImpl::OnVisibilityChanged(visible); }

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    QAction* m_toggleAction = nullptr;
};
