/*
 * Every show or hide passes through setVisible, which stores the new state and emits
 * visibilityChanged only on a real change; that signal and the toggle action lead into the shared
 * dock base class.
 */
#include "CFxDockWidgetMac.h"

#include "CFxMainWindowImpl.h"

#include <QAction>
#include <QCloseEvent>
#include <QMoveEvent>

CFxDockWidgetMac::CFxDockWidgetMac(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    m_toggleAction = new QAction(this);
    m_toggleAction->setCheckable(true);
    connect(m_toggleAction, &QAction::triggered, this, &CFxDockWidgetMac::OnToggleViewAction);
    connect(this, &CFxDockWidgetMac::visibilityChanged, this, &CFxDockWidgetMac::OnVisibilityChanged);
    setAttribute(Qt::WA_QuitOnClose, false);
}

CFxDockWidgetMac::~CFxDockWidgetMac()
{
    delete m_toggleAction;
}

QAction* CFxDockWidgetMac::GetToggleViewAction()
{
    // Text and check mark are refreshed here, at each request, so they are as fresh as the last
    // call.
    m_toggleAction->setText(windowTitle());
    m_toggleAction->setChecked(isVisible());
    return m_toggleAction;
}

void CFxDockWidgetMac::setVisible(bool visible)
{
    CFxMainWindowImpl* main = MainWindow();
    // An early show is dropped before StoreVisibility, so it leaves the stored state alone; a hide
    // passes.
    if (visible && (!main || !main->WasShown()))
        return;
    // Compared before the base call, which changes isVisible().
    const bool changed = visible != isVisible();
    QMainWindow::setVisible(visible);
    StoreVisibility(visible);
    if (changed)
        Q_EMIT visibilityChanged(visible);
}

void CFxDockWidgetMac::OnToggleViewAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    ShowOrClose(action && action->isChecked());
}

bool CFxDockWidgetMac::event(QEvent* e)
{
    return DispatchEvent(e, [this](QEvent* event) { return QMainWindow::event(event); });
}

void CFxDockWidgetMac::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    Q_EMIT positionChanged(e->oldPos(), e->pos());
}
