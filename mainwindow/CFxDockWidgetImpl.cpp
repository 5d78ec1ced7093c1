/*
 * Implements the shared behaviour of a dock on top of whatever widget GetDockWidget returns; that
 * may be null, so it is tested before use. Events enter through DispatchEvent, which tries OnEvent
 * first and then orders the container's own handling against the handlers here. The stored limits,
 * the remembered size and the limits the widget has at the moment are three separate things.
 * ForceSize changes the last two and posts an event that leads to ApplyLimits, which puts the
 * stored limits back.
 */
#include "CFxDockWidgetImpl.h"
#include "CFxUI.h"

#include "CFxCommandContext.h"
#include "CFxCustomEventType.h"
#include "CFxDockState.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxMessageBox.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHideEvent>
#include <QKeySequence>
#include <QResizeEvent>

namespace {

constexpr int kMaxSize = 16777215;

// Zero is accepted. The remembered size starts as -1 by -1, which fails this test and so means
// that nothing is remembered yet.
bool isValid(int width, int height)
{
    return width >= 0 && height >= 0;
}

// Whether a LISP expression runs as a command in the document: the question is not asked
// then, so that a LISP program may close the window.
bool IsRunningLISP(CFxDocument* document)
{
    const CFxCommandContext* context = CFxCommandContext::Of(document);
    return context && context->HasLISPCommand();
}

} // namespace

// Null when a service is missing or the main window is of another class, so callers have to test
// the result.
CFxMainWindowImpl* CFxDockWidgetImpl::MainWindow()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? qobject_cast<CFxMainWindowImpl*>(frame->GetMainWindow()) : nullptr;
}

void CFxDockWidgetImpl::SetObjectName(const CFxString& name)
{
    m_objectName = name;
    if (QWidget* w = GetDockWidget())
        w->setObjectName(name.toQString());
}

void CFxDockWidgetImpl::SetMinimumSize(int width, int height)
{
    if (!isValid(width, height))
        return;
    // The limits are stored even without a widget; ApplyLimits can set them once there is one.
    m_minWidth = width;
    m_minHeight = height;
    if (QWidget* w = GetDockWidget())
        w->setMinimumSize(width, height);
}

void CFxDockWidgetImpl::SetMaximumSize(int width, int height)
{
    if (!isValid(width, height))
        return;
    m_maxWidth = width;
    m_maxHeight = height;
    if (QWidget* w = GetDockWidget())
        w->setMaximumSize(width, height);
}

void CFxDockWidgetImpl::ApplyLimits()
{
    if (QWidget* w = GetDockWidget()) {
        w->setMinimumSize(m_minWidth, m_minHeight);
        w->setMaximumSize(m_maxWidth, m_maxHeight);
    }
}

void CFxDockWidgetImpl::ForceSize(int width, int height)
{
    if (!isValid(width, height))
        return;
    QWidget* w = GetDockWidget();
    if (!w)
        return;
    // Equal minimum and maximum sizes pin the dock. With a stored minimum of 100 by 50,
    // ForceSize(300, 200) sets both limits to 300 by 200, while m_minWidth and m_minHeight stay
    // 100 and 50 for ApplyLimits.
    w->resize(width, height);
    m_width = width;
    m_height = height;
    w->setMinimumSize(width, height);
    w->setMaximumSize(width, height);
    // The event is posted, not sent: sent at once, it would lift the pin before this method
    // returned. Qt's event queue takes ownership of it.
    QCoreApplication::postEvent(w, new QEvent(QEvent::Type(EVENT_DOCK_LIMITS)));
}

// Pins like ForceSize but posts no event, so the pin stays until something else sets the limits.
// Without a remembered size it does nothing.
void CFxDockWidgetImpl::PinAtRemembered()
{
    QWidget* w = GetDockWidget();
    if (w && isValid(m_width, m_height)) {
        w->setMinimumSize(m_width, m_height);
        w->setMaximumSize(m_width, m_height);
    }
}

QByteArray CFxDockWidgetImpl::SaveState()
{
    QWidget* w = GetDockWidget();
    CFxDockState state;
    if (w) {
        state.visible = w->isVisible();
        // Any top-level window counts as floating, which works for both kinds of container.
        state.floating = w->isWindow();
        state.x = w->x();
        state.y = w->y();
        state.width = w->width();
        state.height = w->height();
    }
    state.onTop = m_onTop;
    return state.Encode();
}

bool CFxDockWidgetImpl::RestoreState(const QByteArray& bytes)
{
    CFxDockState state;
    if (!state.Decode(bytes))
        return false;
    QWidget* w = GetDockWidget();
    if (!w)
        return false;
    m_restoring = true;
    // The destructor clears m_restoring through the reference, so the early returns below need no
    // code of their own for it.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clear{ m_restoring };

    m_onTop = state.onTop;
    CFxMainWindowImpl* main = MainWindow();
    const bool topLevel = main && main->IsTopLevelMode();
    if (!topLevel) {
        auto* dock = qobject_cast<QDockWidget*>(w);
        if (!dock)
            return false;
        // Floating is set before the move because it decides whether x and y are taken as screen
        // coordinates or relative to the parent.
        dock->setFloating(state.floating);
    }
    w->move(state.x, state.y);
    // In the top-level mode the size is set without a pin and the saved visibility is applied; the
    // saved floating flag is not used.
    if (topLevel) {
        w->resize(state.width, state.height);
        w->setVisible(state.visible);
        return true;
    }
    // A plain resize could be overruled by the main window's dock layout, so the size is pinned
    // until the limits event arrives.
    ForceSize(state.width, state.height);
    if (m_onTop)
        w->raise();
    w->setProperty("on_top", int(m_onTop));
    return true;
}

