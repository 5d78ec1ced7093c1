/*
 * Checks the main window from the outside, with fake services standing in for the document
 * manager, the command line, message boxes and the customisation. A typical test puts fake
 * documents into the services, builds a CFxMainWindowImpl, drives it by messages, posted events,
 * menus, docks or tool bars, and compares what the services recorded with the expected list.
 * Profile modes are set before the window is built, and posted events take effect once the event
 * loop has run. Objects lent through services.ui and services.frame are locals of a test, so each
 * such test sets those pointers back to null.
 */
#include "CFxProgramEvents.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDockState.h"
#include "CFxDockWidgetImpl.h"
#include "CFxDockWidgetWin.h"
#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManagerImpl.h"
#include "CFxTracker.h"
#include "CFxMainWindowImpl.h"
#include "CFxDocumentWindowImpl.h"
#include "CFxPowerNotifications.h"
#include "CFxPredefinedShortcut.h"
#include "CFxOptionToolBar.h"
#include "CFxStatusBarImpl.h"
#include "VxFakeCurrentProfile.h"
#include "EngineDatabaseScope.h"
#include "MainWindowTestServices.h"
#include "RegisteredCommands.h"
#include "TestShortVariable.h"
#include "CFxUIItems.h"
#include "model/CFxUIGroupImpl.h"
#include "VxFakeUIItem.h"

#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QSignalSpy>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QDockWidget>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A string literal cannot be a template argument, so the variable names are arrays with static
// storage that can be passed to TestShortVariable. Different arrays give different types, which
// lets a test address LOCKUI and RENDERENGINE separately by type.
inline constexpr char16_t kMainWindowLockUI[] = u"LOCKUI";
inline constexpr char16_t kMainWindowRenderEngine[] = u"RENDERENGINE";
using MainWindowRenderEngine = TestShortVariable<kMainWindowRenderEngine>;
using MainWindowLockUI = TestShortVariable<kMainWindowLockUI>;

// Installed on the window as an event filter, it sees the open request before the window's own
// handler and swallows it. The test can therefore check the path that was asked for without the
// window trying to open that file.
class EventCounter : public QObject
{
public:
    int opens = 0;
    QString path;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The type number is the only evidence of the event's class, so it has to match before the
        // unchecked static_cast. Returning true ends the delivery here; the other events fall
        // through to false and reach the window as usual.
        if (int(e->type()) == EVENT_OPEN_FROM_INSTANCE) {
            ++opens;
            path = static_cast<CFxOpenFromInstanceEvent*>(e)->Path();
            return true;
        }
        return false;
    }
};

// A main window whose drop handler the tests call as the toolkit does.
class DropMainWindow : public CFxMainWindowImpl
{
public:
    // dropEvent is protected in Qt's widgets, so a derived class has to pass the call on.
    void Drop(QDropEvent* e) { dropEvent(e); }
};

class MainWindow : public ::testing::Test
{
protected:
    // Google Test builds a new fixture for each test, so the recorded lists do not carry over from
    // one test to the next. The member outlives the locals of the test body, so a pointer to a
    // local left in it would dangle while the fixture is torn down.
    MainWindowTestServices services;
};

TEST_F(MainWindow, ALaterInstanceNamingADrawingCancelsOnceOpensItAndComesToTheFront)
{
    FakeDocument active;
    services.documents.documents = { &active };
    services.documents.active = &active;
    struct Case { QString message; QString drawing; };
    // The first word is the program and is never taken as the drawing. The first case also has an
    // option to skip, and two spaces inside quotes that must survive. The third reaches the
    // handler as a quoted path with backslash-escaped quotes inside, and must come out as with
    // "quote".dxf, without backslashes.
    const std::vector<Case> cases = {
        { "\"/opt/vexil/bin/vexil\" \"-nologo\" \"/home/u/a  b.dxf\" ", "/home/u/a  b.dxf" },
        { "/opt/vexil/bin/vexil /home/u/plan.dxf", "/home/u/plan.dxf" },
        { "vexil \"/home/u/with \\\"quote\\\".dxf\"", "/home/u/with \"quote\".dxf" },
    };
    for (const Case& c : cases) {
        CFxMainWindowImpl window;
        EventCounter counter;
        window.installEventFilter(&counter);
        int shows = 0;
        QObject::connect(&window, &CFxMainWindowImpl::needToShow, [&] { ++shows; });
        services.sent.clear();
        bool handled = false;
        // The signals are blocked around the call on purpose: needToShow must still arrive exactly
        // once. A handler that simply emitted it under the block would leave shows at 0.
        window.blockSignals(true);
        window.handleMessage(c.message, handled);
        window.blockSignals(false);
        EXPECT_TRUE(handled) << c.message.toStdString();
        EXPECT_EQ(shows, 1);
        EXPECT_EQ(services.sent, QStringList({ "^C" }));
        // The open request may be posted rather than sent at once, so the counter is read after
        // the event loop has run. The cancel and the show are checked before that, because they
        // have to happen within handleMessage itself.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.opens, 1);
        EXPECT_EQ(counter.path, c.drawing);
    }
}

