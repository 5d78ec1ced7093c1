#include "CFxMainWindowImpl.h"
#include "CFxCurrentProfile.h"
#include <cmath>
#include <QFontMetricsF>
#include "CFxPreferencesDisplay.h"
#include "CFxOutputWindow.h"
#include "properties/CFxPropertiesWindow.h"
#include "CFxStatusBarImpl.h"
#include "CFxDisplayOptionsTargetImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxPowerNotifications.h"

#include "CFxApplication.h"
#include "CFxArgumentLine.h"
#include "CFxCommandChain.h"
#include "CFxCommandLine.h"
#include "CFxCommandWindowImpl.h"
#include "CFxProgramEvents.h"
#include "CFxDockWidgetMac.h"
#include "CFxDockWidgetWin.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocumentWindowImpl.h"
#include "CFxDocumentWindowManagerImpl.h"
#include "CFxDropRouting.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMenuBarImpl.h"
#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxResources.h"
#include "CFxStartupSwitches.h"
#include "CFxSystemServices.h"
#include "CFxVSTA.h"
#include "CFxUI.h"
#include "CFxUIItems.h"
#include "CFxVariables.h"
#include "CFxWorkspaceImpl.h"
#include "OpenStartupDocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFontMetrics>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include "CFxOptionToolBar.h"
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// Whether the VSTA integration has its macro component (never on this platform).
bool VstaAvailable()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxVSTA* vsta = services ? services->GetVSTA() : nullptr;
    return vsta && vsta->IsAvailable();
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CFxMainWindowImpl", text);
}

CFxSystemServices* services()
{
    return GetFxSystemServices();
}

CFxDocumentManager* documentManager()
{
    CFxSystemServices* s = services();
    return s ? s->GetDocumentManager() : nullptr;
}

CFxDocument* activeDocument()
{
    CFxDocumentManager* d = documentManager();
    return d ? d->GetActiveDocument() : nullptr;
}

bool isOpenDocument(CFxDocument* document)
{
    CFxDocumentManager* documents = documentManager();
    if (!documents || !document)
        return false;
    for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i)
        if (documents->GetDocument(i) == document)
            return true;
    return false;
}

QString productTitle()
{
    return CFxResources().getProgramNamePretty().toQString();
}

const char* kPlaceProperty = "vx_toolbar_place";

// Without a stored layout the command window's dock starts with room for a few lines.
constexpr int kCommandDockHeight = 150;

} // namespace

CFxMainWindowImpl::CFxMainWindowImpl(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // Made before the application hands it to the display options, which act on it from then
    // on (the layout tabs hidden or shown, scroll bars, the command window's colours).
    m_displayOptions = std::make_unique<CFxDisplayOptionsTargetImpl>(this);
    if (CFxApplication* app = GetFxApplication())
        app->SetMainWindow(this);
    CFxPreferences* prefs = CFxCurrentProfile::Preferences();
    const bool topLevel = prefs ? prefs->GetSystem()->GetTopLevelMode() : false;
    m_windowManager = new CFxDocumentWindowManagerImpl(this, topLevel);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(productTitle());

    m_commandWindow = new CFxCommandWindowImpl(false, nullptr);
    // The properties palette: disabled while a command runs; its dock stays hidden until a
    // layout or PROPERTIES shows it.
    m_propertiesWindow = new CFxPropertiesWindow;
    m_propertiesWindow->SetDisabledOnCommand(true);
    m_menuBar = new CFxMenuBarImpl(this);
    setMenuBar(m_menuBar);
    const int optionsMode = prefs ? prefs->GetDisplay()->GetOptionsToolbarMode() : 0;
    auto* optionToolBar = new CFxOptionToolBar;
    m_optionToolBar = optionToolBar;

    setDockNestingEnabled(false);
    setDockOptions(QMainWindow::ForceTabbedDocks);

    m_propertiesDock = AddDockWidget(m_propertiesWindow, Qt::RightDockWidgetArea,
                                     Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
                                     CFxString(tr("Properties")), CFxString(QStringLiteral("PropertyWindow")),
                                     174, 142, -1, -1, -1, -1, false);
    m_commandDock = AddDockWidget(m_commandWindow, Qt::BottomDockWidgetArea,
                                  Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
                                  CFxString(tr("Command window")), CFxString(QStringLiteral("CommandWindow")),
                                  344, 20, -1, -1, -1, kCommandDockHeight, true);
    if (optionsMode == 1) {
        auto* hidden = new QDockWidget(tr("Options"), this);
        hidden->setObjectName(QStringLiteral("OptionsWidget"));
        hidden->setWidget(optionToolBar);
        hidden->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        hidden->hide();
        addDockWidget(Qt::LeftDockWidgetArea, hidden);
        hidden->setFloating(true);
        hidden->setAllowedAreas(Qt::NoDockWidgetArea);
    } else {
        m_optionToolBarDock = AddDockWidget(optionToolBar, Qt::TopDockWidgetArea, Qt::TopDockWidgetArea,
                                            CFxString(tr("Options Toolbar")),
                                            CFxString(QStringLiteral("OptionToolBar")), -1, -1, -1, -1,
                                            -1, -1, false);
        optionToolBar->PlaceInDock(AsDockWidget(m_optionToolBarDock));
    }

    m_statusBar = new CFxStatusBarImpl(this);
    if (topLevel) {
        if (CFxDockWidgetImpl* dock = AsDockWidget(m_commandDock)) {
            // The window's lower limit grows by the status bar's height. It is taken from the
            // stored limit: the dock is held at its first size until event 1273, and that size
            // would otherwise become a minimum the user could never shrink it below.
            const QSize minimum = dock->StoredMinimumSize();
            dock->SetMinimumSize(minimum.width(), minimum.height() + m_statusBar->sizeHint().height());
            static_cast<QMainWindow*>(m_commandDock)->setStatusBar(m_statusBar);
        }
    } else {
        setStatusBar(m_statusBar);
    }
    // The tool matrix: tool bars of the customisation as blocks in a dock of their own.
    CFxUI* ui = services() ? services()->GetUI() : nullptr;
    m_matrixToolbar = ui ? ui->CreateMatrixToolbar(this) : nullptr;
    if (m_matrixToolbar) {
        m_matrixDock = AddDockWidget(m_matrixToolbar, Qt::LeftDockWidgetArea,
                                     Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
                                     CFxString(tr("Tool Matrix")), CFxString(QStringLiteral("MatrixToolbarWindow")),
                                     -1, -1, -1, -1, -1, -1, false);
        // The matrix follows its dock: floating or docked, tabbed, shown, moved.
        const QMetaObject* dockMeta = m_matrixDock ? m_matrixDock->metaObject() : nullptr;
        const struct { const char* signal; const char* slot; } links[] = {
            { SIGNAL(tabified(bool)), SLOT(onDockWidgetTabified(bool)) },
            { SIGNAL(topLevelChanged(bool)), SLOT(onDockWidgetTopLevel(bool)) },
            { SIGNAL(visibilityChanged(bool)), SLOT(visibilityChanged(bool)) },
            { SIGNAL(positionChanged(QPoint,QPoint)), SLOT(positionChanged(QPoint,QPoint)) },
        };
        for (const auto& link : links)
            if (dockMeta && dockMeta->indexOfSignal(QMetaObject::normalizedSignature(link.signal + 1)) >= 0)
                connect(m_matrixDock, link.signal, m_matrixToolbar, link.slot);
    }
    // F2 to F11 work wherever the focus is in the window.
    CFxPredefinedShortcut::CreateAll(this);
    // With documents in frames of their own, the command window, the properties and the tool
    // matrix are windows of their own too: the function keys and the accelerators work there.
    if (topLevel)
        for (QWidget* dock : { m_commandDock, m_propertiesDock, m_matrixDock })
            if (dock) {
                CFxPredefinedShortcut::CreateAll(dock);
                if (ui)
                    ui->InstallShortcuts(dock);
            }
    setAcceptDrops(true);
    setAnimated(false);
    // The document windows' OpenGL views paint everything again after a wake.
    m_powerNotifications = new CFxPowerNotifications(this);
    connect(m_powerNotifications, &CFxPowerNotifications::suspending, this, &CFxMainWindowImpl::suspendOS);
    connect(m_powerNotifications, &CFxPowerNotifications::resumed, this, &CFxMainWindowImpl::resumeOS);
    connect(m_windowManager, &CFxDocumentWindowManagerImpl::subWindowActivated, this,
            &CFxMainWindowImpl::OnActiveDocumentChanged);
    if (layout())
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(1024, 768);
}

