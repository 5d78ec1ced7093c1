/*
 * Shows, hides, sizes and tabs a panel docked in the main window. setVisible is the centre: a show
 * first freezes the docked neighbours, joins the tab group of its area and fixes its own size,
 * while a hide remembers the size and tells the last dock of a group that it is no longer tabbed.
 * The remembered m_width and m_height link one hide to the next show. Limits set on the way are
 * followed by posted events, which run only after the show has returned.
 */
#include "CFxDockWidgetWin.h"

#include "CFxCustomEventType.h"
#include "CFxDocumentManager.h"
#include "CFxMainWindowImpl.h"
#include "CFxSystemServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMoveEvent>

namespace {

// Qt's own default maximum for a widget, so setting it means no upper limit.
constexpr int kMaxSize = 16777215;

bool documentsOpen()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    return documents && documents->GetDocumentCount() > 0;
}

void makeDialogType(QWidget* w)
{
    // Only the window type bits are replaced; hints such as a frame or stay-on-top flag survive.
    // Qt hides a widget whose flags are set, so callers show it afterwards.
    const Qt::WindowFlags flags = w->windowFlags();
    w->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog);
}

} // namespace

CFxDockWidgetWin::CFxDockWidgetWin(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
    connect(this, &QDockWidget::topLevelChanged, this, &CFxDockWidgetWin::OnTopLevelChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &CFxDockWidgetWin::OnVisibilityChanged);
    QAction* toggle = toggleViewAction();
    // Cuts QDockWidget's own handling of the action, which would otherwise show or hide the dock
    // beside OnToggleViewAction. It must come before the connect below, which it would undo too.
    toggle->disconnect();
    connect(toggle, &QAction::triggered, this, &CFxDockWidgetWin::OnToggleViewAction);
    setMinimumSize(0, 0);
    setMaximumSize(kMaxSize, kMaxSize);
}

void CFxDockWidgetWin::setVisible(bool visible)
{
    CFxMainWindowImpl* main = MainWindow();
    // While the left button is held, shows and hides alike are dropped, and nothing is stored.
    if (main && main->IsLeftButtonDown())
        return;
    if (visible && main && main->isHidden())
        return;
    // While the window's stored layout is given back (customisation/realisation/
    // CFxUIWindowLayout.cpp sets the property), the docks it shows take the sizes it holds.
    const bool restoringLayout = main && main->property("restoringLayout").toBool();
    // Only a dock that is really hidden is sized and tabbed; a repeated show skips this and keeps
    // the present limits.
    if (visible && isHidden() && !restoringLayout) {
        // Equal minimum and maximum pin each docked neighbour at its present size, so the layout
        // cannot take room from it for the new dock. Floating docks are windows and stay free.
        if (main) {
            for (CFxDockWidgetImpl* other : main->GetDockWidgets()) {
                QWidget* w = other->GetDockWidget();
                if (other != this && w && !w->isWindow()) {
                    w->setMinimumSize(w->size());
                    w->setMaximumSize(w->size());
                }
            }
        }
        // Joining a group calls ForceSize with the neighbour's size, so it comes before the limits
        // are worked out below.
        if (!IsRestoring())
            TabifyWithSiblings();
        if (isFloating()) {
            if (m_floatingOldSize.isValid()) {
                m_width = m_floatingOldSize.width();
                m_height = m_floatingOldSize.height();
            }
        } else if (main) {
            // A dock at the left or right takes the workspace's height: a remembered 250 by 400
            // beside a workspace 600 high is shown at 250 by 600.
            const Qt::DockWidgetArea area = main->dockWidgetArea(this);
            if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && main->GetWorkspace())
                m_height = main->GetWorkspace()->height();
            // A saved state puts the tool matrix back without tabbing it: it still learns
            // whether it shares its area, to offer or hide its own view switch.
            if (IsRestoring() && area != Qt::NoDockWidgetArea
                && objectName().compare(QLatin1String("MatrixToolbarWindow"), Qt::CaseInsensitive) == 0)
                Q_EMIT tabified(HasVisibleSibling(main, area));
        }
        // A negative width or height means there is no size to apply. Otherwise the dock is fixed
        // at it, except that a docked OptionToolBar may still grow.
        if (m_width >= 0 && m_height >= 0) {
            setMinimumSize(m_width, m_height);
            if (!isFloating()
                && objectName().compare(QLatin1String("OptionToolBar"), Qt::CaseInsensitive) == 0)
                setMaximumSize(kMaxSize, kMaxSize);
            else
                setMaximumSize(m_width, m_height);
        }
    }
    // Done before the base call, since changing the flags hides the window again.
    if (visible && isWindow())
        makeDialogType(this);
    if (!visible && isVisible()) {
        // Read while the dock is still on screen; the next show starts from these values.
        m_width = width();
        m_height = height();
        PinAtRemembered();
        if (main && documentsOpen() && main->dockWidgetArea(this) == Qt::NoDockWidgetArea && !isFloating()) {
            return;
        }
        // The one dock left of a tab group is tabbed no more (the tool matrix shows its toggle again).
        if (main)
            if (CFxDockWidgetWin* left = LoneOtherInArea(main, main->dockWidgetArea(this)))
                Q_EMIT left->tabified(false);
        Q_EMIT tabified(false);
    }
    QDockWidget::setVisible(visible);
    StoreVisibility(visible);
    if (visible) {
        // Posted, not sent: they are handled from the event loop, once this show is over.
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EVENT_DOCK_LIMITS)));
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EVENT_DOCK_REPAINT)));
    }
}

