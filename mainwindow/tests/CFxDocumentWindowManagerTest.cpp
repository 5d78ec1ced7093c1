#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManagerImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxWorkspaceImpl.h"
#include "DrawingWindowFixture.h"
#include "MainWindowTestServices.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A document window that is only a widget, for one document, remembering its state before
// minimising as the real window does.
class PlainDocumentWindow : public QWidget, public CFxDocumentWindow
{
public:
    explicit PlainDocumentWindow(CFxDocument* document = nullptr) : m_document(document) {}
    QWidget* GetWidget() override { return this; }
    CFxDocument* GetDocument() override { return m_document; }
    QWidget* GetViewWidget() override { return nullptr; }
    void UpdateLayout() override {}
    void SetTabBarVisible(bool) override {}
    void SetScrollBarsVisible(bool) override {}
    void UpdateWindowTitle(const CFxString&, bool) override {}
    void RefreshFromDatabase() override {}
    Qt::WindowStates GetStateBeforeMinimize() const override { return m_beforeMinimize; }
    void SetStateBeforeMinimize(Qt::WindowStates state) override { m_beforeMinimize = state; }
    void DetachDocument() override { m_document = nullptr; }

private:
    CFxDocument* m_document;
    Qt::WindowStates m_beforeMinimize = Qt::WindowNoState;
};

class DocumentWindowManager : public ::testing::Test
{
protected:
    MainWindowTestServices services;
    // Three documents A, B and C, numbered 0, 2 and 5, in the document manager's order.
    FakeDocument a{ 0 }, b{ 2 }, c{ 5 };
    void SetUp() override { services.documents.documents = { &a, &b, &c }; }

    // A key with Ctrl as the toolkit delivers it to a widget inside the area (the area watches
    // the whole application for its own window switching); true when something consumed it.
    static bool SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, key, mods);
        event.ignore();
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
};

} // namespace

TEST_F(DocumentWindowManager, CtrlTabActivatesTheNextDocumentInTheManagersOrderAndWrapsAround)
{
    struct Case
    {
        CFxDocument* active;
        int key;
        Qt::KeyboardModifiers mods;
        const char* sent;
    };
    const Case cases[] = {
        { &c, Qt::Key_Tab, Qt::ControlModifier, "^C|^C|_SETACTIVEDOCUMENT|_NU|0" },
        { &a, Qt::Key_Tab, Qt::ControlModifier, "^C|^C|_SETACTIVEDOCUMENT|_NU|2" },
        { &a, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "^C|^C|_SETACTIVEDOCUMENT|_NU|5" },
        { &b, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "^C|^C|_SETACTIVEDOCUMENT|_NU|0" },
        { &c, Qt::Key_F6, Qt::ControlModifier, "^C|^C|_SETACTIVEDOCUMENT|_NU|0" },
        { &a, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "^C|^C|_SETACTIVEDOCUMENT|_NU|5" },
        { &b, Qt::Key_F4, Qt::ControlModifier, "^C|^C|_CLOSE" },
    };
    QMainWindow main;
    CFxDocumentWindowManagerImpl manager(&main, false);
    PlainDocumentWindow window(&a);
    manager.AddDocumentWindow(&window);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sent);
        services.sent.clear();
        services.documents.active = k.active;
        EXPECT_TRUE(manager.HandleDocumentKey(std::make_unique<QKeyEvent>(QEvent::KeyPress, k.key, k.mods).get()));
        EXPECT_EQ(services.sent, QStringList{ QString::fromLatin1(k.sent) });
    }
    // A release is consumed too but sends nothing; without Ctrl the keys are not the manager's.
    services.sent.clear();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(manager.HandleDocumentKey(&release));
    QKeyEvent plainTab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_FALSE(manager.HandleDocumentKey(&plainTab));
    EXPECT_TRUE(services.sent.isEmpty());
    // The active document unknown to the manager: forward gives 0, backward the last number.
    FakeDocument stranger(9);
    services.documents.active = &stranger;
    EXPECT_EQ(manager.GetNextDocumentNumber(true), 0);
    EXPECT_EQ(manager.GetNextDocumentNumber(false), 5);
    manager.RemoveDocumentWindow(&window);
}