CFxMainWindowImpl::~CFxMainWindowImpl()
{
    if (CFxApplication* app = GetFxApplication(); app && app->GetMainWindow() == this)
        app->SetMainWindow(nullptr);
}

void CFxMainWindowImpl::ShowMaximizedOnScreen()
{
    if (QScreen* place = screen())
        setGeometry(place->availableGeometry());
    showMaximized();
}

void CFxMainWindowImpl::KeepOnScreen()
{
    const QScreen* place = screen();
    if (!place)
        return;
    const QRect area = place->availableGeometry();
    QRect r = geometry();
    if (area.isEmpty() || area.contains(r))
        return;
    r.setSize(r.size().boundedTo(area.size()));
    r.moveLeft(qBound(area.left(), r.left(), area.right() + 1 - r.width()));
    r.moveTop(qBound(area.top(), r.top(), area.bottom() + 1 - r.height()));
    // A window restored maximised stays maximised; only its normal place moves.
    const Qt::WindowStates state = windowState();
    setGeometry(r);
    if (windowState() != state)
        setWindowState(state);
}

void CFxMainWindowImpl::SetShown(bool shown)
{
    m_shown = shown;
    if (!shown)
        return;
    // Tool bars asked to show before the first showing show now.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (!bar->property("vx_show_pending").toBool())
            continue;
        bar->setProperty("vx_show_pending", false);
        bar->show();
    }
    // Without a stored window layout, the docks asked to be shown show now, raised.
    for (CFxDockWidgetImpl* dock : GetDockWidgets()) {
        if (!dock->IsShowPending())
            continue;
        dock->SetShowPending(false);
        QWidget* w = dock->GetDockWidget();
        const QSize remembered = dock->RememberedSize();
        w->show();
        w->raise();
        auto* qdock = qobject_cast<QDockWidget*>(w);
        if (qdock && remembered.height() > 0) {
            const Qt::DockWidgetArea area = dockWidgetArea(qdock);
            if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
                resizeDocks({ qdock }, { remembered.height() }, Qt::Vertical);
            else if (remembered.width() > 0)
                resizeDocks({ qdock }, { remembered.width() }, Qt::Horizontal);
        }
    }
    // Once laid out, the command window shows the lines the display options ask for.
    QTimer::singleShot(0, this, [this] { ApplyDockedVisibleLines(); });
}

