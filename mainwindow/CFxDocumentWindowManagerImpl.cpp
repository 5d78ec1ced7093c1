/*
 * Houses document windows in one workspace area or in separate main windows, and most methods
 * branch on that mode, set in the constructor. In top-level mode m_frames lists the frames and
 * m_activeFrame holds the one that ActivateDocumentWindow chose; an event filter on the frames
 * reports the user's activations and close requests instead of letting them take effect directly.
 * The remembered size and position are used when a frame is added, refreshed when the last one is
 * removed, and carried to and from the settings, so RestoreGeometry has to run before the first
 * frame is added to influence it.
 */
#include "CFxDocumentWindowManagerImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxCurrentProfile.h"
#include "CFxUI.h"

#include "CFxCommandChain.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxWorkspaceImpl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <vector>

namespace {

const CFxString kGroup(QStringLiteral("window"));

// Null while the system services are not available; the callers test for it.
CFxDocumentManager* documentManager()
{
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

CFxDocumentWindowManagerImpl::CFxDocumentWindowManagerImpl(QMainWindow* mainWindow, bool topLevel)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_topLevel(topLevel)
{
    // In top-level mode m_area stays null, so the other methods test m_topLevel before they use
    // it.
    if (!topLevel) {
        m_area = new CFxWorkspaceImpl(this, mainWindow);
        mainWindow->setCentralWidget(m_area);
        connect(m_area, &QMdiArea::subWindowActivated, this, &CFxDocumentWindowManagerImpl::OnSubWindowActivated);
    }
}

void CFxDocumentWindowManagerImpl::OnSubWindowActivated(QMdiSubWindow* subWindow)
{
    // QMdiArea also emits this signal with null when no sub-window is active any more; that is not
    // passed on.
    if (subWindow)
        Q_EMIT subWindowActivated(subWindow->widget());
}

QWidget* CFxDocumentWindowManagerImpl::AddDocumentWindow(CFxDocumentWindow* window)
{
    if (!window)
        return nullptr;
    QWidget* container = nullptr;
    QMainWindow* frame = nullptr;
    QSize reference;
    if (m_topLevel) {
        frame = new QMainWindow(m_mainWindow);
        frame->setCentralWidget(window->GetWidget());
        frame->installEventFilter(this);
        // Closing a frame must not count towards Qt's quitting when the last window closes.
        frame->setAttribute(Qt::WA_QuitOnClose, false);
        m_frames.append(frame);
        // A frame of its own is a window of its own: the accelerators and the built-in function
        // keys must work there too.
        CFxPredefinedShortcut::CreateAll(frame);
        if (CFxSystemServices* services = GetFxSystemServices())
            if (CFxUI* ui = services->GetUI())
                ui->InstallShortcuts(frame);
        container = frame;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            reference = screen->availableGeometry().size();
    } else {
        container = m_area->AddDocumentWindow(window);
        reference = m_area->size();
    }
    const int W = reference.width();
    const int H = reference.height();
    int h = (2 * H) / 3;
    // On a 1920 by 1080 reference h is 720 and w is 1920 - 1080 + 720 + 30 = 1590.
    int w = qAbs(W - H + h + 30);
    bool knownSize = false;
    if (m_topLevel) {
        // A new frame takes the size of the active one; without an active frame the remembered
        // size applies. The initial -1 means that no size is known yet.
        if (m_activeFrame) {
            m_lastWidth = m_activeFrame->width();
            m_lastHeight = m_activeFrame->height();
        }
        if (m_lastWidth >= 0 && m_lastHeight >= 0) {
            w = m_lastWidth;
            h = m_lastHeight;
            knownSize = true;
        }
    }
    // With H = 1080 and h = 720 the cascade starts again at the corner once m_cascadeY reaches
    // 330, before the window would run past the bottom.
    if (m_cascadeY + h + 30 >= H)
        ResetCascade();
    QPoint position(m_cascadeX, m_cascadeY);
    // The new frame is already in m_frames, so a size of 1 means it is the first; it goes back to
    // the remembered place instead of the cascade's.
    if (m_topLevel && m_frames.size() == 1)
        position = QPoint(m_lastX, m_lastY);
    container->move(position);
    container->resize(w, h);
    // The move and resize above still matter here: they give the size and place for leaving the
    // maximized state.
    if (m_topLevel && !knownSize)
        frame->setWindowState(Qt::WindowMaximized);
    m_cascadeX += 30;
    m_cascadeY += 30;
    return container;
}

void CFxDocumentWindowManagerImpl::RemoveDocumentWindow(CFxDocumentWindow* window)
{
    if (!window)
        return;
    if (!m_topLevel) {
        m_area->RemoveDocumentWindow(window);
        return;
    }
    auto* frame = qobject_cast<QMainWindow*>(window->GetWidget()->parentWidget());
    if (frame) {
        // The document's widget is taken out of the frame first, because Qt deletes children with
        // their parent and the frame is deleted below.
        window->GetWidget()->setParent(nullptr);
        frame->takeCentralWidget();
    }
    const qsizetype index = m_frames.indexOf(frame);
    if (index >= 0)
        m_frames.removeAt(index);
    QMainWindow* successor = nullptr;
    // After the removal, index points at the frame that followed. Of A, B and C, removing B gives
    // C; removing C leaves index 2 out of range and gives A.
    if (!m_frames.isEmpty())
        successor = (index >= 0 && index < m_frames.size()) ? m_frames.at(index) : m_frames.first();
    if (frame && frame == m_activeFrame) {
        // Cleared before the successor is activated, so that the event filter reports that
        // activation without handing the focus back to the frame being removed.
        m_activeFrame = nullptr;
        if (successor && successor->centralWidget())
            successor->centralWidget()->activateWindow();
    }
    // Must be read before the frame is deleted; these values place the next first frame and are
    // what SaveGeometry writes.
    if (frame && m_frames.isEmpty()) {
        m_lastWidth = frame->width();
        m_lastHeight = frame->height();
        m_lastX = frame->x();
        m_lastY = frame->y();
    }
    if (frame) {
        // The frame has left m_frames and now loses the filter, so this close is not turned into
        // closing the document's widget, as it is for a listed frame.
        frame->removeEventFilter(this);
        frame->close();
        delete frame;
    }
}

void CFxDocumentWindowManagerImpl::ActivateDocumentWindow(CFxDocumentWindow* window)
{
    if (!window)
        return;
    if (!m_topLevel) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->GetWidget()->parentWidget()))
            m_area->setActiveSubWindow(sub);
        return;
    }
    auto* frame = qobject_cast<QMainWindow*>(window->GetWidget()->parentWidget());
    if (!frame)
        return;
    // Set before activateWindow, because the event filter turns back the activation of a frame
    // that is not m_activeFrame.
    m_activeFrame = frame;
    frame->activateWindow();
    m_lastWidth = frame->width();
    m_lastHeight = frame->height();
}