void CFxDockWidgetImpl::StoreVisibility(bool visible)
{
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxUI* ui = services ? services->GetUI() : nullptr)
        ui->StoreDockableWindowVisibility(m_objectName, visible);
}

// Keeps the last size before the dock disappears, for RememberedSize and PinAtRemembered.
void CFxDockWidgetImpl::hideEvent(QHideEvent*)
{
    if (QWidget* w = GetDockWidget()) {
        m_width = w->width();
        m_height = w->height();
    }
}

void CFxDockWidgetImpl::closeEvent(QCloseEvent* event)
{
    QWidget* w = GetDockWidget();
    // A dock that is already hidden is closed without a question or a message; its size is still
    // recorded below.
    if (w && !w->isHidden()) {
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
        // The question is asked only for the command window, only with an active document and only
        // when no LISP command runs there. Ignoring the event makes Qt keep the window open.
        if (m_objectName.toQString().compare(QLatin1String("CommandWindow"), Qt::CaseInsensitive) == 0
            && active && !IsRunningLISP(active)) {
            const QString text = QCoreApplication::translate(
                "CFxDockWidgetImpl",
                "Closing the command window means you will no longer see command line feedback. \n"
                "Once closed, pressing %1 will display the command window again.\n"
                "Do you want to proceed?")
                .arg(QKeySequence(QStringLiteral("CTRL+9")).toString(QKeySequence::NativeText));
            CFxMessageBox box(QMessageBox::Warning,
                              QCoreApplication::translate("CFxDockWidgetImpl", "Close Command Window"),
                              text, QMessageBox::Yes | QMessageBox::No, MainWindow());
            if (box.exec() == QMessageBox::No)
                event->ignore();
        }
        // A refused close prints nothing. The palette is named by its content's title or, if that
        // is empty, by the dock's own.
        if (event->isAccepted() && services) {
            QWidget* content = GetContentWidget();
            QString title = content ? content->windowTitle() : QString();
            if (title.isEmpty())
                title = w->windowTitle();
            services->Print(CFxString(QCoreApplication::translate("CFxDockWidgetImpl",
                                                                  "\"%1\" palette closed ")
                                          .arg(title)),
                            nullptr);
        }
    }
    if (w) {
        m_width = w->width();
        m_height = w->height();
    }
}

void CFxDockWidgetImpl::resizeEvent(QResizeEvent* event)
{
    QWidget* w = GetDockWidget();
    // Spontaneous events come from the window system; only resizes of a floating dock that Qt
    // itself sends are noted, with the size before the change.
    if (w && w->isWindow() && !event->spontaneous())
        m_floatingOldSize = event->oldSize();
}

void CFxDockWidgetImpl::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = GetDockWidget();
    CFxMainWindowImpl* main = MainWindow();
    if (w && main && w->isWindow()) {
        // A floating dock is a window of its own, so the main window would not see its keys; it is
        // activated and given the event. sendEvent works synchronously and leaves the event with
        // its owner.
        main->activateWindow();
        QCoreApplication::sendEvent(main, event);
    }
}

bool CFxDockWidgetImpl::OnEvent(QEvent* event, bool& result)
{
    // The cast to int lets the application's own event numbers stand as cases beside the QEvent
    // ones.
    switch (int(event->type())) {
    case QEvent::ShortcutOverride: {
        QWidget* w = GetDockWidget();
        CFxMainWindowImpl* main = MainWindow();
        if (w && main && w->isWindow()) {
            main->activateWindow();
            // The main window's answer becomes the result, and returning true keeps the event from
            // the container's own handling. A docked widget returns false and takes the normal
            // path.
            result = QCoreApplication::sendEvent(main, event);
            return true;
        }
        return false;
    }
    case EVENT_DOCK_LIMITS:
        if (CFxMainWindowImpl* main = MainWindow()) {
            // One dock's event restores the limits of all docks the main window lists, so several
            // posted events only repeat the same work.
            for (CFxDockWidgetImpl* dock : main->GetDockWidgets())
                dock->ApplyLimits();
        } else {
            ApplyLimits();
        }
        result = true;
        return true;
    case EVENT_DOCK_REPAINT:
        if (QWidget* w = GetDockWidget())
            w->repaint();
        result = true;
        return true;
    default:
        return false;
    }
}

bool CFxDockWidgetImpl::DispatchEvent(QEvent* event, const std::function<bool(QEvent*)>& base)
{
    bool result = false;
    if (OnEvent(event, result))
        return result;
    switch (event->type()) {
    case QEvent::Resize:
        resizeEvent(static_cast<QResizeEvent*>(event));
        return base(event);
    case QEvent::Hide:
        result = base(event);
        hideEvent(static_cast<QHideEvent*>(event));
        return result;
    case QEvent::Close:
        // Qt's default close handler accepts the event, so it has to run first; run afterwards, it
        // would undo the ignore() of a refused close.
        result = base(event);
        closeEvent(static_cast<QCloseEvent*>(event));
        return result;
    case QEvent::KeyPress:
        result = base(event);
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return result;
    default:
        return base(event);
    }
}

void CFxDockWidgetImpl::ShowOrClose(bool show)
{
    QWidget* w = GetDockWidget();
    if (!w)
        return;
    if (show) {
        w->show();
        w->raise();
    } else {
        // close() is used instead of hide() so that the command window's question is asked; when
        // it is refused, the dock stays open.
        w->close();
    }
}