void CFxMainWindowImpl::ApplyDockedVisibleLines()
{
    CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
    const int lines = display ? display->GetDockedVisibleLines() : 0;
    auto* dock = qobject_cast<QDockWidget*>(m_commandDock);
    if (lines <= 0 || !dock || !m_commandWindow || dock->isFloating() || dock->isHidden())
        return;
    const Qt::DockWidgetArea area = dockWidgetArea(dock);
    if (area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea)
        return;
    // The history pane grows or shrinks by what it lacks or has over the lines asked for (no
    // more than a screen's worth); the dock's title and the input line keep their heights.
    const CFxOutputWindow* output = m_commandWindow->GetOutputWindow();
    const double spacing = QFontMetricsF(output->font()).lineSpacing();
    if (!(spacing > 0))
        return;
    const int wanted = int(std::ceil(std::min(lines, 1000) * spacing)) + 2 * output->frameWidth();
    const int height = std::max(1, dock->height() + wanted - output->height());
    resizeDocks({ dock }, { height }, Qt::Vertical);
}

CFxStatusBar* CFxMainWindowImpl::GetStatusBar() { return m_statusBar; }

CFxDisplayOptionsTarget* CFxMainWindowImpl::GetDisplayOptionsTarget() const { return m_displayOptions.get(); }

QMenuBar* CFxMainWindowImpl::GetMenuBar()
{
    return GetMenuBarWidget();
}

CFxCommandWindow* CFxMainWindowImpl::GetCommandWindow()
{
    // Without its command-line panel the window still shows command output: on the
    // standard error stream.
    if (m_commandWindow)
        return m_commandWindow;
    return &m_console;
}

QMdiArea* CFxMainWindowImpl::GetMdiArea()
{
    return GetWorkspace();
}

QMdiArea* CFxMainWindowImpl::GetWorkspace()
{
    return m_windowManager ? m_windowManager->GetWorkspace() : nullptr;
}

bool CFxMainWindowImpl::IsTopLevelMode() const
{
    return m_windowManager && m_windowManager->IsTopLevelMode();
}

QWidget* CFxMainWindowImpl::GetCommandLine()
{
    return m_commandWindow ? m_commandWindow->GetCommandLine() : nullptr;
}

QScrollBar* CFxMainWindowImpl::GetHorizontalScrollBar()
{
    CFxDocument* active = activeDocument();
    auto* window = active ? dynamic_cast<CFxDocumentWindowImpl*>(active->GetDocumentWindow()) : nullptr;
    return window ? window->GetHorizontalScrollBar() : nullptr;
}

QScrollBar* CFxMainWindowImpl::GetVerticalScrollBar()
{
    CFxDocument* active = activeDocument();
    auto* window = active ? dynamic_cast<CFxDocumentWindowImpl*>(active->GetDocumentWindow()) : nullptr;
    return window ? window->GetVerticalScrollBar() : nullptr;
}

CFxString CFxMainWindowImpl::GetCommandLineText()
{
    return m_commandWindow ? CFxString(m_commandWindow->GetCommandLine()->GetInputText()) : CFxString();
}

void CFxMainWindowImpl::PostKeyText(const CFxString& text)
{
    if (QWidget* line = GetCommandLine())
        QCoreApplication::postEvent(line, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier,
                                                        text.toQString(), false, 1));
}

CFxPropertiesPalette* CFxMainWindowImpl::GetPropertiesPalette()
{
    return m_propertiesWindow;
}

int CFxMainWindowImpl::ReadablePropertiesWidth() const
{
    // Room for the icon column and the margins, labels of some 16 characters and a value
    // column that shows a layer's name or a coordinate whole (some 36), but never more than a
    // third of the window.
    const QFontMetrics metrics(m_propertiesWindow ? m_propertiesWindow->font() : font());
    const int wanted = metrics.averageCharWidth() * 52 + 60;
    return std::max(std::min(wanted, width() / 3), 0);
}

void CFxMainWindowImpl::ShowPropertiesWindow(bool show)
{
    if (!m_propertiesDock)
        return;
    if (show) {
        // Shown for the first time, with no width the user gave it (nor one the stored layout
        // keeps), the palette opens wide enough to read its values; later it keeps its width.
        CFxDockWidgetImpl* dock = AsDockWidget(m_propertiesDock);
        const bool firstShowing = dock && dock->RememberedSize().width() < 0 && !m_propertiesDock->isVisible();
        m_propertiesDock->show();
        m_propertiesDock->raise();
        if (!firstShowing)
            return;
        // The dock area takes the dock's own (minimum) width when the layout handles the
        // showing, after this returns: the readable width is given once that is done.
        QPointer<QDockWidget> qdock = qobject_cast<QDockWidget*>(m_propertiesDock);
        QTimer::singleShot(0, this, [this, qdock] {
            if (qdock && qdock->isVisible() && !qdock->isFloating() && dockWidgetArea(qdock) != Qt::NoDockWidgetArea
                && qdock->width() < ReadablePropertiesWidth())
                resizeDocks({ qdock.data() }, { ReadablePropertiesWidth() }, Qt::Horizontal);
        });
    } else {
        m_propertiesDock->hide();
    }
}

void CFxMainWindowImpl::ShowCommandWindow(bool show)
{
    if (!m_commandDock)
        return;
    if (show)
        m_commandDock->show();
    else
        m_commandDock->close();
}

void CFxMainWindowImpl::ShowMatrixToolbar(bool show)
{
    if (!m_matrixToolbar || !m_matrixDock)
        return;
    if (show) {
        m_matrixDock->show();
        m_matrixDock->raise();
    } else {
        m_matrixDock->hide();
    }
}