TEST_F(DocumentWindowManager, CtrlTabWhileACommandRunsIsSwallowedAndSwitchesNoSubWindow)
{
    QMainWindow main;
    main.resize(900, 700);
    CFxDocumentWindowManagerImpl manager(&main, false);
    PlainDocumentWindow first(&a), second(&b);
    manager.AddDocumentWindow(&first);
    manager.AddDocumentWindow(&second);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    CFxWorkspaceImpl* area = manager.GetWorkspace();
    manager.ActivateDocumentWindow(&first);
    QMdiSubWindow* before = area->activeSubWindow();
    ASSERT_NE(before, nullptr);
    services.documents.active = &a;
    a.idle = false;
    services.sent.clear();
    // Delivered as the toolkit does, to a widget inside the area: the area's own Ctrl+Tab
    // window switching never sees it.
    EXPECT_TRUE(SendKey(&first, Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_TRUE(SendKey(&first, Qt::Key_Tab, Qt::ControlModifier, QEvent::KeyRelease));
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), before);
    EXPECT_TRUE(services.sent.isEmpty());
    // Idle again: the same key asks for the next document.
    a.idle = true;
    EXPECT_TRUE(SendKey(&first, Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_SETACTIVEDOCUMENT|_NU|2" });
    // Ctrl+F6 reaches the manager the same way and cycles as Ctrl+Tab does.
    services.sent.clear();
    EXPECT_TRUE(SendKey(&first, Qt::Key_F6, Qt::ControlModifier));
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_SETACTIVEDOCUMENT|_NU|2" });
    manager.RemoveDocumentWindow(&second);
    manager.RemoveDocumentWindow(&first);
}

TEST_F(DocumentWindowManager, SubWindowsCascadeBy30AndStartAgainAtTheBottom)
{
    QMainWindow main;
    CFxDocumentWindowManagerImpl manager(&main, false);
    CFxWorkspaceImpl* area = manager.GetWorkspace();
    area->resize(900, 600);
    // h = 2 * 600 / 3 = 400 and w = |900 - 600 + 400 + 30| = 730; a window starts again at the
    // top once y + 400 + 30 would reach 600.
    std::vector<std::unique_ptr<PlainDocumentWindow>> windows;
    const int expectedY[] = { 0, 30, 60, 90, 120, 150, 0, 30 };
    for (int y : expectedY) {
        windows.push_back(std::make_unique<PlainDocumentWindow>());
        QWidget* sub = manager.AddDocumentWindow(windows.back().get());
        ASSERT_NE(sub, nullptr);
        SCOPED_TRACE(windows.size());
        EXPECT_EQ(sub->pos(), QPoint(y, y));
        EXPECT_EQ(sub->size(), QSize(730, 400));
        // No "Stay on Top" in the window's menu: a drawing never floats over the others.
        const auto* subWindow = qobject_cast<QMdiSubWindow*>(sub);
        ASSERT_NE(subWindow, nullptr);
        for (QAction* action : subWindow->systemMenu()->actions())
            EXPECT_NE(action->text(), QCoreApplication::translate("QMdiSubWindow", "Stay on &Top"));
    }
    manager.ResetCascade();
    EXPECT_EQ(manager.CascadePosition(), QPoint(0, 0));
    for (auto& w : windows)
        manager.RemoveDocumentWindow(w.get());
}

TEST_F(DocumentWindowManager, AMinimisedMaximisedSubWindowComesBackMaximised)
{
    QMainWindow main;
    main.resize(900, 700);
    CFxDocumentWindowManagerImpl manager(&main, false);
    PlainDocumentWindow window(&a);
    auto* sub = qobject_cast<QMdiSubWindow*>(manager.AddDocumentWindow(&window));
    ASSERT_NE(sub, nullptr);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    sub->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(sub->isMaximized());
    sub->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_TRUE(window.GetStateBeforeMinimize() & Qt::WindowMaximized);
    sub->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    manager.RemoveDocumentWindow(&window);
}

TEST_F(DocumentWindowManager, AClickOnAnInactiveDocumentActivatesItOnlyWhileNoCommandRuns)
{
    QMainWindow main;
    main.resize(900, 700);
    CFxDocumentWindowManagerImpl manager(&main, false);
    PlainDocumentWindow first(&a), second(&c);
    manager.AddDocumentWindow(&first);
    auto* inactive = qobject_cast<QMdiSubWindow*>(manager.AddDocumentWindow(&second));
    ASSERT_NE(inactive, nullptr);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    services.documents.active = &a;
    // The window of a document that is not active is disabled (the document-manager reactor).
    inactive->setEnabled(false);
    a.idle = false;
    services.sent.clear();
    QTest::mousePress(inactive, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(inactive, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(services.sent.isEmpty());
    EXPECT_FALSE(inactive->isEnabled());
    a.idle = true;
    QTest::mousePress(inactive, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(inactive, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_SETACTIVEDOCUMENT|_NU|5" });
    EXPECT_TRUE(inactive->isEnabled());
    manager.RemoveDocumentWindow(&second);
    manager.RemoveDocumentWindow(&first);
}

TEST_F(DocumentWindowManager, FloatingFramesOpenMaximisedFirstAndTheLastPlaceIsKeptForTheNext)
{
    QMainWindow main;
    CFxDocumentWindowManagerImpl manager(&main, true);
    PlainDocumentWindow first(&a), second(&b), third(&c);
    // No saved geometry: the first frame opens maximised at 0, 0.
    auto* frame1 = qobject_cast<QMainWindow*>(manager.AddDocumentWindow(&first));
    ASSERT_NE(frame1, nullptr);
    EXPECT_TRUE(frame1->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame1->pos(), QPoint(0, 0));
    EXPECT_FALSE(frame1->testAttribute(Qt::WA_QuitOnClose));
    auto* frame2 = qobject_cast<QMainWindow*>(manager.AddDocumentWindow(&second));
    auto* frame3 = qobject_cast<QMainWindow*>(manager.AddDocumentWindow(&third));
    ASSERT_TRUE(frame2 && frame3);
    EXPECT_TRUE(manager.IsDocumentFrame(frame2));
    EXPECT_FALSE(manager.IsDocumentFrame(&main));
    // A closed active frame is no longer the active one; the next activation names another.
    manager.ActivateDocumentWindow(&second);
    EXPECT_EQ(manager.GetActiveFrame(), frame2);
    manager.RemoveDocumentWindow(&second);
    EXPECT_EQ(manager.GetActiveFrame(), nullptr);
    manager.ActivateDocumentWindow(&third);
    EXPECT_EQ(manager.GetActiveFrame(), frame3);
    // The last frame's place and size are what the next run starts from.
    manager.RemoveDocumentWindow(&third);
    frame1->setWindowState(Qt::WindowNoState);
    frame1->setGeometry(40, 50, 640, 480);
    const QPoint lastPos = frame1->pos();
    const QSize lastSize = frame1->size();
    manager.RemoveDocumentWindow(&first);
    PlainDocumentWindow again(&a);
    auto* reopened = qobject_cast<QMainWindow*>(manager.AddDocumentWindow(&again));
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(reopened->size(), lastSize);
    EXPECT_EQ(reopened->pos(), lastPos);
    manager.RemoveDocumentWindow(&again);
}

namespace {
class MainWindowActivation : public DrawingWindowTest
{
};
} // namespace

TEST_F(MainWindowActivation, AnotherDrawingsWindowBroughtToTheFrontIsActivatedOnlyWhileTheActiveOneIsIdle)
{
    CFxMainWindowImpl window;
    QWidget activeWindow, otherWindow, stranger;
    document.window = &activeWindow;
    FakeDocument other(4);
    other.window = &otherWindow;
    services.documents.documents = { &document, &other };
    services.sent.clear();
    window.OnActiveDocumentChanged(&activeWindow);
    window.OnActiveDocumentChanged(&stranger);
    window.OnActiveDocumentChanged(nullptr);
    EXPECT_TRUE(services.sent.isEmpty());
    window.OnActiveDocumentChanged(&otherWindow);
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_SETACTIVEDOCUMENT|_NU|4" });
    // While the active drawing runs a command the window comes to the front alone.
    services.sent.clear();
    document.idle = false;
    window.OnActiveDocumentChanged(&otherWindow);
    EXPECT_TRUE(services.sent.isEmpty());
    document.idle = true;
    services.documents.documents = { &document };
}
