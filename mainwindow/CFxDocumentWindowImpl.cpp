/*
 * Holds one document's drawing view together with its layout tabs and scroll bars, and turns
 * window events into view changes or command chains. Bar moves pan the view through
 * ScrollBarMoved, mouse moves reach the status bar through the event filter, and arrow keys go on
 * to the command line. Closing and dropping do no work on the document themselves: they send
 * commands. The document pointer can become null through DetachDocument while the window still
 * exists, so the methods test it before use. Changes to tabs or bars end in UpdateLayout, which
 * places all the child widgets.
 */
#include "CFxDocumentWindowImpl.h"
#include "CFxRefEditHistory.h"
#include "CFxStatusBarImpl.h"
#include "CFxCurrentProfile.h"

#include "CFxCommandChain.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindowLayout.h"
#include "CFxDropRouting.h"
#include "CFxFileData.h"
#include "CFxGeometryDropTable.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxInputPointManager.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxVariables.h"
#include "CFxStatusBar.h"
#include "CFxViewFactory.h"
#include "CFxScrollPan.h"
#include "CFxTabBar.h"
#include "CFxWindowTitle.h"

#include "OdError.h"
#include "OdGsView.h"

#include "OdGePoint3d.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QUrl>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CFxDocumentWindow", text);
}

// The command of the command modules a dropped file of the kind runs (any file that is no LISP
// file, script or picture is inserted as a drawing); none for LISP files and scripts, which
// every build loads.
QString dropCommand(CFxDropRouting::Kind kind)
{
    switch (kind) {
    case CFxDropRouting::Lisp:
    case CFxDropRouting::Script:
        return QString();
    case CFxDropRouting::Image:
        return QStringLiteral("-ATTACHIMAGE");
    default:
        return QStringLiteral("-INSERTBLOCK");
    }
}

// Whether this build has what runs a dropped file of the kind.
bool canRun(CFxDropRouting::Kind kind)
{
    const QString command = dropCommand(kind);
    // An empty command name means nothing has to be looked up, so LISP files and scripts pass at
    // once.
    return command.isEmpty() || CFxCommandChain::CommandExists(command);
}

// Without a profile the scroll bars are off, whereas the layout tabs below are on.
bool displayScrollBars()
{
    CFxPreferences* p = CFxCurrentProfile::Preferences();
    return p ? p->GetDisplay()->GetDisplayScrollBars() : false;
}

bool displayLayoutTabs()
{
    CFxPreferences* p = CFxCurrentProfile::Preferences();
    return p ? p->GetDisplay()->GetDisplayLayoutTabs() : true;
}

CFxDocument* activeDocument()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    return documents ? documents->GetActiveDocument() : nullptr;
}

// Set while an arrow key goes to the command line, so that it is not forwarded twice.
bool g_forwardingArrow = false;

// The values are a position along the drawing's extents, not pixels: 0 and 1000 are the ends and
// 500 is the middle, where a new window starts.
void setUpBar(QScrollBar* bar)
{
    bar->setRange(0, 1000);
    bar->setPageStep(30);
    bar->setTracking(true);
    bar->setValue(500);
    bar->setSingleStep(10);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The main window, while the application has one that tells of the system's wake.
QObject* wakeupSource()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QObject* window = frame ? frame->GetMainWindow() : nullptr;
    // The signal is looked up by name because the window is held as a plain QObject; without it
    // the result is null and no connection is tried.
    return window && window->metaObject()->indexOfSignal("resumeOS()") >= 0 ? window : nullptr;
}

// The OpenGL view paints everything again when the main window tells of a wake (its graphics
// context may be new); the plain view has nothing to renew.
bool hasWakeup(const QObject* view)
{
    return view && view->metaObject()->indexOfSlot("OSWakeup()") >= 0;
}

} // namespace