bool CFxMainWindowImpl::SetDockLimits(QWidget* widget, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    CFxDockWidgetImpl* dock = AsDockWidget(widget);
    if (!dock)
        return false;
    if (minWidth >= 0 && minHeight >= 0)
        dock->SetMinimumSize(minWidth, minHeight);
    if (maxWidth >= 0 && maxHeight >= 0)
        dock->SetMaximumSize(maxWidth, maxHeight);
    return true;
}

bool CFxMainWindowImpl::GetDockOnTop(QWidget* widget, bool* onTop)
{
    CFxDockWidgetImpl* dock = AsDockWidget(widget);
    if (!dock || !onTop)
        return false;
    *onTop = dock->IsOnTop();
    return true;
}

bool CFxMainWindowImpl::IsTextWindowFocused()
{
    return m_commandWindow && m_commandWindow->IsTextWindowFocused();
}

void CFxMainWindowImpl::ClearCommandHistory()
{
    if (m_commandWindow)
        m_commandWindow->ClearHistory();
}

void CFxMainWindowImpl::ShowTextWindow(bool show)
{
    if (m_commandWindow)
        m_commandWindow->ShowTextWindow(show);
}

int CFxMainWindowImpl::GetCommandWindowState(CommandWindowState* state)
{
    return m_commandWindow ? m_commandWindow->GetState(state) : 5100;
}

void CFxMainWindowImpl::SetTitle(const CFxString& suffix)
{
    setWindowTitle(productTitle() + suffix.toQString());
}

CFxDocumentWindowManager* CFxMainWindowImpl::GetDocumentWindowManager()
{
    return m_windowManager;
}

CFxDocumentWindow* CFxMainWindowImpl::CreateDocumentWindow(CFxDocument* document)
{
    return new CFxDocumentWindowImpl(document);
}

std::vector<CFxDockWidgetImpl*> CFxMainWindowImpl::GetDockWidgets()
{
    std::vector<CFxDockWidgetImpl*> docks;
    if (IsTopLevelMode()) {
        for (CFxDockWidgetMac* d : findChildren<CFxDockWidgetMac*>())
            docks.push_back(d);
    } else {
        for (CFxDockWidgetWin* d : findChildren<CFxDockWidgetWin*>())
            docks.push_back(d);
    }
    return docks;
}

QList<QWidget*> CFxMainWindowImpl::GetDockWindows()
{
    QList<QWidget*> windows;
    for (CFxDockWidgetImpl* dock : GetDockWidgets())
        if (QWidget* widget = dock->GetDockWidget())
            windows << widget;
    return windows;
}

Qt::DockWidgetArea CFxMainWindowImpl::GetDockWidgetArea(CFxDockWidgetImpl* dock)
{
    auto* widget = dock ? qobject_cast<QDockWidget*>(dock->GetDockWidget()) : nullptr;
    return widget ? dockWidgetArea(widget) : Qt::NoDockWidgetArea;
}

CFxDockWidgetImpl* CFxMainWindowImpl::AsDockWidget(QObject* object)
{
    if (IsTopLevelMode())
        return qobject_cast<CFxDockWidgetMac*>(object);
    return qobject_cast<CFxDockWidgetWin*>(object);
}

CFxDockWidgetImpl* CFxMainWindowImpl::FindDockWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (CFxDockWidgetImpl* dock = AsDockWidget(w))
            return dock;
    }
    return nullptr;
}

// OPMSTATE: 1 while the properties palette can be seen (a floating palette that is shown, or a
// docked one that is shown on top of its tab group), else 0.
short CFxMainWindowImpl::GetPropertiesPaletteState()
{
    if (!m_propertiesWindow)
        return 0;
    CFxDockWidgetImpl* dock = FindDockWidget(m_propertiesWindow->parentWidget());
    QWidget* widget = dock ? dock->GetDockWidget() : nullptr;
    if (!widget)
        return 0;
    if (widget->isWindow())
        return widget->isVisible() ? 1 : 0;
    return widget->isVisible() && dock->IsOnTop() ? 1 : 0;
}