QWidget* CFxDocumentWindowManagerImpl::GetActiveFrame()
{
    if (m_topLevel)
        return m_activeFrame;
    return m_area->activeSubWindow();
}

unsigned short CFxDocumentWindowManagerImpl::GetNextDocumentNumber(bool forward) const
{
    CFxDocumentManager* documents = documentManager();
    if (!documents)
        return 0;
    std::vector<unsigned short> numbers;
    for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i)
        if (CFxDocument* d = documents->GetDocument(i))
            numbers.push_back(d->GetFxNumber());
    if (numbers.empty())
        return 0;
    CFxDocument* active = documents->GetActiveDocument();
    const auto it = active ? std::find(numbers.begin(), numbers.end(), active->GetFxNumber()) : numbers.end();
    if (it == numbers.end())
        return forward ? 0 : numbers.back();
    // With documents numbered 1, 4 and 7 in the manager's order and 7 active, forward gives 1 and
    // backward gives 4.
    if (forward)
        return (it + 1 == numbers.end()) ? numbers.front() : *(it + 1);
    return it == numbers.begin() ? numbers.back() : *(it - 1);
}

bool CFxDocumentWindowManagerImpl::IsDocumentFrame(QWidget* widget) const
{
    for (const QPointer<QMainWindow>& frame : m_frames)
        if (frame == widget)
            return true;
    return false;
}