CFxDocumentWindowImpl::CFxDocumentWindowImpl(CFxDocument* document)
    : QWidget(nullptr), m_document(document)
{
    // An accepted close therefore deletes the window; closeEvent decides when that may happen.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_tabBar = new CFxTabBar(document, this);
    m_view = CFxViewFactory::Create(this, document, CFxVariables::GetInt(u"RENDERENGINE", 1));
    // Lets eventFilter see the view's wheel and mouse events before the view itself does.
    m_view->installEventFilter(this);
    if (QObject* frame = wakeupSource(); frame && hasWakeup(m_view))
        QObject::connect(frame, SIGNAL(resumeOS()), m_view, SLOT(OSWakeup()));
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    // Set up before the signals are connected, so that the starting value of 500 pans nothing.
    setUpBar(m_horizontal);
    setUpBar(m_vertical);
    connect(m_horizontal, &QScrollBar::valueChanged, this, &CFxDocumentWindowImpl::OnHorizontalScrollBarMoved);
    connect(m_vertical, &QScrollBar::valueChanged, this, &CFxDocumentWindowImpl::OnVerticalScrollBarMoved);
    connect(m_horizontal, &QWidget::customContextMenuRequested, this, &CFxDocumentWindowImpl::DisplayScrollBarContextMenu);
    connect(m_vertical, &QWidget::customContextMenuRequested, this, &CFxDocumentWindowImpl::DisplayScrollBarContextMenu);
    // An explicit hide, even before the window is first shown, is what UpdateLayout reads later
    // through isHidden.
    if (!displayScrollBars()) {
        m_horizontal->hide();
        m_vertical->hide();
    }
    if (!displayLayoutTabs())
        m_tabBar->hide();
    m_stateBeforeMinimize = Qt::WindowMaximized;
    setAcceptDrops(true);
}

CFxDocumentWindowImpl::~CFxDocumentWindowImpl()
{
    // The main window is asked for anew, since it may be gone by now. The view still exists here:
    // child widgets are deleted by the QWidget destructor, after this body.
    if (QObject* frame = wakeupSource(); frame && hasWakeup(m_view))
        QObject::disconnect(frame, SIGNAL(resumeOS()), m_view, SLOT(OSWakeup()));
}

void CFxDocumentWindowImpl::DetachDocument()
{
    // With no document, closeEvent accepts the next close at once.
    m_document = nullptr;
    // Until its deletion the window takes no input: nothing typed or clicked there is lost on
    // a document that has gone.
    setEnabled(false);
}

// Measures the tabs, lets CFxDocumentWindowLayout::Compute work out the rectangles and applies
// them. It must run after anything that changes the tabs, the bars' visibility or the window's
// size.
void CFxDocumentWindowImpl::UpdateLayout()
{
    // The row is as high as the last tab, or as the tab bar when it has no tabs; if that gives
    // nothing yet, the scroll bar's preferred height stands in.
    int bh = m_tabBar->count() > 0 ? m_tabBar->tabRect(m_tabBar->count() - 1).height() : m_tabBar->height();
    if (bh <= 0)
        bh = m_horizontal->sizeHint().height();
    // The sum of the single tabs, not the bar's own width: tabs of 60, 80 and 80 pixels give 220.
    int tabsWidth = 0;
    for (int i = 0; i < m_tabBar->count(); ++i)
        tabsWidth += m_tabBar->tabRect(i).width();
    // isHidden rather than isVisible, because children of a window not yet shown are never
    // visible, though they may be meant to be.
    const bool scroll = !m_horizontal->isHidden();
    const bool tabs = !m_tabBar->isHidden();
    const CFxDocumentWindowLayout l = CFxDocumentWindowLayout::Compute(
        width(), height(), bh, tabsWidth, scroll, tabs, m_vertical->pageStep());
    m_tabBar->setGeometry(l.tabBar);
    m_horizontal->setGeometry(l.horizontalBar);
    m_horizontal->setPageStep(l.horizontalPageStep);
    m_vertical->setGeometry(l.verticalBar);
    m_view->setGeometry(l.view);
}

void CFxDocumentWindowImpl::SetTabBarVisible(bool visible)
{
    m_tabBar->setVisible(visible);
    UpdateLayout();
}

void CFxDocumentWindowImpl::SetScrollBarsVisible(bool visible)
{
    m_horizontal->setVisible(visible);
    m_vertical->setVisible(visible);
    UpdateLayout();
}