QWidget* CFxMainWindowImpl::AddDockWidget(QWidget* content, Qt::DockWidgetArea area,
                                          Qt::DockWidgetAreas allowed, const CFxString& title,
                                          const CFxString& objectName, int minWidth, int minHeight,
                                          int maxWidth, int maxHeight, int width, int height, bool show)
{
    if (objectName.isEmpty() && services())
        services()->MessageBox(CFxString(tr("Object name is empty for %1 Docking Widget").arg(title.toQString())),
                               CFxString(QCoreApplication::applicationName()), 0x30);
    for (CFxDockWidgetImpl* dock : GetDockWidgets()) {
        if (dock->GetObjectName().toQString() != objectName.toQString())
            continue;
        dock->SetContentWidget(content);
        QWidget* w = dock->GetDockWidget();
        w->setWindowTitle(title.toQString());
        if (auto* qdock = qobject_cast<QDockWidget*>(w))
            qdock->setAllowedAreas(allowed);
        dock->ForceSize(w->width(), w->height());
        return w;
    }
    if (!content)
        return nullptr;
    // A dock made while a drawing is open must not cost the user the layout in place: it is
    // taken before and put back after, with the new dock in it.
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    const bool drawingOpen = ui && documents && documents->GetDocumentCount() > 0;
    if (drawingOpen)
        ui->StoreWindowLayout();
    const int n = int(GetDockWidgets().size());
    CFxDockWidgetImpl* dock = nullptr;
    if (IsTopLevelMode()) {
        auto* mac = new CFxDockWidgetMac(this);
        mac->setWindowFlags(Qt::Tool);
        mac->setWindowFlags(mac->windowFlags() | Qt::CustomizeWindowHint);
        dock = mac;
    } else {
        dock = new CFxDockWidgetWin(this);
    }
    QWidget* w = dock->GetDockWidget();
    dock->SetObjectName(objectName);
    w->setWindowTitle(title.toQString());
    w->hide();
    content->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    dock->SetContentWidget(content);
    auto* qdock = qobject_cast<QDockWidget*>(w);
    if (qdock)
        qdock->setAllowedAreas(allowed);
    w->setProperty("index", n);
    dock->SetMinimumSize(minWidth, minHeight);
    dock->SetMaximumSize(maxWidth, maxHeight);
    if (minWidth >= 0 && minHeight >= 0)
        content->setMinimumSize(minWidth, minHeight);
    if (maxWidth >= 0 && maxHeight >= 0)
        content->setMaximumSize(maxWidth, maxHeight);
    if (qdock)
        addDockWidget(area, qdock);
    // A dock the stored window layout knows comes back as it was left: no show or size asked
    // for here replaces that.
    const bool restored = ui && ui->RestoreDockWidgetState(w);
    if (!restored) {
        if (show)
            dock->SetShowPending(true);
        if (width >= 0 && height >= 0)
            dock->ForceSize(width, height);
        else if (width >= 0)
            dock->ForceSize(width, w->height());
        else if (height >= 0)
            dock->ForceSize(w->width(), height);
    }
    if (drawingOpen)
        ui->RestoreWindowLayout();
    if (w->property("on_top").toInt() == 1 && w->isVisible()) {
        w->raise();
        w->setProperty("on_top", 0);
    }
    return w;
}

bool CFxMainWindowImpl::RemoveDockWidget(QWidget* widget)
{
    CFxDockWidgetImpl* dock = AsDockWidget(widget);
    if (!dock)
        return false;
    dock->SetContentWidget(nullptr);
    if (auto* qdock = qobject_cast<QDockWidget*>(widget))
        removeDockWidget(qdock);
    widget->setParent(nullptr);
    return true;
}

CFxMainWindowImpl::ToolBarPlace CFxMainWindowImpl::GetToolBarPlace(const QToolBar* toolBar)
{
    const QVariantList v = toolBar->property(kPlaceProperty).toList();
    ToolBarPlace place;
    if (v.size() >= 5) {
        place.orientation = v[0].toInt();
        place.row = v[1].toInt();
        place.column = v[2].toInt();
        place.x = v[3].toInt();
        place.y = v[4].toInt();
        place.startup = v.value(5).toBool();
    }
    return place;
}

void CFxMainWindowImpl::SetToolBarPlace(QToolBar* toolBar, const ToolBarPlace& place)
{
    toolBar->setProperty(kPlaceProperty, QVariantList{ place.orientation, place.row, place.column,
                                                       place.x, place.y, place.startup });
}

namespace {

// A docked tool bar of an area as the user's rows count it: whether it starts a row, and then the
// tool bar that leads the first line of the layout after the previous tool bar counted (the
// line may be led by a tool bar that is not counted).
struct CountedToolBar
{
    QToolBar* bar = nullptr;
    bool startsRow = false;
    QToolBar* rowLead = nullptr;
};

// The docked tool bars of an area in the layout's order: row by row, and along each row. Hidden
// tool bars keep their places in it (the screen shows them nowhere, so their positions say
// nothing). The tool bars of the start-up customisation, and the one given as except (about to
// be moved), are not counted; a row they lead still starts a row of the others.
std::vector<CountedToolBar> toolBarsIn(QMainWindow* window, Qt::ToolBarArea area, const QToolBar* except)
{
    std::vector<CountedToolBar> bars;
    QLayout* layout = window->layout();
    const int count = layout ? layout->count() : 0;
    bool exceptLed = false;
    bool rowPending = false;
    QToolBar* lead = nullptr;
    for (int i = 0; i < count; ++i) {
        QLayoutItem* item = layout->itemAt(i);
        auto* bar = item ? qobject_cast<QToolBar*>(item->widget()) : nullptr;
        if (!bar || bar->parentWidget() != window || bar->isWindow() || window->toolBarArea(bar) != area)
            continue;
        const bool breakBefore = window->toolBarBreak(bar);
        if (bar == except) {
            // Once it is taken out, the next tool bar leads its line.
            exceptLed = breakBefore;
            continue;
        }
        const bool leads = breakBefore || exceptLed;
        exceptLed = false;
        if (leads && !lead)
            lead = bar;
        if (CFxMainWindowImpl::GetToolBarPlace(bar).startup) {
            rowPending = rowPending || leads;
            continue;
        }
        const bool startsRow = leads || rowPending;
        bars.push_back({ bar, startsRow, startsRow ? lead : nullptr });
        rowPending = false;
        lead = nullptr;
    }
    return bars;
}

Qt::ToolBarArea areaOf(int orientation)
{
    switch (orientation) {
    case 1: return Qt::LeftToolBarArea;
    case 2: return Qt::RightToolBarArea;
    case 4: return Qt::TopToolBarArea;
    case 8: return Qt::BottomToolBarArea;
    default: return Qt::NoToolBarArea;
    }
}

} // namespace