// Tabs this dock onto the visible docked ones of its area and tells both sides through tabified. A
// floating dock instead leaves its group.
void CFxDockWidgetWin::TabifyWithSiblings()
{
    CFxMainWindowImpl* main = MainWindow();
    if (!main)
        return;
    const Qt::DockWidgetArea area = main->dockWidgetArea(this);
    if (area == Qt::NoDockWidgetArea)
        return;
    if (isFloating()) {
        if (CFxDockWidgetWin* left = LoneOtherInArea(main, area))
            Q_EMIT left->tabified(false);
        Q_EMIT tabified(false);
        return;
    }
    bool found = false;
    for (CFxDockWidgetImpl* other : main->GetDockWidgets()) {
        auto* dock = qobject_cast<CFxDockWidgetWin*>(other->GetDockWidget());
        if (!dock || dock == this)
            continue;
        if (main->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
            return;
        if (dock->isFloating() || !dock->isVisible() || main->dockWidgetArea(dock) != area)
            continue;
        // Takes the neighbour's size before joining it, so that the area keeps its extent.
        ForceSize(dock->width(), dock->height());
        main->tabifyDockWidget(dock, this);
        Q_EMIT dock->tabified(true);
        found = true;
    }
    // Also emitted with false, when the dock stands alone in its area.
    Q_EMIT tabified(found);
}

bool CFxDockWidgetWin::HasVisibleSibling(CFxMainWindowImpl* main, Qt::DockWidgetArea area)
{
    for (CFxDockWidgetImpl* other : main->GetDockWidgets()) {
        auto* dock = qobject_cast<CFxDockWidgetWin*>(other->GetDockWidget());
        if (dock && dock != this && !dock->isFloating() && dock->isVisible() && main->dockWidgetArea(dock) == area)
            return true;
    }
    return false;
}

CFxDockWidgetWin* CFxDockWidgetWin::LoneOtherInArea(CFxMainWindowImpl* main, Qt::DockWidgetArea area)
{
    if (area == Qt::NoDockWidgetArea)
        return nullptr;
    CFxDockWidgetWin* lone = nullptr;
    for (CFxDockWidgetImpl* other : main->GetDockWidgets()) {
        auto* dock = qobject_cast<CFxDockWidgetWin*>(other->GetDockWidget());
        if (!dock || dock == this || dock->isFloating() || !dock->isVisible() || main->dockWidgetArea(dock) != area)
            continue;
        // A second match settles it: the group still has two docks or more and stays tabbed.
        if (lone)
            return nullptr;
        lone = dock;
    }
    return lone;
}

void CFxDockWidgetWin::OnToggleViewAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    ShowOrClose(action && action->isChecked());
}

void CFxDockWidgetWin::OnTopLevelChanged(bool floating)
{
    if (floating) {
        // Read first, because makeDialogType hides the dock. The base setVisible brings it back,
        // as the override would drop the call while the button of the drag is still down.
        const bool wasVisible = isVisible();
        makeDialogType(this);
        if (wasVisible)
            QDockWidget::setVisible(true);
    } else {
        // Back in an area, the dock comes to the front of its tab group.
        raise();
    }
}

void CFxDockWidgetWin::OnVisibilityChanged(bool visible)
{
    CFxDockWidgetImpl::OnVisibilityChanged(visible);
}

bool CFxDockWidgetWin::event(QEvent* e)
{
    return DispatchEvent(e, [this](QEvent* event) { return QDockWidget::event(event); });
}

void CFxDockWidgetWin::resizeEvent(QResizeEvent* e)
{
    QDockWidget::resizeEvent(e);
    CFxMainWindowImpl* main = MainWindow();
    // Only a docked widget for which IsOnTop holds hands its size on to the visible docks of its
    // area, so that switching tabs meets docks of equal size.
    if (!main || !IsOnTop() || isFloating())
        return;
    const Qt::DockWidgetArea area = main->dockWidgetArea(this);
    if (area == Qt::NoDockWidgetArea)
        return;
    for (CFxDockWidgetImpl* other : main->GetDockWidgets()) {
        QWidget* w = other->GetDockWidget();
        auto* dock = qobject_cast<QDockWidget*>(w);
        if (dock && dock != this && dock->isVisible() && !dock->isFloating()
            && main->dockWidgetArea(dock) == area)
            dock->resize(size());
    }
}

void CFxDockWidgetWin::moveEvent(QMoveEvent* e)
{
    QDockWidget::moveEvent(e);
    Q_EMIT positionChanged(e->oldPos(), e->pos());
}