void CFxDocumentWindowImpl::UpdateWindowTitle(const CFxString& pathText, bool readOnly)
{
    const QString path = pathText.toQString();
    const QFileInfo info(path);
    // A file on disk is kept by its canonical path, with links resolved. A name that is not on
    // disk, as of an unsaved drawing, is kept without its folder, and a path with no file name
    // stays as it came.
    if (info.exists())
        m_filePath = info.canonicalFilePath();
    else if (!info.fileName().isEmpty())
        m_filePath = info.fileName();
    else
        m_filePath = path;
    setWindowModified(false);
    // Without a profile the limit passed to Shorten is 0.
    CFxPreferences* p = CFxCurrentProfile::Preferences();
    const int limit = p ? p->GetUser()->GetUseFullPath() : 0;
    const QString base = CFxWindowTitle::Shorten(path, QFileInfo(m_filePath).fileName(), limit,
                                                 QDir::separator());
    // While a reference or block is edited in place, the title names it first.
    CFxRefEditHistory* edits = CFxRefEditHistory::Of(m_document ? m_document->GetFxDatabase() : nullptr);
    const QString title = CFxWindowTitle::Build(base, readOnly, edits ? edits->GetName().qstr() : QString());
    setWindowTitle(title);
    // A parent that wraps this window bears the same title.
    if (QWidget* parent = parentWidget())
        parent->setWindowTitle(title);
    // The main window names the active drawing.
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    // The title of a document in the background must not replace the active one's. For the active
    // one, a title of a.dwg reaches the frame as " - [a.dwg]".
    if (frame && documents && m_document && documents->GetActiveDocument() == m_document)
        frame->SetTitle(CFxString(QStringLiteral(" - [%1]").arg(title)));
}

// Watches the view without taking anything from it: events of the view end in the false below, so
// the view still handles them.
bool CFxDocumentWindowImpl::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != m_view)
        return QWidget::eventFilter(watched, e);
    // Called before the view sees the event, so it already counts for this turn of the wheel.
    if (e->type() == QEvent::Wheel)
        CFxViewFactory::FollowWheelVariables(m_view);
    else if (e->type() == QEvent::MouseMove && m_document && activeDocument() == m_document) {
        CFxSystemServices* services = GetFxSystemServices();
        CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
        CFxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
        OdGePoint3d point;
        if (bar && CFxViewFactory::WorldPoint(m_view, static_cast<QMouseEvent*>(e)->position(), point)) {
            // While a point prompt with a base point waits, the offset from it can be shown.
            auto* input = dynamic_cast<CFxInputPointManagerImpl*>(m_document->GetInputPointManager());
            // A base point is used only when a prompt is pending and has one. Otherwise the
            // default point only fills the variable, and null is passed on so that no offset is
            // shown.
            const bool based = input && input->IsPending() && input->GetBasePoint().has_value();
            const OdGePoint3d base = based ? *input->GetBasePoint() : OdGePoint3d();
            const bool leftDown = static_cast<QMouseEvent*>(e)->buttons().testFlag(Qt::LeftButton);
            CFxStatusBarImpl::ShowCursorPoint(bar, point, leftDown, based ? &base : nullptr);
        }
    }
    return false;
}

void CFxDocumentWindowImpl::RefreshFromDatabase()
{
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    if (!database)
        return;
    // Without file data the title stays as it is, but tabs and layout are still renewed.
    if (CFxFileData* data = database->GetFileData())
        UpdateWindowTitle(data->GetPath(), data->IsReadOnly());
    // The tabs come first, as UpdateLayout measures them.
    m_tabBar->SyncTabs();
    UpdateLayout();
}