TEST_F(MainWindow, ALaterInstanceWithoutADrawingChangesNothing)
{
    CFxMainWindowImpl window;
    int shows = 0;
    QObject::connect(&window, &CFxMainWindowImpl::needToShow, [&] { ++shows; });
    // Starts as true so that the check below proves the handler wrote false, not that it left the
    // flag untouched. In the message, Work is the value after an option and must not be mistaken
    // for the name of a drawing.
    bool handled = true;
    window.handleMessage(QStringLiteral("\"/opt/vexil/bin/vexil\" \"-p\" \"Work\" "), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(services.sent.isEmpty());
}

TEST_F(MainWindow, ClosingTheWindowOnlyAsksTheExitCommand)
{
    CFxMainWindowImpl window;
    window.show();
    // close() returns false when the close event was refused, so the window has to stay visible.
    // The exit command is what may end the program later, and it is looked for after the event
    // loop has run.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(services.sent, QStringList({ "^C|^C|_EXIT" }));
}

TEST_F(MainWindow, ADocumentIsClosedByEventOnlyWhileTheManagerListsIt)
{
    FakeDocument open(0);
    FakeDocument gone(1);
    services.documents.documents = { &open };
    CFxMainWindowImpl window;
    // Qt owns a posted event and deletes it after delivery, so there is no delete here. The four
    // events cover a document that is not listed, a null document, a listed one, and the same one
    // a second time. The event carries a bare pointer, which is why the manager's list decides
    // whether the document is still there.
    QCoreApplication::postEvent(&window, new CFxCustomEvent(&gone, EVENT_CLOSE_DOCUMENT, 0));
    QCoreApplication::postEvent(&window, new CFxCustomEvent(nullptr, EVENT_CLOSE_DOCUMENT, 0));
    QCoreApplication::postEvent(&window, new CFxCustomEvent(&open, EVENT_CLOSE_DOCUMENT, 0));
    QCoreApplication::postEvent(&window, new CFxCustomEvent(&open, EVENT_CLOSE_DOCUMENT, 0));
    QCoreApplication::processEvents();
    // One entry for four events: the repeated request for the same document must find nothing left
    // to close. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(services.documents.closed.size(), 1u);
    EXPECT_EQ(services.documents.closed[0], &open);
}

// A posted list of files opens each file once, in ascending order, with the open options the
// poster gave in the last field of the open request; a file that does not open makes nothing.
TEST_F(MainWindow, AListOfFilesOpensInOrderWithItsOpenOptions)
{
    CFxMainWindowImpl window;
    // The list is unsorted and names b.dxf twice, so it shows both the sorting and the dropping of
    // duplicates: b, a, b becomes a, b. The 7 is the open option and has to turn up unchanged as
    // extra in both requests.
    QCoreApplication::postEvent(&window, new CFxOpenFilesEvent(7, { QStringLiteral("/d/b.dxf"), QStringLiteral("/d/a.dwg"),
                                                                    QStringLiteral("/d/b.dxf") }));
    QCoreApplication::processEvents();
    EXPECT_EQ(services.documents.opened, QStringList({ "/d/a.dwg", "/d/b.dxf" }));
    ASSERT_EQ(services.documents.requests.size(), 2u);
    for (const CFxDocumentRequest& request : services.documents.requests) {
        EXPECT_EQ(request.kind, CFxDocumentRequest::kOpenInteractive);
        EXPECT_EQ(request.previousNumber, -1);
        EXPECT_EQ(request.extra, 7);
    }
    // This is where a list differs from a drawing named by a later instance: there a failed open
    // leaves a new drawing behind, here it must not.
    EXPECT_TRUE(services.documents.made.isEmpty());
}

// The two lock entries show LOCKUI's bits 4 and 1 and send LOCKUI with their own bit turned over.
TEST_F(MainWindow, TheLockEntriesShowAndTurnOverTheirOwnBitOfLOCKUI)
{
    MainWindowLockUI lockui;
    // createPopupMenu returns null while no document is open, so the menu needs one before its
    // entries can be looked at.
    FakeDocument active;
    services.documents.documents = { &active };
    services.documents.active = &active;
    CFxMainWindowImpl window;
    struct Case { short value; bool floating; bool docking; QString sendsFloating; QString sendsDocking; };
    // With 5 both bits are set: turning 4 over leaves 1, turning 1 over leaves 4. With 4 only the
    // floating bit is set, so the entries send 0 and 5. Both results start from the same value,
    // since the fake command line records the command and does not change LOCKUI between the two
    // triggers.
    const Case cases[] = {
        { 5, true, true, "'_LOCKUI|L:1", "'_LOCKUI|L:4" },
        { 0, false, false, "'_LOCKUI|L:4", "'_LOCKUI|L:1" },
        { 4, true, false, "'_LOCKUI|L:0", "'_LOCKUI|L:5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MainWindowLockUI::value = c.value;
        // The caller owns the menu that createPopupMenu returns, hence the unique_ptr. A new menu
        // is built for each case, after LOCKUI was set, so the check marks belong to the current
        // value.
        std::unique_ptr<QMenu> menu(window.createPopupMenu());
        ASSERT_TRUE(menu);
        QMenu* lock = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Lock Location"))
                lock = a->menu();
        ASSERT_TRUE(lock);
        ASSERT_EQ(lock->actions().size(), 2);
        QAction* floating = lock->actions().at(0);
        QAction* docking = lock->actions().at(1);
        EXPECT_EQ(floating->text(), QStringLiteral("Floating Toolbars"));
        EXPECT_EQ(docking->text(), QStringLiteral("Docking Toolbars"));
        EXPECT_EQ(floating->isChecked(), c.floating);
        EXPECT_EQ(docking->isChecked(), c.docking);
        services.sent.clear();
        floating->trigger();
        docking->trigger();
        EXPECT_EQ(services.sent, QStringList({ c.sendsFloating, c.sendsDocking }));
    }
}

// The profile's two modes, read when the window is built: floating frames put the status bar
// into the command window's dock (which grows by its height); option tool bar mode 1 puts the
// option tool bar into a hidden floating "OptionsWidget" that is no dock of the window's.
TEST_F(MainWindow, TheProfilesModesPlaceTheStatusBarAndTheOptionToolBar)
{
    VxFakeCurrentProfile current(services);
    CFxPreferencesImpl& preferences = current.preferences;

    {
        // The default modes are checked in a block of their own, so that this window is gone
        // before the preferences change and the second window is built.
        CFxMainWindowImpl window;
        EXPECT_FALSE(window.IsTopLevelMode());
        EXPECT_EQ(window.statusBar(), window.GetStatusBarWidget());
        EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("OptionToolBar")), nullptr);
        EXPECT_EQ(window.findChild<QDockWidget*>(QStringLiteral("OptionsWidget")), nullptr);
    }

    preferences.GetSystem()->SetTopLevelMode(true);
    preferences.GetDisplay()->SetOptionsToolbarMode(1);
    CFxMainWindowImpl window;
    EXPECT_TRUE(window.IsTopLevelMode());
    auto* commandDock = window.findChild<QMainWindow*>(QStringLiteral("CommandWindow"));
    ASSERT_NE(commandDock, nullptr);
    EXPECT_EQ(commandDock->statusBar(), window.GetStatusBarWidget());
    // QMainWindow::statusBar() creates an empty bar when none is set and so never returns null.
    // Comparing it with the real status bar is what shows that the real one lives elsewhere.
    EXPECT_NE(window.statusBar(), window.GetStatusBarWidget());
    // The limits the dock keeps once its first size is let go: the command window's own minimum
    // with the status bar's height added, and no maximum.
    QCoreApplication::sendPostedEvents();
    // The height depends on the style and font, so it is computed from the size hint: a hint of 24
    // would give a minimum height of 44. The width stays the command window's own, because the bar
    // is stacked with it and adds height only.
    EXPECT_EQ(commandDock->minimumSize(), QSize(344, 20 + window.GetStatusBarWidget()->sizeHint().height()));
    EXPECT_EQ(commandDock->maximumSize(), QSize(16777215, 16777215));

    auto* options = window.findChild<QDockWidget*>(QStringLiteral("OptionsWidget"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(options->isHidden());
    EXPECT_TRUE(options->isFloating());
    EXPECT_EQ(options->allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_FALSE(options->features() & QDockWidget::DockWidgetClosable);
    EXPECT_EQ(options->widget(), static_cast<QWidget*>(window.GetOptionToolBar()));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("OptionToolBar")), nullptr);
    QStringList names;
    for (CFxDockWidgetImpl* dock : window.GetDockWidgets())
        names << dock->GetObjectName().toQString();
    // In the default mode the option tool bar is a third dock with index 2. Here it must be
    // missing from the list, although a QDockWidget holding it does exist.
    EXPECT_EQ(names, QStringList({ "PropertyWindow", "CommandWindow" }));
}

TEST_F(MainWindow, ADrawingFromALaterInstanceThatDoesNotOpenLeavesANewDrawing)
{
    // A drawing that is there but does not open, and one that is not there: the latter is
    // said to be missing and never looked for elsewhere by its name.
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("plan.dxf"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder does not exist but the file name equals that of the existing drawing. A search by
    // bare name could find plan.dxf one level up, and the opened list would then not be empty.
    const QString missing = dir.filePath(QStringLiteral("gone/plan.dxf"));
    struct Case { QString path; QStringList opened; bool told; };
    // The existing file is tried once and not reported, the missing one is reported and never
    // tried. Both leave exactly one new drawing, so the user is not left without a document either
    // way.
    const Case cases[] = { { there, { there }, false }, { missing, {}, true } };
    for (const Case& c : cases) {
        services.documents.opened.clear();
        services.documents.made.clear();
        services.boxes.clear();
        CFxMainWindowImpl window;
        QCoreApplication::postEvent(&window, new CFxOpenFromInstanceEvent(c.path));
        QCoreApplication::processEvents();
        EXPECT_EQ(services.documents.opened, c.opened) << c.path.toStdString();
        EXPECT_EQ(services.documents.made.size(), 1) << c.path.toStdString();
        // The first message box has to name the full path for the missing file. For the existing
        // file the same expression must be false, which it is when there is no box at all.
        EXPECT_EQ(!services.boxes.isEmpty() && services.boxes.first().contains(c.path), c.told)
            << services.boxes.join('|').toStdString();
    }
}

namespace {
// A tracker that counts how often it is asked to follow the cursor.
struct CountingTracker : CFxTracker
{
    QString Name() const override { return QStringLiteral("CountingTracker"); }
    // The point is ignored; the number of calls is enough to tell to how many documents an event
    // was passed on.
    void Update(const OdGePoint3d&) override { ++updates; }
    void Draw(QPainter&, const QTransform&) const override {}
    int updates = 0;
};
} // namespace

TEST_F(MainWindow, InputEventsReachTheTrackersOfAnOpenDocumentWithAnIdleDisplay)
{
    FakeInput input;
    CountingTracker tracker;
    input.AddTracker(&tracker);
    // The four documents share one input and so one tracker, which makes a wrongly delivered event
    // raise the count above 1. Each of the other three differs from the open one in a single
    // respect: closed is not in the manager's list, withoutDisplay has no device, and dead is
    // listed with a device but not alive.
    FakeDocument open(0);
    open.input = &input;
    CFxDisplayDeviceImpl device(&open);
    open.device = &device;
    FakeDocument closed(1);
    closed.input = &input;
    closed.device = &device;
    FakeDocument withoutDisplay(2);
    withoutDisplay.input = &input;
    FakeDocument dead(3);
    dead.input = &input;
    dead.device = &device;
    dead.alive = false;
    services.documents.documents = { &open, &withoutDisplay, &dead };
    CFxMainWindowImpl window;

    // Each type is posted to all four documents and the count starts again from 0 for each. A
    // result of 1 therefore means that this very type was handled, and for one document only.
    for (int type : { int(EVENT_ORTHOMODE_CHANGED), 1260, int(EVENT_RESUME_PARSING), int(EVENT_INPUT_BEGINS),
                      int(EVENT_INPUT_ENDS), int(EVENT_INPUT_OTHER) }) {
        SCOPED_TRACE(type);
        tracker.updates = 0;
        for (FakeDocument* document : { &open, &closed, &withoutDisplay, &dead })
            QCoreApplication::postEvent(&window, new CFxCustomEvent(document, type, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(tracker.updates, 1) << "only the open, living document with a display";
    }
    // The event of a drawing that closed is dropped with a word in the log; the others' are not.
    static QStringList logged;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and the list
    // has to be static. Being static it survives the test, and clearing it keeps a repeated run in
    // the same process from seeing old lines.
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    QCoreApplication::postEvent(&window, new CFxCustomEvent(&closed, EVENT_INPUT_OTHER, 0));
    QCoreApplication::postEvent(&window, new CFxCustomEvent(&open, EVENT_INPUT_OTHER, 0));
    QCoreApplication::processEvents();
    // The old handler goes back before the assertions, because a failing ASSERT leaves the
    // function at once and would keep the test's handler installed for everything that follows.
    qInstallMessageHandler(before);
    ASSERT_EQ(logged.size(), 1) << logged.join(u'|').toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral("1270")) && logged[0].contains(QStringLiteral("no longer open")))
        << logged[0].toStdString();
    // Other types of the program's range are not input events.
    tracker.updates = 0;
    QCoreApplication::postEvent(&window, new CFxCustomEvent(&open, EVENT_DOCK_REPAINT, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(tracker.updates, 0);
}

TEST_F(MainWindow, DocksAreFoundByNameAndReusedInCreationOrder)
{
    CFxMainWindowImpl window;
    // The map sorts by name, so the creation order is not in its sequence but in the index values:
    // the properties come first with 0, then the command window and the option tool bar.
    std::map<QString, int> index;
    for (CFxDockWidgetImpl* dock : window.GetDockWidgets())
        index[dock->GetObjectName().toQString()] = dock->GetDockWidget()->property("index").toInt();
    EXPECT_EQ(index, (std::map<QString, int>{ { "PropertyWindow", 0 }, { "CommandWindow", 1 }, { "OptionToolBar", 2 } }));

    // A QPointer, because the dock may or may not still own this widget once a second one has
    // replaced it. If deleting the dock destroys it, the pointer becomes null and the last delete
    // does nothing; otherwise that delete frees it.
    QPointer<QWidget> first = new QWidget;
    QWidget* dock = window.AddDockWidget(first, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas,
                                         CFxString("Layers"), CFxString("LayerWindow"), -1, -1, -1, -1, -1, -1, false);
    auto* second = new QWidget;
    QWidget* again = window.AddDockWidget(second, Qt::RightDockWidgetArea, Qt::AllDockWidgetAreas,
                                          CFxString("Layers 2"), CFxString("LayerWindow"), -1, -1, -1, -1, -1, -1, false);
    // The second call uses the same object name with another title, area and widget. The same dock
    // comes back with the new title but stays in the left area, and the three built-in docks plus
    // this one make 4, not 5.
    EXPECT_EQ(dock, again);
    EXPECT_EQ(again->windowTitle(), "Layers 2");
    EXPECT_EQ(window.GetDockWidgets().size(), 4u);
    EXPECT_EQ(dock->property("index").toInt(), 3);
    EXPECT_EQ(window.dockWidgetArea(qobject_cast<QDockWidget*>(dock)), Qt::LeftDockWidgetArea);

    QWidget notADock;
    EXPECT_FALSE(window.RemoveDockWidget(&notADock));
    EXPECT_TRUE(window.RemoveDockWidget(dock));
    // A removed dock has no parent any more, so nothing in Qt deletes it. Whoever removed it has
    // to, as the test does below.
    EXPECT_EQ(dock->parent(), nullptr);
    EXPECT_EQ(window.GetDockWidgets().size(), 3u);
    delete dock;
    delete first.data();
}

TEST_F(MainWindow, ADockAskedToShowBeforeTheFirstShowWaitsForTheStartupShownFlag)
{
    CFxMainWindowImpl window;
    EXPECT_FALSE(window.IsWindowShown()) << "false at construction";
    // The final true asks for the dock to be shown. Before the start-up is over the request is
    // only remembered, which IsShowPending reports, so that the dock does not appear ahead of the
    // main window.
    QWidget* dock = window.AddDockWidget(new QWidget, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas,
                                         CFxString("Layers"), CFxString("LayerWindow"), -1, -1, -1, -1, -1, -1, true);
    CFxDockWidgetImpl* impl = window.AsDockWidget(dock);
    ASSERT_NE(impl, nullptr);
    EXPECT_TRUE(impl->IsShowPending());
    // A tool bar that was refused before the first showing waits the same way.
    QToolBar* waiting = window.addToolBar(QStringLiteral("Waiting"));
    QToolBar* hidden = window.addToolBar(QStringLiteral("Hidden"));
    waiting->hide();
    hidden->hide();
    // Both tool bars are hidden in the same way and differ in this property alone. At the release
    // the marked one appears, while the other stays hidden as if the user had closed it.
    waiting->setProperty("vx_show_pending", true);
    window.show();
    EXPECT_TRUE(impl->IsShowPending()) << "showing the window alone does not release the dock";

    // This call, not show(), releases what is waiting: it sets the shown flag, ends the dock's
    // pending state and shows the dock and the marked tool bar. Calling it before show() would
    // leave the isVisible checks false, as a child is visible only within a visible window.
    window.SetStartupShown(true);
    EXPECT_TRUE(window.IsWindowShown());
    EXPECT_FALSE(impl->IsShowPending());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_FALSE(hidden->isVisible()) << "only those that asked";
    window.hide();
}

TEST_F(MainWindow, ARestoredGeometryIsKeptOnTheScreen)
{
    CFxMainWindowImpl window;
    ASSERT_NE(window.screen(), nullptr);
    const QRect area = window.screen()->availableGeometry();
    const int w = area.width(), h = area.height();
    struct Case { const char* name; QRect restored; QRect expected; };
    // The cases are computed from the real screen, so they hold at any resolution. On 1920 by 1080
    // at the origin, a window of 960 by 540 at x 5760 comes back to x 960, its right edge on the
    // screen's. The expected x is w - w / 2 rather than w / 2 because of odd widths: with 1367 the
    // window is 683 wide and starts at 684.
    const std::vector<Case> cases = {
        { "inside stays", QRect(area.x() + 10, area.y() + 10, w / 2, h / 2), QRect(area.x() + 10, area.y() + 10, w / 2, h / 2) },
        { "pushed down past the bottom moves up", QRect(area.x(), area.y() + 20, w, h), area },
        { "larger than the screen shrinks", QRect(area.x() - 50, area.y() - 50, w + 300, h + 300), area },
        { "right of the screen comes back", QRect(area.x() + 3 * w, area.y(), w / 2, h / 2),
          QRect(area.x() + w - w / 2, area.y(), w / 2, h / 2) },
    };
    for (const Case& c : cases) {
        window.setGeometry(c.restored);
        window.KeepOnScreen();
        EXPECT_EQ(window.geometry(), c.expected) << c.name;
    }
    window.setGeometry(QRect(area.x(), area.y() + 20, w, h));
    // The normal geometry still reaches 20 pixels past the bottom, as in the second case. For a
    // maximised window the call must not end that state in order to correct it.
    window.setWindowState(Qt::WindowMaximized);
    window.KeepOnScreen();
    EXPECT_EQ(window.windowState(), Qt::WindowMaximized);
}

TEST_F(MainWindow, TheLoginManagersSleepAndWakeAreToldAsSuspendAndResume)
{
    CFxMainWindowImpl window;
    QSignalSpy suspended(&window, &CFxMainWindowImpl::suspendOS);
    QSignalSpy resumed(&window, &CFxMainWindowImpl::resumeOS);
    // Not connected to any bus: nothing to listen to, and nothing is told.
    EXPECT_FALSE(window.GetPowerNotifications()->Listen(QDBusConnection(QStringLiteral("no bus"))));

    // A login manager on a private bus of the test's own.
    QDBusServer server(QStringLiteral("unix:tmpdir=") + QDir::tempPath());
    ASSERT_TRUE(server.isConnected()) << server.lastError().message().toStdString();
    // The server hands over its end of the connection in a signal that the event loop delivers. It
    // is copied into this pointer because the test later sends the announcements through it, and
    // the pointer being set also tells the wait loop that the peer has arrived.
    std::unique_ptr<QDBusConnection> manager;
    QObject::connect(&server, &QDBusServer::newConnection,
                     [&](const QDBusConnection& c) { manager = std::make_unique<QDBusConnection>(c); });
    const QString name = QStringLiteral("power-notifications-test");
    {
        // The block drops the local handle while the named connection lives on for the listener.
        // At the end disconnectFromPeer closes it by name, which Qt completes only once no handle
        // to it remains.
        const QDBusConnection peer = QDBusConnection::connectToPeer(server.address(), name);
        ASSERT_TRUE(peer.isConnected());
        // A single peer has no bus names: the manager is heard without its service name.
        EXPECT_TRUE(window.GetPowerNotifications()->Listen(peer, QString()));
    }
    const QDeadlineTimer deadline(5000);
    while (!manager && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(manager);
    // Plays the login manager: the path, the interface and the member have to match what the
    // window listens for, and the flag tells the start of the sleep from its end. An ASSERT in
    // here returns from the lambda alone, not from the test.
    auto announce = [&](const QString& member, bool start) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"), member);
        signal << start;
        ASSERT_TRUE(manager->send(signal));
    };
    struct Case { const char* member; bool start; int suspends; int resumes; };
    // Each announcement is answered by one signal; other signals of the manager are not heard.
    const Case cases[] = { { "PrepareForSleep", true, 1, 0 }, { "PrepareForSleep", false, 1, 1 },
                           { "PrepareForShutdown", true, 1, 1 }, { "PrepareForSleep", true, 2, 1 } };
    // The expected numbers are running totals, because the spies are not cleared between rows.
    // After a sleep and a wake they stand at 1 and 1, the shutdown announcement must leave them
    // there, and the next sleep brings them to 2 and 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.start ? " true" : " false"));
        announce(QString::fromLatin1(c.member), c.start);
        const QDeadlineTimer wait(c.member == QLatin1String("PrepareForSleep") ? 5000 : 300);
        while (suspended.count() + resumed.count() < c.suspends + c.resumes && !wait.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        EXPECT_EQ(suspended.count(), c.suspends);
        EXPECT_EQ(resumed.count(), c.resumes);
    }
    QDBusConnection::disconnectFromPeer(name);
}

// The OpenGL view of a document window paints everything again after a wake; the plain view
// is not connected.
TEST_F(MainWindow, TheOpenGLViewOfADocumentWindowHearsTheWake)
{
    CFxMainWindowImpl window;
    services.frame = &window;
    MainWindowRenderEngine engine;
    FakeDocument drawing(0);
    struct Case { short renderEngine; bool connected; };
    for (const Case c : { Case{ 2, true }, Case{ 5, true }, Case{ 1, false }, Case{ 3, false } }) {
        SCOPED_TRACE(c.renderEngine);
        // Set before the document window is built, since the view is chosen during its
        // construction. Each round makes a new window for the same reason.
        MainWindowRenderEngine::value = c.renderEngine;
        auto documentWindow = std::make_unique<CFxDocumentWindowImpl>(&drawing);
        QWidget* view = documentWindow->GetViewWidget();
        ASSERT_TRUE(view);
        // The view's class is told by its slot: a view without OSWakeup() in its meta-object is
        // taken to be the plain one. The expected result is true for the engines 2 and 5 and false
        // for 1 and 3.
        const bool wakes = view->metaObject()->indexOfSlot("OSWakeup()") >= 0;
        EXPECT_EQ(wakes, c.connected);
        // Qt offers no public query for a single connection, but disconnect returns true only if
        // there was one to remove. The call therefore proves that the constructor had connected
        // the wake signal to this view.
        if (wakes)
            EXPECT_TRUE(QObject::disconnect(&window, SIGNAL(resumeOS()), view, SLOT(OSWakeup())));
    }
    services.frame = nullptr;
}

TEST_F(MainWindow, TheTitleIsTheProductTitleFollowedByTheSuffix)
{
    CFxMainWindowImpl window;
    // Read from the new window instead of being written out here, so the test does not depend on
    // the product's name.
    const QString product = window.windowTitle();
    EXPECT_FALSE(product.isEmpty());
    window.SetTitle(CFxString(QStringLiteral(" - [plan.dxf]")));
    EXPECT_EQ(window.windowTitle(), product + " - [plan.dxf]");
    // An empty suffix brings back the bare title, which shows that SetTitle starts from the
    // product title each time and does not append to the title on display.
    window.SetTitle(CFxString());
    EXPECT_EQ(window.windowTitle(), product);
}

namespace {

// Five tool bars in two rows of the top area, a b c / d e, by name.
std::map<QString, QToolBar*> TwoToolBarRows(CFxMainWindowImpl& window)
{
    window.resize(1600, 900);
    std::map<QString, QToolBar*> bars;
    for (const char* name : { "a", "b", "c", "d", "e" }) {
        // The window is the parent and owns the bars, so the map holds plain pointers that are
        // valid only while that window lives. The object name and the single action give each bar
        // an identity and something to lay out.
        auto* bar = new QToolBar(QString::fromLatin1(name), &window);
        bar->setObjectName(QString::fromLatin1(name));
        bar->addAction(QString::fromLatin1(name));
        bars[QString::fromLatin1(name)] = bar;
    }
    for (const char* name : { "a", "b", "c" })
        window.addToolBar(Qt::TopToolBarArea, bars[QString::fromLatin1(name)]);
    // The break makes the next tool bar added start a new row, so it has to come after c and
    // before d. Without it all five would stand in row 0.
    window.addToolBarBreak(Qt::TopToolBarArea);
    for (const char* name : { "d", "e" })
        window.addToolBar(Qt::TopToolBarArea, bars[QString::fromLatin1(name)]);
    return bars;
}

// The rows and columns the window stores for the top area's tool bars, by name.
std::map<QString, std::pair<int, int>> StoredToolBarPlaces(CFxMainWindowImpl& window,
                                                           const std::map<QString, QToolBar*>& bars)
{
    // StoreToolBarPositions numbers the bars of the area and writes the result onto each bar;
    // GetToolBarPlace then reads it from there. Reading without storing first would give the
    // places of an earlier layout.
    window.StoreToolBarPositions(Qt::TopToolBarArea);
    std::map<QString, std::pair<int, int>> result;
    for (const auto& [name, bar] : bars) {
        const CFxMainWindowImpl::ToolBarPlace p = CFxMainWindowImpl::GetToolBarPlace(bar);
        result[name] = { p.row, p.column };
    }
    return result;
}

// Rows and columns count from 0, and the columns start again in each row, so e in the second row
// is 1, 1 and not 1, 4.
const std::map<QString, std::pair<int, int>> kTwoRowsStored = {
    { "a", { 0, 0 } }, { "b", { 0, 1 } }, { "c", { 0, 2 } }, { "d", { 1, 0 } }, { "e", { 1, 1 } } };

} // namespace

TEST_F(MainWindow, ToolBarsGoBackWhereTheirStoredPlaceSays)
{
    CFxMainWindowImpl window;
    const std::map<QString, QToolBar*> bars = TwoToolBarRows(window);
    window.show();
    QCoreApplication::processEvents();

    auto places = [&] { return StoredToolBarPlaces(window, bars); };
    // Asserted before anything is moved: the loop below restores from these stored places, so a
    // wrong starting point would make its results meaningless.
    ASSERT_EQ(places(), kTwoRowsStored);

    // Every tool bar taken out and placed again by its stored place comes back there.
    for (const char* name : { "a", "c", "d", "e", "b" }) {
        QToolBar* bar = bars.at(QString::fromLatin1(name));
        CFxMainWindowImpl::ToolBarPlace place = CFxMainWindowImpl::GetToolBarPlace(bar);
        // Changes a copy, not the place stored on the bar. With this orientation PlaceToolBar puts
        // the bar into the top area by row and column. Taking d out, for example, leaves e alone
        // in its row, and row 1, column 0 has to bring d back in front of e.
        place.orientation = 4;
        window.removeToolBar(bar);
        QCoreApplication::processEvents();
        window.PlaceToolBar(place, bar);
        bar->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(places(), kTwoRowsStored) << name;
    }
}

// A hidden tool bar keeps its row and column: it neither moves the visible ones into another
// row when the places are stored, nor takes a place of theirs.
TEST_F(MainWindow, HiddenToolBarsKeepTheirRowsWhenPlacesAreStored)
{
    CFxMainWindowImpl window;
    const std::map<QString, QToolBar*> bars = TwoToolBarRows(window);
    // The bars hidden are the first of the second row and the middle one of the first. If hidden
    // bars were skipped, e would be stored at 1, 0 and c at 0, 1.
    bars.at("d")->hide();
    bars.at("b")->hide();
    window.show();
    QCoreApplication::processEvents();
    // Storing twice shows that the result is stable: the second round starts from the places the
    // first one wrote, and a shift by one column would add up.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(StoredToolBarPlaces(window, bars), kTwoRowsStored) << "round " << round;
}

// The start-up customisation's tool bars are not counted when a tool bar is placed by its row
// and column.
TEST_F(MainWindow, PlacingAToolBarSkipsTheStartupToolBars)
{
    CFxMainWindowImpl window;
    window.resize(1600, 900);
    auto make = [&](const char* name, bool startup) {
        auto* bar = new QToolBar(QString::fromLatin1(name), &window);
        bar->setObjectName(QString::fromLatin1(name));
        bar->addAction(QString::fromLatin1(name));
        // The start-up mark belongs to the place stored on the bar and is set before the bar joins
        // the area, so that it is already known when places are counted.
        CFxMainWindowImpl::ToolBarPlace place;
        place.startup = startup;
        CFxMainWindowImpl::SetToolBarPlace(bar, place);
        window.addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    QToolBar* start = make("start", true);
    QToolBar* a = make("a", false);
    QToolBar* b = make("b", false);
    window.show();
    QCoreApplication::processEvents();
    // Not added to an area here; PlaceToolBar has to do that itself.
    auto* x = new QToolBar(QStringLiteral("x"), &window);
    x->addAction(QStringLiteral("x"));
    CFxMainWindowImpl::ToolBarPlace place;
    place.orientation = 4;
    place.row = 0;
    // The row shows start, a, b. Column 1 counted among a and b alone means between them; if start
    // were counted too, x would land between start and a.
    place.column = 1;
    window.PlaceToolBar(place, x);
    x->show();
    QCoreApplication::processEvents();
    EXPECT_LT(start->x(), a->x());
    EXPECT_LT(a->x(), x->x()) << "x goes second among the user's tool bars, after a";
    EXPECT_LT(x->x(), b->x());
}

// Numbering leaves the start-up customisation's tool bars out as placing does: the user's tool
// bars stored beside a start-up one go back to the same places among themselves.
TEST_F(MainWindow, StoredPlacesBesideStartupToolBarsPutTheToolBarsBack)
{
    CFxMainWindowImpl window;
    window.resize(1600, 900);
    std::map<QString, QToolBar*> bars;
    auto make = [&](const char* name, bool startup, bool breakBefore) {
        auto* bar = new QToolBar(QString::fromLatin1(name), &window);
        bar->setObjectName(QString::fromLatin1(name));
        bar->addAction(QString::fromLatin1(name));
        CFxMainWindowImpl::ToolBarPlace place;
        place.startup = startup;
        CFxMainWindowImpl::SetToolBarPlace(bar, place);
        if (breakBefore)
            window.addToolBarBreak(Qt::TopToolBarArea);
        window.addToolBar(Qt::TopToolBarArea, bar);
        bars[QString::fromLatin1(name)] = bar;
    };
    // A start-up tool bar in each row: s a b / t c.
    make("s", true, false);
    make("a", false, false);
    make("b", false, false);
    make("t", true, true);
    make("c", false, false);
    window.show();
    QCoreApplication::processEvents();
    // Only the user's bars are numbered. Although t stands before c, c is stored at 1, 0, and a at
    // 0, 0 although s stands before it. Placing uses the same count, and a difference between the
    // two would shift a bar by one column each time it is stored and restored.
    const std::map<QString, std::pair<int, int>> expected = {
        { "a", { 0, 0 } }, { "b", { 0, 1 } }, { "c", { 1, 0 } } };
    auto places = [&] {
        window.StoreToolBarPositions(Qt::TopToolBarArea);
        std::map<QString, std::pair<int, int>> result;
        for (const char* name : { "a", "b", "c" }) {
            const CFxMainWindowImpl::ToolBarPlace p = CFxMainWindowImpl::GetToolBarPlace(bars.at(name));
            result[QString::fromLatin1(name)] = { p.row, p.column };
        }
        return result;
    };
    ASSERT_EQ(places(), expected);
    // Each placed again, taken out of the layout first or straight from where it stands.
    for (const bool takenOut : { true, false })
        for (const char* name : { "a", "c", "b" }) {
            // Both ways must give the same result. Taking c out leaves the start-up bar t alone in
            // the second row, and that row must still count as row 1 for c to return. A bar placed
            // from where it stands must not be counted as its own neighbour.
            QToolBar* bar = bars.at(QString::fromLatin1(name));
            CFxMainWindowImpl::ToolBarPlace place = CFxMainWindowImpl::GetToolBarPlace(bar);
            place.orientation = 4;
            if (takenOut)
                window.removeToolBar(bar);
            QCoreApplication::processEvents();
            window.PlaceToolBar(place, bar);
            bar->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(places(), expected) << name << (takenOut ? " taken out" : " in place");
            // The start-up bar keeps its position at the head of the row: a goes back to column 0
            // among the user's bars, yet to the right of s.
            EXPECT_LT(bars.at("s")->x(), bars.at("a")->x()) << name;
        }
}

TEST_F(MainWindow, APlaceOutsideTheKnownOrientationsLeavesTheToolBarAlone)
{
    CFxMainWindowImpl window;
    auto* bar = new QToolBar(&window);
    window.addToolBar(Qt::LeftToolBarArea, bar);
    CFxMainWindowImpl::ToolBarPlace place;
    // No area belongs to 3, so the call must not touch the bar: it stays docked on the left,
    // neither removed nor moved to a default area.
    place.orientation = 3;
    window.PlaceToolBar(place, bar);
    EXPECT_EQ(window.toolBarArea(bar), Qt::LeftToolBarArea);
    // With 16 the bar leaves the docking areas and becomes a frameless window of its own. The row
    // and column play no part then, and x and y are set in their place.
    place.orientation = 16;
    place.x = 40;
    place.y = 50;
    window.PlaceToolBar(place, bar);
    EXPECT_TRUE(bar->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(MainWindow, DropsOutsideDocumentWindowsGoByKind)
{
    FakeDocument active;
    services.documents.documents = { &active };
    services.documents.active = &active;
    QTemporaryDir dir;
    // Creates an empty file, so that the dropped paths really exist, and returns its full path.
    // The directory is temporary and goes away with the test.
    auto file = [&](const QString& name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        return dir.filePath(name);
    };
    const QString scr = file("run.SCR"), lsp = file("tool.lsp"), txt = file("notes.txt");
    const QString dxf = file("plan.dxf"), dwg = file("PART.DWG"), png = file("photo.png");
    DropMainWindow window;
    auto* mime = new QMimeData;
    // Usable and unusable files are mixed, and two extensions are in capitals, so case must not
    // matter. One usable file is enough for the drag to be accepted; the others are left out when
    // the drop is handled.
    mime->setUrls({ QUrl::fromLocalFile(txt), QUrl::fromLocalFile(dxf), QUrl::fromLocalFile(scr),
                    QUrl::fromLocalFile(png), QUrl::fromLocalFile(lsp), QUrl::fromLocalFile(dwg) });
    EXPECT_TRUE(window.AcceptsDrag(mime));
    QDropEvent event(QPointF(-1, -1), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
    window.Drop(&event);
    // Drawings open, a script runs, a LISP file loads; the text file and the image are refused.
    EXPECT_EQ(services.documents.opened, QStringList({ dxf, dwg }));
    // Each kind keeps its own way in: the script goes through a command, the LISP file through a
    // LOAD expression with its path in quotes. They appear in the order of the drop, the script
    // first.
    EXPECT_EQ(services.sent, QStringList({ "_LOADSCRIPT|" + scr, "(LOAD \"" + lsp + "\")\n" }));

    // A text file and a folder: with nothing usable in the list the drag itself is refused.
    auto* text = new QMimeData;
    text->setUrls({ QUrl::fromLocalFile(txt), QUrl::fromLocalFile(dir.path()) });
    EXPECT_FALSE(window.AcceptsDrag(text));
    // The same list that was accepted above is now refused, because the active document is running
    // a command that an opened file or a script would break into.
    active.idle = false;
    EXPECT_FALSE(window.AcceptsDrag(mime));
    // QDropEvent does not take over the mime data, so the test deletes both objects itself.
    delete text;
    delete mime;
}

TEST_F(MainWindow, NoDockMenuWithoutDocumentsAndItsEntriesWithThem)
{
    CFxMainWindowImpl window;
    EXPECT_EQ(window.createPopupMenu(), nullptr);
    FakeDocument active;
    services.documents.documents = { &active };
    services.documents.active = &active;
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts.mid(0, 3), QStringList({ "Properties", "Command window", "Options Toolbar" }));
    EXPECT_TRUE(texts.contains("Toolbars..."));
    EXPECT_TRUE(texts.contains("Customize Interface..."));
}

// The tool-bar area's "Toolbars..." and "Customize Interface..." are enabled only while the
// command modules offer TOOLBARS and CUSTOMIZE: no entry ends in "Unrecognized command".
TEST_F(MainWindow, TheToolbarAndCustomizeEntriesFollowTheRegisteredCommands)
{
    EngineDatabaseScope engine;
    CFxMainWindowImpl window;
    FakeDocument active;
    services.documents.documents = { &active };
    services.documents.active = &active;
    // Builds a new menu for each call, so that the result reflects the commands registered at that
    // moment. The filter on the three dots picks the dialog entries and leaves docks and submenus
    // aside.
    auto enabled = [&window] {
        std::unique_ptr<QMenu> menu(window.createPopupMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (a->text().endsWith(QLatin1String("...")) && a->isEnabled())
                texts << a->text();
        return texts;
    };
    EXPECT_EQ(enabled(), QStringList());
    {
        // Lives in a block of its own, so this registration is over before both commands are
        // registered together below.
        RegisteredCommands commands({ QStringLiteral("TOOLBARS") });
        EXPECT_EQ(enabled(), QStringList({ "Toolbars..." }));
    }
    RegisteredCommands both({ QStringLiteral("TOOLBARS"), QStringLiteral("CUSTOMIZE") });
    EXPECT_EQ(enabled(), QStringList({ "Toolbars...", "Customize Interface..." }));
}

namespace {
// A customisation of two groups whose tool bars the test realises on the window by hand.
struct ToolbarGroups : CFxUI
{
  // A partial group of the customisation's own, holding nothing.
  using Group = CFxUIGroupImpl;
  struct Toolbar : VxFakeUIKind<CFxUIToolbarItem>
  {
    Group* group;
    CFxUIItemInfo info;
    const QString& GetUID() const override { return info.uid; }
    void SetUID(const QString& uid) override { info.uid = uid; }
    bool IsObsolete() const override { return info.obsolete; }
    void SetObsolete(bool on) override { info.obsolete = on; }
    bool IsTransient() const override { return false; }
    void SetGroup(CFxUIGroup*) override {}
  };
  struct Iterator : CFxUIIterator<CFxUIGroup>
  {
    // Starts before the first group, so to speak, at index 0 with no need for Reset; past the end
    // GetCurrent returns null instead of reading outside the list.
    explicit Iterator(std::vector<Group*> all) : groups(std::move(all)) {}
    bool IsDone() const override { return at >= groups.size(); }
    void Next() override { ++at; }
    void Reset() override { at = 0; }
    CFxUIGroup* GetCurrent() const override { return IsDone() ? nullptr : groups[at]; }
    std::vector<Group*> groups;
    size_t at = 0;
  };
  bool IsWindowGeometryEmpty() const override { return true; }
  CFxUIIterator<CFxUIGroup>* GetGroupIterator() const override
  {
    // The iterator is allocated for the caller. The method is const while the iterator hands out
    // mutable groups, hence the casts. The fixed order alpha, beta, empty is the order in which
    // the menu has to list the submenus.
    return new Iterator({ const_cast<Group*>(&alpha), const_cast<Group*>(&beta), const_cast<Group*>(&empty) });
  }
  std::vector<CFxUIToolbarItem*> GetGroupToolbars(const CFxUIGroup* group) const override
  {
    std::vector<CFxUIToolbarItem*> out;
    for (const auto& bar : bars)
      if (bar->group == group)
        out.push_back(bar.get());
    return out;
  }
  bool GetToolbarItemInfo(const CFxUIToolbarItem* item, CFxUIItemInfo& info) const override
  {
    // The cast holds because Add is the only place that fills the list, and it makes nothing but
    // Toolbar items.
    info = static_cast<const Toolbar*>(item)->info;
    return true;
  }
  // Describes a tool bar of the customisation only. The bar on the window is made separately and
  // is matched through objectName, so a test can have an item without a bar.
  void Add(Group& group, const QString& name, const QString& uid, const QString& objectName, bool obsolete = false)
  {
    auto bar = std::make_unique<Toolbar>();
    bar->group = &group;
    bar->info.name = name;
    bar->info.uid = uid;
    bar->info.objectName = objectName;
    bar->info.obsolete = obsolete;
    bars.push_back(std::move(bar));
  }
  Group alpha, beta, empty;
  std::vector<std::unique_ptr<Toolbar>> bars;
};

QStringList Texts(QMenu* menu)
{
  QStringList texts;
  // Separators show up as a dash, so one list comparison also checks where the menu is divided.
  for (QAction* a : menu->actions())
    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}
} // namespace

// One submenu per group in the manager's order, with the group's realised tool bars that are
// not obsolete by their items' names; a group without one has no submenu.
TEST_F(MainWindow, TheDockMenuListsEachGroupsRealisedToolbarsByName)
{
  ToolbarGroups ui;
  ui.alpha.SetName(QStringLiteral("Alpha"));
  ui.beta.SetName(QStringLiteral("Beta"));
  ui.empty.SetName(QStringLiteral("Empty"));
  services.ui = &ui;
  FakeDocument active;
  services.documents.documents = { &active };
  services.documents.active = &active;
  CFxMainWindowImpl window;
  for (const char* objectName : { "A_Zoom", "A_Draw", "A_Old", "A_Vsta", "B_Modify" }) {
    auto* bar = window.addToolBar(QString::fromLatin1(objectName));
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setWindowTitle(QStringLiteral("title of ") + QString::fromLatin1(objectName));
  }
  window.findChild<QToolBar*>(QStringLiteral("A_Draw"))->hide();
  ui.Add(ui.alpha, QStringLiteral("Zoom"), QStringLiteral("ID_TbZoom"), QStringLiteral("A_Zoom"));
  ui.Add(ui.alpha, QStringLiteral("Draw"), QStringLiteral("ID_TbDraw"), QStringLiteral("A_Draw"));
  ui.Add(ui.alpha, QStringLiteral("Old"), QStringLiteral("ID_TbOld"), QStringLiteral("A_Old"), true);
  // This item is not obsolete and its bar A_Vsta is on the window, yet the expected submenu leaves
  // it out. Old is left out for being obsolete, and Unrealised because no bar named A_None exists.
  ui.Add(ui.alpha, QStringLiteral("Scripts"), QStringLiteral("id_tbvsta"), QStringLiteral("A_Vsta"));
  ui.Add(ui.alpha, QStringLiteral("Unrealised"), QStringLiteral("ID_TbNone"), QStringLiteral("A_None"));
  ui.Add(ui.beta, QStringLiteral("Modify"), QStringLiteral("ID_TbModify"), QStringLiteral("B_Modify"));
  ui.Add(ui.empty, QStringLiteral("Gone"), QStringLiteral("ID_TbGone"), QString());

  std::unique_ptr<QMenu> menu(window.createPopupMenu());
  ASSERT_TRUE(menu);
  QStringList submenus;
  QMenu* alpha = nullptr;
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() != QStringLiteral("Lock Location")) {
      submenus << a->text();
      if (a->text() == QStringLiteral("Alpha"))
        alpha = a->menu();
    }
  EXPECT_EQ(submenus, (QStringList{ "Alpha", "Beta" }));
  EXPECT_EQ(Texts(menu.get()), (QStringList{ "Properties", "Command window", "Options Toolbar", "-", "Alpha", "Beta",
                                             "-", "Lock Location", "Toolbars...", "Customize Interface..." }))
      << "the docks in creation order, the groups, then the lock and dialog entries";
  ASSERT_TRUE(alpha);
  // Draw was added after Zoom but comes first, since the items' names decide the order. The text
  // shown is the window title of the bar, not the name of the item.
  EXPECT_EQ(Texts(alpha), (QStringList{ "title of A_Draw", "title of A_Zoom" })) << "by the items' names";
  EXPECT_FALSE(alpha->actions().at(0)->isChecked()) << "a hidden tool bar";
  // Its entry shows the tool bar.
  alpha->actions().at(0)->trigger();
  EXPECT_FALSE(window.findChild<QToolBar*>(QStringLiteral("A_Draw"))->isHidden());
  services.ui = nullptr;
}

} // namespace

TEST_F(MainWindow, TheFrameGivesTheMainWindowsNativeId)
{
    CFxMainWindowImpl window;
    // Called through the interface, as other parts of the program see the window. The number has
    // to be that of the real native window, not 0.
    CFxMainFrame& frame = window;
    EXPECT_NE(frame.GetWindowId(), 0ull);
    EXPECT_EQ(frame.GetWindowId(), static_cast<unsigned long long>(window.winId()));
}

namespace {
// A document window that is only its widget.
class BareDocumentWindow : public CFxDocumentWindow
{
public:
    QWidget* GetWidget() override { return &widget; }
    CFxDocument* GetDocument() override { return nullptr; }
    QWidget* GetViewWidget() override { return nullptr; }
    void UpdateLayout() override {}
    void SetTabBarVisible(bool) override {}
    void SetScrollBarsVisible(bool) override {}
    void UpdateWindowTitle(const CFxString&, bool) override {}
    void RefreshFromDatabase() override {}
    Qt::WindowStates GetStateBeforeMinimize() const override { return Qt::WindowNoState; }
    void SetStateBeforeMinimize(Qt::WindowStates) override {}
    void DetachDocument() override {}
    // A member and not a heap object that a container could delete, so the window is taken out of
    // the manager before it goes out of scope.
    QWidget widget;
};

// Notes each widget that is given the accelerators, in the order of the calls, and installs
// nothing.
struct HostRecorder : CFxUI
{
    bool IsWindowGeometryEmpty() const override { return true; }
    void InstallShortcuts(QWidget* host) override { hosts.push_back(host); }
    std::vector<QWidget*> hosts;
};

// The customisation manager as a new dock meets it: the layout calls in order, and a saved
// state for the names in savedStates.
struct LayoutRecorder : CFxUI
{
    bool IsWindowGeometryEmpty() const override { return true; }
    void StoreWindowLayout() override { calls << QStringLiteral("store"); }
    void RestoreWindowLayout() override { calls << QStringLiteral("restore"); }
    bool RestoreDockWidgetState(QWidget* dock) override
    {
        calls << QStringLiteral("state:") + dock->objectName();
        // Nothing is really restored. The answer alone tells AddDockWidget whether a saved state
        // was found, and so whether its own show and size arguments still count.
        return savedStates.contains(dock->objectName());
    }
    QStringList calls;
    QStringList savedStates;
};
} // namespace

TEST_F(MainWindow, ANewDockKeepsTheLayoutOfAnOpenDrawingAndASavedStateWinsOverShowAndSize)
{
    LayoutRecorder ui;
    CFxMainWindowImpl window;
    // Set after the window is built, so the calls made for the built-in docks are not in the
    // record.
    services.ui = &ui;
    ui.savedStates = { "Saved" };
    auto add = [&](const char* name, bool show) {
        return window.AddDockWidget(new QWidget, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas, CFxString(name),
                                    CFxString(name), -1, -1, -1, -1, 300, 200, show);
    };

    add("Before", true);
    EXPECT_EQ(ui.calls, QStringList{ "state:Before" }) << "no drawing: the layout is neither taken nor put back";

    FakeDocument drawing(0);
    services.documents.documents = { &drawing };
    ui.calls.clear();
    QWidget* fresh = add("Fresh", true);
    // The order matters: the layout is taken before the new dock changes it and put back once the
    // dock has its state. Storing later would save a layout already disturbed by the dock.
    EXPECT_EQ(ui.calls, (QStringList{ "store", "state:Fresh", "restore" }));
    EXPECT_TRUE(window.AsDockWidget(fresh)->IsShowPending());
    EXPECT_EQ(window.AsDockWidget(fresh)->RememberedSize(), QSize(300, 200));

    ui.calls.clear();
    QWidget* saved = add("Saved", true);
    EXPECT_EQ(ui.calls, (QStringList{ "store", "state:Saved", "restore" }));
    EXPECT_FALSE(window.AsDockWidget(saved)->IsShowPending()) << "the saved state decides the visibility";
    EXPECT_FALSE(window.AsDockWidget(saved)->RememberedSize().isValid()) << "and the size";

    ui.calls.clear();
    EXPECT_EQ(add("Fresh", false), fresh);
    EXPECT_TRUE(ui.calls.isEmpty()) << "a dock found by name keeps its place in the layout";

    services.documents.documents.clear();
    services.ui = nullptr;
}

// With documents in frames of their own the command window and the properties are windows of
// their own: the accelerators and the built-in function keys are put there too, and only then.
TEST_F(MainWindow, TheDockWindowsOfTheTopLevelModeGetTheAccelerators)
{
    HostRecorder ui;
    services.ui = &ui;
    VxFakeCurrentProfile current(services);
    // Resets the pointer on every way out of the test, because the recorder is a local and is gone
    // before the fixture.
    const auto forget = qScopeGuard([this] { services.ui = nullptr; });
    for (bool topLevel : { false, true }) {
        SCOPED_TRACE(topLevel);
        current.preferences.GetSystem()->SetTopLevelMode(topLevel);
        ui.hosts.clear();
        CFxMainWindowImpl window;
        QStringList names;
        for (QWidget* host : ui.hosts)
            names << host->objectName();
        // The list follows the order of installation, command window first, which is not the
        // creation order given by the docks' index. In the ordinary mode the docks belong to the
        // main window and nothing is installed on them.
        const QStringList expected = topLevel ? QStringList{ "CommandWindow", "PropertyWindow" } : QStringList();
        EXPECT_EQ(names, expected);
        for (QWidget* host : ui.hosts) {
            EXPECT_TRUE(host->isWindow());
            // Only direct children count, so shortcuts belonging to widgets further inside are not
            // mixed in, and an installation made twice would show as 20.
            EXPECT_EQ(host->findChildren<CFxPredefinedShortcut*>(QString(), Qt::FindDirectChildrenOnly).size(), 10);
        }
    }
}

TEST_F(MainWindow, DocumentFramesOfTheirOwnGetTheAccelerators)
{
    HostRecorder ui;
    services.ui = &ui;
    for (bool topLevel : { false, true }) {
        SCOPED_TRACE(topLevel);
        ui.hosts.clear();
        QMainWindow main;
        CFxDocumentWindowManagerImpl manager(&main, topLevel);
        BareDocumentWindow window;
        // The container is a frame of its own in the top-level mode and a sub-window of the main
        // window otherwise. Only the frame needs the accelerators, since it is a separate window.
        QWidget* container = manager.AddDocumentWindow(&window);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(ui.hosts, topLevel ? std::vector<QWidget*>{ container } : std::vector<QWidget*>{});
        // The built-in function keys too, on a frame of its own.
        EXPECT_EQ(container->findChildren<CFxPredefinedShortcut*>(QString(), Qt::FindDirectChildrenOnly).size(),
                  topLevel ? 10 : 0);
        manager.RemoveDocumentWindow(&window);
    }
    services.ui = nullptr;
}

// A saved state docks the tool matrix without tabbing it; it still hears whether another
// dock shares its area.
TEST_F(MainWindow, TheToolMatrixDockedBackByASavedStateHearsWhetherItSharesItsArea)
{
    CFxMainWindowImpl window;
    services.frame = &window;
    FakeDocument drawing(0);
    services.documents.documents = { &drawing };
    services.documents.active = &drawing;
    window.show();
    auto add = [&](const char* name) {
        return qobject_cast<CFxDockWidgetWin*>(window.AddDockWidget(new QWidget, Qt::LeftDockWidgetArea,
                                                                    Qt::AllDockWidgetAreas, CFxString(name),
                                                                    CFxString(name), -1, -1, -1, -1, -1, -1, false));
    };
    CFxDockWidgetWin* layers = add("LayerWindow");
    CFxDockWidgetWin* matrix = add("MatrixToolbarWindow");
    ASSERT_TRUE(layers && matrix);
    QList<bool> matrixTabbed;
    QObject::connect(matrix, &CFxDockWidgetWin::tabified, [&](bool tabbed) { matrixTabbed << tabbed; });
    // The state that is encoded describes a docked widget, as the floating flag checked after the
    // restore shows.
    CFxDockState docked;
    docked.width = 120;
    docked.height = 200;
    for (bool layersShown : { true, false }) {
        SCOPED_TRACE(layersShown);
        layers->setVisible(layersShown);
        // Floating first gives the restore something to do: the dock has to return to the area
        // that the other one may occupy. The signals sent on the way out are cleared afterwards,
        // so the list holds only what the restore reports.
        matrix->setFloating(true);
        matrix->show();
        ASSERT_TRUE(matrix->isFloating());
        matrixTabbed.clear();
        EXPECT_TRUE(matrix->RestoreState(docked.Encode()));
        EXPECT_FALSE(matrix->isFloating());
        // Going back into the area it is first hidden (which reports false), then shown again.
        ASSERT_FALSE(matrixTabbed.isEmpty());
        EXPECT_EQ(matrixTabbed.last(), layersShown);
    }
    services.frame = nullptr;
    services.documents.documents.clear();
    services.documents.active = nullptr;
}

TEST_F(MainWindow, ADockShownBesideAnotherIsTabbedOntoItAndHidingItLeavesTheOtherAlone)
{
    CFxMainWindowImpl window;
    services.frame = &window;
    FakeDocument drawing(0);
    services.documents.documents = { &drawing };
    services.documents.active = &drawing;
    window.show();
    auto add = [&](const char* title, const char* name) {
        QWidget* dock = window.AddDockWidget(new QWidget, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas,
                                             CFxString(title), CFxString(name), -1, -1, -1, -1, -1, -1, false);
        return qobject_cast<CFxDockWidgetWin*>(dock);
    };
    CFxDockWidgetWin* layers = add("Layers", "LayerWindow");
    CFxDockWidgetWin* blocks = add("Blocks", "BlockWindow");
    ASSERT_TRUE(layers && blocks);
    QList<bool> layersTabbed, blocksTabbed;
    QObject::connect(layers, &CFxDockWidgetWin::tabified, [&](bool tabbed) { layersTabbed << tabbed; });
    QObject::connect(blocks, &CFxDockWidgetWin::tabified, [&](bool tabbed) { blocksTabbed << tabbed; });

    layers->show();
    // Drops what layers reported while it was alone, so that the lists below hold exactly the one
    // signal caused by blocks joining it.
    layersTabbed.clear();
    blocks->show();
    EXPECT_EQ(window.tabifiedDockWidgets(blocks), QList<QDockWidget*>{ layers });
    // Of two tabbed docks only the one in front is on top; a widget that is no dock has no answer.
    QCoreApplication::processEvents();
    // other starts as true and must still be true afterwards: for a widget that is no dock the
    // call returns false and leaves the output untouched.
    bool layersOnTop = false, blocksOnTop = false, other = true;
    EXPECT_TRUE(window.GetDockOnTop(layers, &layersOnTop));
    EXPECT_TRUE(window.GetDockOnTop(blocks, &blocksOnTop));
    // Says that exactly one of the two is in front without fixing which.
    EXPECT_NE(layersOnTop, blocksOnTop);
    EXPECT_FALSE(window.GetDockOnTop(&window, &other));
    EXPECT_TRUE(other);
    EXPECT_EQ(layersTabbed, QList<bool>{ true });
    EXPECT_EQ(blocksTabbed, QList<bool>{ true });
    layersTabbed.clear();
    blocksTabbed.clear();
    // Hiding one of two tabbed docks ends the sharing for both, so each hears false once, and the
    // remaining one must stay visible.
    blocks->hide();
    EXPECT_EQ(layersTabbed, QList<bool>{ false });
    EXPECT_EQ(blocksTabbed, QList<bool>{ false });
    EXPECT_TRUE(layers->isVisible());
    services.frame = nullptr;
    services.documents.documents.clear();
    services.documents.active = nullptr;
}

namespace {
// Lets the event loop run until the condition holds or two seconds have passed.
bool settles(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(2000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks again instead of returning a fixed false, so a condition that came true in the last
    // pass before the deadline still counts.
    return condition();
}
} // namespace

// The properties palette opens the first time wide enough to read its values; a width the user
// gives it is kept when it is closed and opened again.
TEST_F(MainWindow, ThePropertiesPaletteOpensReadableAndKeepsTheWidthTheUserGivesIt)
{
    CFxMainWindowImpl window;
    services.frame = &window;
    window.resize(1600, 1000);
    window.show();
    QDockWidget* qdock = nullptr;
    for (CFxDockWidgetImpl* dock : window.GetDockWidgets())
        if (dock->GetObjectName().toQString() == QLatin1String("PropertyWindow"))
            qdock = qobject_cast<QDockWidget*>(dock->GetDockWidget());
    ASSERT_TRUE(qdock);
    const int readable = window.ReadablePropertiesWidth();
    EXPECT_GE(readable, 300) << "a third of 1600 pixels leaves room for a readable palette";

    window.ShowPropertiesWindow(true);
    EXPECT_TRUE(settles([&] { return qdock->width() >= readable; })) << qdock->width() << " < " << readable;

    // 220 lies below the readable width, which is at least 300 here. If reopening applied the
    // first-time width again, the dock would grow and the check would show it.
    window.resizeDocks({ qdock }, { 220 }, Qt::Horizontal);
    ASSERT_TRUE(settles([&] { return qdock->width() == 220; })) << qdock->width();
    window.ShowPropertiesWindow(false);
    window.ShowPropertiesWindow(true);
    EXPECT_TRUE(settles([&] { return qdock->isVisible() && qdock->width() == 220; })) << qdock->width();
    // The width is checked again after another pass of the event loop, so that a widening that was
    // merely queued when the dock reappeared is noticed too.
    QCoreApplication::processEvents();
    EXPECT_EQ(qdock->width(), 220) << "the user's width is kept";
    services.frame = nullptr;
}