void CFxMainWindowImpl::StoreToolBarPositions(Qt::ToolBarArea area)
{
    const int code = int(area);
    if (areaOf(code) == Qt::NoToolBarArea)
        return;
    int row = 0;
    int column = 0;
    // Counted as PlaceToolBar counts them: the start-up customisation's tool bars stand outside
    // the user's rows, so a place stored here puts the tool bar back there whether or not the
    // start-up tool bars share the area. Theirs keep the places they were given.
    for (const CountedToolBar& counted : toolBarsIn(this, area, nullptr)) {
        if (counted.startsRow && column > 0) {
            ++row;
            column = 0;
        }
        ToolBarPlace place = GetToolBarPlace(counted.bar);
        place.orientation = code;
        place.column = column;
        place.row = row;
        SetToolBarPlace(counted.bar, place);
        ++column;
    }
}

void CFxMainWindowImpl::PlaceToolBar(const ToolBarPlace& place, QToolBar* toolBar)
{
    if (place.orientation == 16) {
        addToolBar(toolBar);
        toolBar->setFloatable(true);
        toolBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        toolBar->move(place.x, place.y);
        SetToolBarPlace(toolBar, place);
        return;
    }
    const Qt::ToolBarArea area = areaOf(place.orientation);
    if (area == Qt::NoToolBarArea)
        return;
    SetToolBarPlace(toolBar, place);
    // Rows and columns are counted exactly as StoreToolBarPositions counts them (a break
    // before a tool bar starts a new row), so a stored place puts the tool bar back there.
    int row = 0;
    int column = 0;
    int lastRow = -1;
    // The start-up customisation's tool bars stand outside the user's rows.
    for (const CountedToolBar& counted : toolBarsIn(this, area, toolBar)) {
        if (counted.startsRow && column > 0) {
            ++row;
            column = 0;
        }
        lastRow = row;
        if (row == place.row && column >= place.column) {
            insertToolBar(counted.bar, toolBar);
            return;
        }
        if (row > place.row) {
            // The wanted row ends before the line this tool bar's row starts with: the tool bar
            // goes to the front of that line, which then joins the line before it, and the
            // break goes back between the two.
            QToolBar* lead = counted.rowLead;
            insertToolBar(lead, toolBar);
            removeToolBarBreak(toolBar);
            insertToolBarBreak(lead);
            return;
        }
        ++column;
    }
    if (lastRow >= 0 && place.row > lastRow)
        addToolBarBreak(area);
    addToolBar(area, toolBar);
}

bool CFxMainWindowImpl::AcceptsDrag(const QMimeData* mime)
{
    CFxDocument* active = activeDocument();
    if ((active && active->IsCommandActive()) || !mime)
        return false;
    for (const QUrl& url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (!url.isLocalFile() || !info.isFile())
            continue;
        const CFxDropRouting::Kind kind = CFxDropRouting::ClassifyName(info.fileName());
        if (kind == CFxDropRouting::Drawing || kind == CFxDropRouting::Lisp || kind == CFxDropRouting::Script)
            return true;
    }
    return false;
}

void CFxMainWindowImpl::RunPostedCommand()
{
    if (CFxApplication* app = GetFxApplication())
        app->RunPostedCommand();
}

void CFxMainWindowImpl::HandleInputEvent(QEvent* e)
{
    // An event for a document that closed since it was posted, or whose display is busy
    // regenerating, is dropped; the trackers of the others follow it.
    CFxDocument* document = static_cast<CFxCustomEvent*>(e)->GetDocument();
    if (!isOpenDocument(document) || !document->IsAlive()) {
        qWarning("%s", qPrintable(tr("The input event %1 was dropped: its drawing is no longer open.").arg(int(e->type()))));
        return;
    }
    CFxDisplayDeviceImpl* device = document->GetFxDisplayDevice();
    if (!device || device->IsBlocking())
        return;
    if (auto* input = dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()))
        input->UpdateTrackers(*e);
}

void CFxMainWindowImpl::CloseDocumentOf(QEvent* e)
{
    CFxDocument* document = static_cast<CFxCustomEvent*>(e)->GetDocument();
    // The document may have closed since the event was posted: only a listed one is closed.
    if (isOpenDocument(document))
        documentManager()->CloseDocument(document);
}

bool CFxMainWindowImpl::event(QEvent* e)
{
    const int type = int(e->type());
    switch (type) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_leftButtonDown = true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (layout())
                layout()->update();
            m_leftButtonDown = false;
        }
        break;
    case QEvent::ContextMenu: {
        auto* menuEvent = static_cast<QContextMenuEvent*>(e);
        if (!frameGeometry().contains(menuEvent->globalPos())) {
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::StatusTip:
        if (m_statusBar)
            m_statusBar->SetText(CFxString(static_cast<QStatusTipEvent*>(e)->tip()), true);
        return true;
    case EVENT_RUN_POSTED_COMMAND:
        RunPostedCommand();
        return true;
    case EVENT_OPEN_FROM_INSTANCE:
        // A drawing that does not open leaves a new drawing in its place, as at start-up.
        if (!OpenDrawingFromInstance(CFxString(static_cast<CFxOpenFromInstanceEvent*>(e)->Path())))
            OpenStartupDocument(CFxString());
        ReportCurrentDrawing();
        return true;
    case EVENT_STARTUP_DOCUMENT:
        if (CFxApplication* app = GetFxApplication())
            OpenStartupDocument(app->GetStartupSwitches().GetDrawing());
        ReportCurrentDrawing();
        if (CFxApplication* app = GetFxApplication())
            app->FirstDrawingStarted();
        // The keyboard's shortcuts work from the start, before anything was clicked.
        ActivateForKeyboard();
        return true;
    case QEvent::WindowUnblocked:
        // A modal dialog has closed: the shortcuts work again without a click.
        QTimer::singleShot(0, this, &CFxMainWindowImpl::ActivateForKeyboard);
        break;
    case EVENT_OPEN_FILES: {
        // In ascending order, each with the open options the poster gave; a file that does not
        // open is not reported here.
        const auto* files = static_cast<CFxOpenFilesEvent*>(e);
        for (const QString& path : files->Paths())
            OpenDrawing(CFxString(path), files->OpenOptions());
        return true;
    }
    case EVENT_CLOSE_DOCUMENT:
        CloseDocumentOf(e);
        return true;
    case EVENT_EXIT_REQUEST:
        CFxCommandChain().Cancel().Cancel().String(QStringLiteral("_EXIT")).Send();
        return true;
    default:
        if (type == EVENT_ORTHOMODE_CHANGED || type == EVENT_INPUT_OTHER
            || (type >= EVENT_INPUT_FIRST && type <= EVENT_INPUT_LAST)) {
            HandleInputEvent(e);
            return true;
        }
        break;
    }
    return QMainWindow::event(e);
}