// Turns a bar's value into a shift of the camera. The value is recorded even when the view is
// missing or has no extents; in those cases nothing moves.
void CFxDocumentWindowImpl::ScrollBarMoved(QScrollBar* bar, int value, int& last)
{
    // Every value pans to its position over the drawing's extents, the ends included: a bar
    // moved to 0 shows the drawing's far edge, and its next move pans on from there.
    last = value;
    OdGsView* view = CFxViewFactory::ActiveView(m_view);
    if (!view)
        return;
    OdGeBoundBlock3d extents;
    if (!view->viewExtents(extents))
        return;
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    try {
        // The shift is worked out in eye coordinates, where x runs across the screen and y up it,
        // whatever the direction of the view. Each bar fills just one of the two, so the other
        // direction stays put.
        const OdGeMatrix3d toEye = view->viewingMatrix();
        const OdGePoint3d targetEye = toEye * view->target();
        const OdGePoint3d lo = extents.minPoint();
        const OdGePoint3d hi = extents.maxPoint();
        OdGeVector3d offset(0, 0, 0);
        if (horizontal)
            offset.x = CFxScrollPan::Offset(value, true, view->fieldWidth(), lo.x, hi.x, targetEye.x);
        else
            offset.y = CFxScrollPan::Offset(value, false, view->fieldHeight(), lo.y, hi.y, targetEye.y);
        // Back to world coordinates, which setView expects. In a view twisted by 90 degrees, a
        // shift along the eye's x becomes one along the world's y.
        const OdGeVector3d worldOffset = toEye.inverse() * offset;
        // Until the end of the block the bar emits nothing, so a change of its value during
        // setView cannot start a second pan.
        const QSignalBlocker block(bar);
        // Position and target move by the same vector, which leaves the direction of view, the
        // distance and the zoom alone.
        view->setView(view->position() - worldOffset, view->target() - worldOffset, view->upVector(),
                      view->fieldWidth(), view->fieldHeight(),
                      view->isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
    } catch (const OdError&) {
        // A camera that cannot be inverted or moved stays where it is.
        return;
    }
    // Reached only after a successful move; the failing paths have nothing new to paint.
    m_view->update();
}

void CFxDocumentWindowImpl::OnHorizontalScrollBarMoved(int value)
{
    ScrollBarMoved(m_horizontal, value, m_lastHorizontal);
}

void CFxDocumentWindowImpl::OnVerticalScrollBarMoved(int value)
{
    ScrollBarMoved(m_vertical, value, m_lastVertical);
}

// One slot serves both bars: the sender tells which, and its orientation picks the wording. The
// choices work by moving the bar, whose valueChanged signal then pans the view.
void CFxDocumentWindowImpl::DisplayScrollBarContextMenu(const QPoint& position)
{
    auto* bar = qobject_cast<QScrollBar*>(sender());
    if (!bar)
        return;
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    QMenu menu(this);
    QAction* here = menu.addAction(tr("Scroll here"));
    menu.addSeparator();
    QAction* top = menu.addAction(horizontal ? tr("Left edge") : tr("Top"));
    QAction* bottom = menu.addAction(horizontal ? tr("Right edge") : tr("Bottom"));
    menu.addSeparator();
    QAction* pageUp = menu.addAction(horizontal ? tr("Page left") : tr("Page up"));
    QAction* pageDown = menu.addAction(horizontal ? tr("Page right") : tr("Page down"));
    menu.addSeparator();
    QAction* stepUp = menu.addAction(horizontal ? tr("Scroll left") : tr("Scroll up"));
    QAction* stepDown = menu.addAction(horizontal ? tr("Scroll right") : tr("Scroll down"));
    // exec waits for the user and gives null when the menu is dismissed; null matches none of the
    // branches, so nothing moves.
    QAction* chosen = menu.exec(bar->mapToGlobal(position));
    if (chosen == here) {
        // The option is filled in by hand because QScrollBar's own initStyleOption is protected.
        // The style needs it to tell where groove and handle lie.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        int pos, span;
        if (horizontal) {
            // The span is the way the handle can travel, and half its width is taken off so that
            // its middle lands under the click. With a groove from 20 that is 200 wide, a handle
            // of 40 and a click at 120, the span is 160 and the position 80: halfway, so the value
            // becomes 500.
            span = groove.width() - handle.width();
            pos = position.x() - groove.x() - handle.width() / 2;
        } else {
            span = groove.height() - handle.height();
            pos = position.y() - groove.y() - handle.height() / 2;
        }
        // A position before the start or past the end gives the minimum or maximum, and a handle
        // that fills the groove gives a span of 0 rather than a negative one. In right-to-left
        // layouts the horizontal bar counts from the other side.
        bar->setValue(QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), pos, qMax(span, 0),
                                                      horizontal && layoutDirection() == Qt::RightToLeft));
    } else if (chosen == top) {
        // triggerAction moves the bar as its own buttons and keys would, by its current page or
        // single step and within its range.
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (chosen == bottom) {
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (chosen == pageUp) {
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (chosen == pageDown) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (chosen == stepUp) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (chosen == stepDown) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
}

bool CFxDocumentWindowImpl::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Shift is masked out, so the shortcut works with or without it.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::ShiftModifier;
        // Caught here, before keyPressEvent. With the timers disabled the key takes the normal
        // path.
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_T
            && CFxIncrementalTimerManager::isEnabled()) {
            CFxCommandChain()
                .Typed(QStringLiteral("_STATISTICS"))
                .Typed(QStringLiteral("_COUNTERS"))
                .Typed(QStringLiteral("_SHOW"))
                .Send();
            return true;
        }
    }
    return QWidget::event(e);
}

