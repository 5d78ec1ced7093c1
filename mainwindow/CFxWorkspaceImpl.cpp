/*
 * Hosts each document window as an MDI sub-window and filters the events that reach it.
 * AddDocumentWindow() installs the area as event filter on the new sub-window, eventFilter() then
 * works on clicks and state changes there, and RemoveDocumentWindow() takes the filter off before
 * the frame is closed. Keys that arrive from other watched objects go to m_manager, which is used
 * without a null test and must outlive the area.
 */
#include "CFxWorkspaceImpl.h"

#include "CFxCommandChain.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManagerImpl.h"
#include "CFxSystemServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>

CFxWorkspaceImpl::CFxWorkspaceImpl(CFxDocumentWindowManagerImpl* manager, QWidget* parent)
    : QMdiArea(parent), m_manager(manager)
{
    // Next and previous sub-window follow the order of creation, not that of last use.
    setActivationOrder(QMdiArea::CreationOrder);
    setViewMode(QMdiArea::SubWindowView);
}

QMdiSubWindow* CFxWorkspaceImpl::AddDocumentWindow(CFxDocumentWindow* window)
{
    QMdiSubWindow* sub = addSubWindow(window->GetWidget());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(this);
    // The entry can only be found by its text, so the context and source string must match Qt's
    // own translation exactly. actions() returns a copy of the list, which makes removal inside
    // the loop possible.
    if (QMenu* menu = sub->systemMenu()) {
        const QString stayOnTop = QCoreApplication::translate("QMdiSubWindow", "Stay on &Top");
        for (QAction* action : menu->actions())
            if (action->text() == stayOnTop)
                menu->removeAction(action);
    }
    return sub;
}

void CFxWorkspaceImpl::RemoveDocumentWindow(CFxDocumentWindow* window)
{
    QMdiSubWindow* active = activeSubWindow();
    // Read before the removal, because afterwards another sub-window may be the active one.
    const bool wasMaximized = active && active->isMaximized();
    auto* sub = qobject_cast<QMdiSubWindow*>(window->GetWidget()->parentWidget());
    {
        // Keeps the area from emitting activation signals while the document widget is detached.
        // Given the inner widget, removeSubWindow() only empties the frame, so the frame is closed
        // and deleted separately below.
        const QSignalBlocker block(this);
        if (sub) {
            sub->removeEventFilter(this);
            removeSubWindow(window->GetWidget());
        }
    }
    if (sub) {
        sub->close();
        sub->deleteLater();
    }
    if (QMdiSubWindow* now = activeSubWindow(); now && wasMaximized)
        now->showMaximized();
}

bool CFxWorkspaceImpl::eventFilter(QObject* watched, QEvent* event)
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* window = dynamic_cast<CFxDocumentWindow*>(sub->widget());
            if (active && !active->IsCommandActive() && !sub->isEnabled() && window && window->GetDocument()) {
                auto* press = static_cast<QMouseEvent*>(event);
                sub->setEnabled(true);
                sub->setFocus();
                // A move without buttons reaches the sub-window before the press does, so it
                // handles the position as a hover first.
                QMouseEvent move(QEvent::MouseMove, press->position(), press->globalPosition(),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(sub, &move);
                // The switch goes through the command line after two cancels: for document number
                // 3 the strings are _SETACTIVEDOCUMENT, _NU and 3.
                CFxCommandChain()
                    .Cancel()
                    .Cancel()
                    .String(QStringLiteral("_SETACTIVEDOCUMENT"))
                    .String(QStringLiteral("_NU"))
                    .String(QString::number(window->GetDocument()->GetFxNumber()))
                    .SendInternal();
            }
        } else if (event->type() == QEvent::WindowStateChange) {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            auto* window = dynamic_cast<CFxDocumentWindow*>(sub->widget());
            const Qt::WindowStates oldState = change->oldState();
            const Qt::WindowStates newState = sub->windowState();
            if (window && !change->isOverride() && oldState != newState) {
                // A maximised window that is minimised stores Maximized below; when it comes back
                // as WindowNoState, that state is set again. WindowActive is masked out because it
                // may accompany the normal state.
                if ((oldState & Qt::WindowMinimized) && (newState & ~Qt::WindowActive) == Qt::WindowNoState)
                    sub->setWindowState(window->GetStateBeforeMinimize());
                if (newState & Qt::WindowMinimized)
                    window->SetStateBeforeMinimize(oldState);
            }
        }
        return QMdiArea::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        if (m_manager->HandleDocumentKey(static_cast<QKeyEvent*>(event)))
            return true;
    return QMdiArea::eventFilter(watched, event);
}