void CFxMainWindowImpl::ActivateForKeyboard()
{
    // Only a shown window that no dialog or popup blocks takes the keyboard back.
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    if (isActiveWindow())
        m_everActive = true;
    if (!isActiveWindow()) {
        activateWindow();
        // Only until the window has first had the keyboard: later it is the user's to give.
        if (!m_everActive) {
            m_activationTries = 0;
            QTimer::singleShot(300, this, &CFxMainWindowImpl::RetryActivation);
        }
    }
    // The keyboard's first home is the command line, unless a widget of the window has it.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        if (QWidget* line = GetCommandLine())
            line->setFocus(Qt::ActiveWindowFocusReason);
}

void CFxMainWindowImpl::RetryActivation()
{
    // Another window of the program (a dialog, a floating palette) that has the keyboard keeps it.
    if (isActiveWindow())
        m_everActive = true;
    if (m_everActive || QApplication::activeWindow() || !isVisible() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget() || ++m_activationTries > 10)
        return;
    activateWindow();
    QTimer::singleShot(300, this, &CFxMainWindowImpl::RetryActivation);
}

void CFxMainWindowImpl::keyPressEvent(QKeyEvent* e)
{
    e->ignore();
    QWidget::keyPressEvent(e);
    if (e->isAccepted())
        return;
    if (!e->text().isEmpty() || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        if (QWidget* line = GetCommandLine()) {
            line->setFocus();
            QCoreApplication::sendEvent(line, e);
        }
    }
}

void CFxMainWindowImpl::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (CFxSystemServices* s = services())
        s->SetUserBreak(true);
    QCoreApplication::postEvent(this, new CFxCustomEvent(activeDocument(), EVENT_EXIT_REQUEST, 0));
}

void CFxMainWindowImpl::dragEnterEvent(QDragEnterEvent* e)
{
    if (AcceptsDrag(e->mimeData()))
        e->acceptProposedAction();
}

void CFxMainWindowImpl::dragMoveEvent(QDragMoveEvent* e)
{
    if (AcceptsDrag(e->mimeData()))
        e->acceptProposedAction();
}

void CFxMainWindowImpl::dragLeaveEvent(QDragLeaveEvent* e)
{
    e->accept();
}

void CFxMainWindowImpl::dropEvent(QDropEvent* e)
{
    bool overDocumentWindow = false;
    for (QWidget* w = childAt(e->position().toPoint()); w && w != this; w = w->parentWidget()) {
        if (auto* window = dynamic_cast<CFxDocumentWindowImpl*>(w); window && window->GetDocument()) {
            overDocumentWindow = true;
            break;
        }
    }
    const QMimeData* mime = e->mimeData();
    if (mime && mime->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0) {
        e->ignore();
        return;
    }
    if (!overDocumentWindow && mime) {
        // Each file goes where its kind belongs: a drawing opens, a LISP file loads and a
        // script runs in the active drawing; anything else is left alone.
        for (const QUrl& url : mime->urls()) {
            const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
            if (!url.isLocalFile() || !QFileInfo(path).isFile())
                continue;
            switch (CFxDropRouting::ClassifySuffix(path)) {
            case CFxDropRouting::Drawing:
                OpenDrawing(CFxString(path));
                break;
            case CFxDropRouting::Lisp:
                if (activeDocument())
                    CFxCommandChain().String(CFxDropRouting::LoadExpression(path)).Send();
                break;
            case CFxDropRouting::Script:
                if (activeDocument())
                    CFxCommandChain().String(QStringLiteral("_LOADSCRIPT")).String(path).Send();
                break;
            default:
                break;
            }
        }
    }
    e->acceptProposedAction();
}

void CFxMainWindowImpl::handleMessage(const QString& message, bool& handled)
{
    handled = false;
    // The later instance sends its whole command line; it is split by the same rules a
    // command line is split by, so blanks inside quoted paths stay as they were.
    const QStringList arguments = CFxArgumentLine::Split(message);
    if (arguments.isEmpty())
        return;
    int count = int(arguments.size());
    CFxStartupSwitches switches(count, nullptr, arguments);
    // The drawing is taken as it was named and the channel answered at once: looking it up,
    // reporting that it is missing and opening it wait for the event loop, so the later
    // instance never waits on a message box here.
    const CFxString drawing = switches.GetDrawingName();
    if (drawing.isEmpty())
        return;
    if (activeDocument())
        CFxCommandChain().Cancel().Send();
    QCoreApplication::postEvent(this, new CFxOpenFromInstanceEvent(activeDocument(), drawing.toQString()));
    handled = true;
    const bool blocked = signalsBlocked();
    blockSignals(false);
    Q_EMIT needToShow();
    blockSignals(blocked);
}