void CFxDocumentWindowImpl::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A key the command line leaves unhandled can come back here through its parents; it ends
        // at this return instead of going round again.
        if (g_forwardingArrow)
            return;
        CFxSystemServices* services = GetFxSystemServices();
        CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
        QWidget* line = frame ? frame->GetCommandLine() : nullptr;
        if (!line)
            return;
        g_forwardingArrow = true;
        // Focus moves first, so that the next keys go straight to the command line.
        line->setFocus();
        // sendEvent returns only after the line has dealt with the key, so the flag is set for
        // exactly that time.
        QCoreApplication::sendEvent(line, e);
        g_forwardingArrow = false;
        return;
    }
    default:
        QWidget::keyPressEvent(e);
    }
}

void CFxDocumentWindowImpl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UpdateLayout();
}

// Closing takes two passes. While the document is alive the close is refused and a command is sent
// instead; once the document is detached or no longer alive, a close is accepted and the window
// deletes itself.
void CFxDocumentWindowImpl::closeEvent(QCloseEvent* e)
{
    if (!m_document || !m_document->IsAlive()) {
        e->accept();
        return;
    }
    // Refused before any command is sent, so the window stays if the user calls the closing off or
    // if no document is active.
    e->ignore();
    CFxDocument* active = activeDocument();
    // The _CLOSE command is sent only when this document is the active one; otherwise the chain
    // names this document by its number in _SETACTIVEDOCUMENT.
    if (active == m_document)
        CFxCommandChain().Cancel().Cancel().String(QStringLiteral("_CLOSE")).SendInternal();
    else if (active)
        CFxCommandChain()
            .Cancel()
            .Cancel()
            .String(QStringLiteral("_SETACTIVEDOCUMENT"))
            .String(QStringLiteral("_NU"))
            .String(QString::number(m_document->GetFxNumber()))
            .SendInternal();
}

bool CFxDocumentWindowImpl::CanAcceptDrop(const QMimeData* mime) const
{
    // While a command runs in this document, a drop is refused, as its own command would get in
    // the way.
    if (!mime || (m_document && m_document->IsCommandActive()))
        return false;
    // Geometry dragged from a drawing is dropped by its own command, whatever inserts files.
    const bool geometry = mime->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0;
    // One fitting entry is enough. It must be a local file that exists, so folders and web
    // addresses do not count, and of a kind that is not refused; geometry is spared only the
    // question whether a command for the kind exists.
    for (const QUrl& url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        const CFxDropRouting::Kind kind = CFxDropRouting::ClassifyName(info.fileName());
        if (url.isLocalFile() && info.isFile() && kind != CFxDropRouting::Refused && (geometry || canRun(kind)))
            return true;
    }
    return false;
}

// LISP files go in as a load expression and scripts through a command of their own; any other kind
// is inserted as a drawing. Pictures are sorted out by dropEvent beforehand.
void CFxDocumentWindowImpl::DropFile(const QString& path)
{
    switch (CFxDropRouting::ClassifySuffix(path)) {
    case CFxDropRouting::Lisp:
        CFxCommandChain().String(CFxDropRouting::LoadExpression(path)).Send();
        break;
    case CFxDropRouting::Script:
        CFxCommandChain().String(QStringLiteral("_LOADSCRIPT")).String(path).Send();
        break;
    default:
        CFxCommandChain().String(QStringLiteral("_-INSERTBLOCK")).String(path).Send();
        break;
    }
}

