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
    m_toggleAction->setText(windowTitle());
    m_toggleAction->setChecked(isVisible());
    return m_toggleAction;
}

void CFxDockWidgetMac::setVisible(bool visible)
{
    CFxMainWindowImpl* main = MainWindow();
    if (visible && (!main || !main->IsShown()))
        return;
    const bool changed = visible != isVisible();
    QMainWindow::setVisible(visible);
    if (changed)
        Q_EMIT visibilityChanged(visible);
}

void CFxDockWidgetMac::OnToggleViewAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action && action->isChecked()) {
        show();
        raise();
    } else {
        close();
    }
}

bool CFxDockWidgetMac::event(QEvent* e)
{
    bool result = false;
    if (OnEvent(e, result))
        return result;
    return QMainWindow::event(e);
}

void CFxDockWidgetMac::hideEvent(QHideEvent* e)
{
    QMainWindow::hideEvent(e);
    OnHide();
}

void CFxDockWidgetMac::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
    OnClose(e);
}

void CFxDockWidgetMac::resizeEvent(QResizeEvent* e)
{
    OnResize(e);
    QMainWindow::resizeEvent(e);
}

void CFxDockWidgetMac::keyPressEvent(QKeyEvent* e)
{
    QMainWindow::keyPressEvent(e);
    OnKeyPress(e);
}

void CFxDockWidgetMac::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    Q_EMIT positionChanged(e->oldPos(), e->pos());
}