void CFxMainWindowImpl::OnActiveDocumentChanged(QWidget* window)
{
    if (!window)
        return;
    CFxDocument* active = activeDocument();
    if (active && active->GetDocumentWindow() == window)
        return;
    CFxDocumentManager* documents = documentManager();
    if (!documents)
        return;
    for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i) {
        CFxDocument* document = documents->GetDocument(i);
        if (!document || document->GetDocumentWindow() != window)
            continue;
        if (active && active->GetFxDatabase() && !active->IsCommandActive())
            CFxCommandChain()
                .Cancel()
                .Cancel()
                .String(QStringLiteral("_SETACTIVEDOCUMENT"))
                .String(QStringLiteral("_NU"))
                .String(QString::number(document->GetFxNumber()))
                .SendInternal();
        QCoreApplication::sendPostedEvents();
        return;
    }
}

QMenu* CFxMainWindowImpl::createPopupMenu()
{
    CFxDocumentManager* documents = documentManager();
    if (!documents || documents->GetDocumentCount() == 0)
        return nullptr;
    auto* menu = new QMenu(this);
    std::map<int, CFxDockWidgetImpl*> byIndex;
    for (CFxDockWidgetImpl* dock : GetDockWidgets())
        byIndex[dock->GetDockWidget()->property("index").toInt()] = dock;
    for (const auto& [index, dock] : byIndex) {
        QAction* toggle = dock->GetToggleViewAction();
        const QSignalBlocker block(toggle);
        toggle->setChecked(dock->GetDockWidget()->isVisible());
        menu->addAction(toggle);
    }
    menu->addSeparator();
    // The customisation's tool bars: one submenu per group in the manager's order, holding the
    // realised tool bars of the group that are not obsolete, by the items' names.
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    std::unique_ptr<CFxUIIterator<CFxUIGroup>> groups(ui ? ui->GetGroupIterator() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        CFxUIGroup* group = groups->GetCurrent();
        std::map<QString, QAction*> byName;
        for (CFxUIToolbarItem* item : ui->GetGroupToolbars(group)) {
            CFxUIItemInfo info;
            if (!ui->GetToolbarItemInfo(item, info) || info.obsolete || info.objectName.isEmpty())
                continue;
            // The VSTA tool bar needs the VSTA integration's macro component.
            if (info.uid.compare(QLatin1String("ID_TbVSTA"), Qt::CaseInsensitive) == 0 && !VstaAvailable())
                continue;
            QToolBar* bar = findChild<QToolBar*>(info.objectName, Qt::FindDirectChildrenOnly);
            if (!bar)
                continue;
            // The tool bar's own action shows and hides it through the tool bar (toggleView).
            QAction* toggle = bar->toggleViewAction();
            const QSignalBlocker block(toggle);
            toggle->setChecked(bar->isVisible());
            byName[info.name] = toggle;
        }
        if (byName.empty())
            continue;
        QMenu* sub = menu->addMenu(group->GetGroupName());
        for (const auto& [name, toggle] : byName)
            sub->addAction(toggle);
    }
    menu->addSeparator();
    QMenu* lock = menu->addMenu(tr("Lock Location"));
    const int lockui = CFxVariables::GetInt(u"LOCKUI");
    QAction* floating = lock->addAction(tr("Floating Toolbars"));
    floating->setCheckable(true);
    floating->setChecked(lockui & 4);
    connect(floating, &QAction::triggered, this, &CFxMainWindowImpl::OnLockFloatingToolbar);
    QAction* docking = lock->addAction(tr("Docking Toolbars"));
    docking->setCheckable(true);
    docking->setChecked(lockui & 1);
    connect(docking, &QAction::triggered, this, &CFxMainWindowImpl::OnLockDockingToolbar);
    // Enabled only while the command modules offer their commands: no entry ends in
    // "Unrecognized command".
    QAction* toolbars = menu->addAction(tr("Toolbars..."));
    toolbars->setEnabled(CFxCommandChain::CommandExists(QStringLiteral("TOOLBARS")));
    connect(toolbars, &QAction::triggered, this, &CFxMainWindowImpl::OnToolbarConfig);
    QAction* customize = menu->addAction(tr("Customize Interface..."));
    customize->setEnabled(CFxCommandChain::CommandExists(QStringLiteral("CUSTOMIZE")));
    connect(customize, &QAction::triggered, this, &CFxMainWindowImpl::OnCustomize);
    return menu;
}

void CFxMainWindowImpl::OnCustomize()
{
    CFxCommandChain().Cancel().Cancel().String(QStringLiteral("_CUSTOMIZE")).Send();
    QCoreApplication::sendPostedEvents();
}

void CFxMainWindowImpl::OnToolbarConfig()
{
    CFxCommandChain().String(QStringLiteral("_TOOLBARS")).Send();
}

void CFxMainWindowImpl::SendLockUI(int bit)
{
    if (!qobject_cast<QAction*>(sender()))
        return;
    const int lockui = CFxVariables::GetInt(u"LOCKUI");
    CFxCommandChain().String(QStringLiteral("'_LOCKUI")).Long(lockui ^ bit).Send();
}

void CFxMainWindowImpl::OnLockFloatingToolbar()
{
    SendLockUI(4);
}

void CFxMainWindowImpl::OnLockDockingToolbar()
{
    SendLockUI(1);
}