void CFxDocumentWindowImpl::DropImage(const QString& path)
{
    CFxCommandChain().String(QStringLiteral("_-ATTACHIMAGE")).String(path).Send();
}

// Expects data with at least one URL, which dropEvent has checked: the first one is taken below
// without another test.
void CFxDocumentWindowImpl::DropGeometry(const QMimeData* mime, Qt::DropAction action)
{
    QString kind;
    // The bits are tested in this order because an action can be a combination:
    // Qt::TargetMoveAction contains the bit of MoveAction and so counts as MOVE.
    if (action & Qt::MoveAction)
        kind = QStringLiteral("MOVE");
    else if (action & Qt::CopyAction)
        kind = QStringLiteral("COPY");
    else if (action & Qt::LinkAction)
        kind = QStringLiteral("LINK");
    else
        return;   // no kind of drop the command knows
    // The drop point is where the cursor is in the drawing: the input point manager's
    // rubber-line point. Without one the drop has no place and is not made.
    auto* input = m_document ? dynamic_cast<CFxInputPointManagerImpl*>(m_document->GetInputPointManager()) : nullptr;
    if (!input)
        return;
    // The command runs in the active document: the one dropped on becomes it.
    if (activeDocument() != m_document)
        if (CFxSystemServices* services = GetFxSystemServices())
            if (CFxDocumentManager* manager = services->GetDocumentManager())
                manager->ActivateDocument(m_document);
    // A named object, so that it lives until the method returns and its token is still valid
    // during Send; a temporary would be gone before the chain is built.
    const CFxGeometryDropTable::Scope live(mime);
    // The order is what the command reads: file, drop point, kind of drop, token.
    CFxCommandChain()
        .String(QStringLiteral("._DROPGEOMETRY "))
        .String(mime->urls().first().toLocalFile())
        .Point(input->GetRubberLinePoint())
        .String(kind)
        .String(live.Token())
        .Send();
}

void CFxDocumentWindowImpl::dragEnterEvent(QDragEnterEvent* e)
{
    if (CanAcceptDrop(e->mimeData()))
        e->acceptProposedAction();
}

void CFxDocumentWindowImpl::dragMoveEvent(QDragMoveEvent* e)
{
    // Asked again at each move, since a command may have started in the document after the drag
    // came in.
    if (CanAcceptDrop(e->mimeData()))
        e->acceptProposedAction();
}

void CFxDocumentWindowImpl::dragLeaveEvent(QDragLeaveEvent* e)
{
    e->accept();
}

void CFxDocumentWindowImpl::dropEvent(QDropEvent* e)
{
    const QMimeData* mime = e->mimeData();
    if (!mime) {
        e->acceptProposedAction();
        return;
    }
    const QList<QUrl> urls = mime->urls();
    // Tested before the count of files, as geometry also carries a URL and would otherwise be
    // inserted as a plain file.
    if (mime->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0 && !urls.isEmpty()) {
        DropGeometry(mime, e->dropAction());
        return;
    }
    // Exactly one file is taken; a drop of several, or of none, is left unaccepted.
    if (urls.size() != 1)
        return;
    // Made absolute, so that the command does not depend on the current folder.
    const QString path = QFileInfo(urls.first().toLocalFile()).absoluteFilePath();
    const CFxDropRouting::Kind kind = CFxDropRouting::ClassifySuffix(path);
    if (!canRun(kind)) {
        // A drop the drag did not promise: said so on the command line, not accepted.
        const QString text = kind == CFxDropRouting::Image
                                 ? tr("%1 cannot be attached: this build has no command that attaches pictures.")
                                 : tr("%1 cannot be inserted: this build has no command that inserts drawings.");
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintLine(CFxString(text.arg(QDir::toNativeSeparators(path))), m_document);
        return;
    }
    // Pictures have a command of their own; DropFile would insert them as drawings.
    if (kind == CFxDropRouting::Image)
        DropImage(path);
    else
        DropFile(path);
    // Accepted only once the command has been sent.
    e->acceptProposedAction();
}