void CFxDocumentWindowManagerImpl::SaveGeometry()
{
    if (!m_topLevel)
        return;
    CFxSettings* settings = CFxCurrentProfile::Settings();
    if (!settings)
        return;
    auto store = [&](const char* key, int value) {
        settings->SetResBufValue(kGroup, CFxString(QString::fromLatin1(key)),
                                 OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value)));
    };
    store("last_document_width", m_lastWidth);
    store("last_document_height", m_lastHeight);
    store("last_document_x", m_lastX);
    store("last_document_y", m_lastY);
}

void CFxDocumentWindowManagerImpl::RestoreGeometry()
{
    if (!m_topLevel)
        return;
    CFxSettings* settings = CFxCurrentProfile::Settings();
    if (!settings)
        return;
    // A missing entry or one of another value type leaves the member as it was, so the -1 for an
    // unknown size survives a first run.
    auto read = [&](const char* key, int& member) {
        const CFxString name(QString::fromLatin1(key));
        if (settings->Contains(kGroup, name) && settings->GetValueType(kGroup, name) == 1)
            member = settings->GetResBufValue(kGroup, name, 1)->getInt32();
    };
    read("last_document_width", m_lastWidth);
    read("last_document_height", m_lastHeight);
    read("last_document_x", m_lastX);
    read("last_document_y", m_lastY);
}

bool CFxDocumentWindowManagerImpl::ActivateNextDocument(bool forward)
{
    CFxDocumentManager* documents = documentManager();
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    if (!active || active->IsCommandActive())
        return false;
    // The switch itself happens when the command string runs; true tells the caller that it was
    // sent, not that another document is active already.
    CFxCommandChain()
        .Cancel()
        .Cancel()
        .String(QStringLiteral("_SETACTIVEDOCUMENT"))
        .String(QStringLiteral("_NU"))
        .String(QString::number(GetNextDocumentNumber(forward)))
        .SendInternal();
    return true;
}

bool CFxDocumentWindowManagerImpl::HandleDocumentKey(QKeyEvent* event)
{
    CFxDocumentManager* documents = documentManager();
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    if (!active || !(event->modifiers() & Qt::ControlModifier))
        return false;
    const int key = event->key();
    // Qt reports Shift+Tab as Key_Backtab, so both codes are tested; with F6 the key code stays
    // the same and Shift shows in the modifiers.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_F6 && key != Qt::Key_F4)
        return false;
    event->accept();
    // A release, or a press during a running command, is consumed without effect, so the key does
    // not reach other handlers.
    if (event->type() != QEvent::KeyPress || active->IsCommandActive())
        return true;
    if (key == Qt::Key_F4) {
        CFxCommandChain().Cancel().Cancel().String(QStringLiteral("_CLOSE")).SendInternal();
        return true;
    }
    // Ctrl+F6 cycles the drawings as Ctrl+Tab does, with Shift backwards.
    ActivateNextDocument(key != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier));
    return true;
}

bool CFxDocumentWindowManagerImpl::eventFilter(QObject* watched, QEvent* event)
{
    auto* frame = qobject_cast<QMainWindow*>(watched);
    if (!frame || !IsDocumentFrame(frame))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The user's activation of another frame is only announced here. The event is swallowed
        // and the focus goes back to the current frame; m_activeFrame changes when
        // ActivateDocumentWindow is called for the new one.
        if (frame != m_activeFrame) {
            Q_EMIT subWindowActivated(frame->centralWidget());
            event->ignore();
            if (m_activeFrame && m_activeFrame->centralWidget())
                m_activeFrame->centralWidget()->activateWindow();
            return true;
        }
        break;
    case QEvent::Close:
        // The request goes to the document's widget, and the frame stays open whatever the answer.
        // RemoveDocumentWindow is what takes the frame away.
        if (QWidget* central = frame->centralWidget())
            central->close();
        event->ignore();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleDocumentKey(key))
            return true;
        // Typed text goes to the main window. Up and Down carry no text and are therefore named;
        // other keys without text, such as Left, stay with the frame, and releases are not
        // forwarded.
        if (event->type() == QEvent::KeyPress
            && (!key->text().isEmpty() || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            QCoreApplication::sendEvent(m_mainWindow, event);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
