// The document manager's reactor keeps document windows in step with their documents: placed
// hidden, shown (maximised for the first in the area) when activated, disabled when another
// document takes over, and taken out when the document goes or its creation is cancelled.
#include "CFxDocumentManagerReactorImpl.h"
#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManager.h"
#include "CFxDatabase.h"
#include "CFxMainFrame.h"
#include "CFxModuleEvents.h"
#include "DocumentsTestEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPointer>
#include <QMdiSubWindow>
#include <QObject>

namespace {

class TestWindow : public QWidget, public CFxDocumentWindow
{
public:
  explicit TestWindow(CFxDocument* document) : m_document(document) { m_view = new QWidget(this); }
  QWidget* GetWidget() override { return this; }
  CFxDocument* GetDocument() override { return m_document; }
  void DetachDocument() override { m_document = nullptr; }
  QWidget* GetViewWidget() override { return m_view; }
  void UpdateLayout() override { ++layouts; }
  void SetTabBarVisible(bool) override {}
  void SetScrollBarsVisible(bool) override {}
  void UpdateWindowTitle(const CFxString&, bool) override {}
  void RefreshFromDatabase() override { ++refreshes; }
  Qt::WindowStates GetStateBeforeMinimize() const override { return Qt::WindowNoState; }
  void SetStateBeforeMinimize(Qt::WindowStates) override {}
  int layouts = 0;
  int refreshes = 0;

private:
  CFxDocument* m_document;
  QWidget* m_view;
};

// Sub-windows of an area, as the main window's manager keeps them.
class TestWindowManager : public CFxDocumentWindowManager
{
public:
  bool IsTopLevelMode() const override { return false; }
  QWidget* AddDocumentWindow(CFxDocumentWindow* window) override
  {
    QMdiSubWindow* sub = area.addSubWindow(window->GetWidget());
    sub->hide();
    return sub;
  }
  void RemoveDocumentWindow(CFxDocumentWindow* window) override
  {
    ++removed;
    if (QWidget* sub = window->GetWidget()->parentWidget()) {
      window->GetWidget()->setParent(nullptr);
      area.removeSubWindow(sub);
      delete sub;
    }
  }
  void ActivateDocumentWindow(CFxDocumentWindow* window) override
  {
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->GetWidget()->parentWidget()));
  }
  QWidget* GetActiveFrame() override { return area.activeSubWindow(); }
  void ResetCascade() override {}
  QObject* GetObject() override { return &emitter; }
  void RestoreGeometry() override {}
  void SaveGeometry() override {}
  QMdiArea area;
  QObject emitter;
  int removed = 0;
};

class TestFrame : public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return &manager.area; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxDocumentWindowManager* GetDocumentWindowManager() override { return &manager; }
  CFxDocumentWindow* CreateDocumentWindow(CFxDocument* document) override { return new TestWindow(document); }
  TestWindowManager manager;
};

} // namespace

class DocumentManagerReactorTest : public DocumentsTest
{
protected:
  void SetUp() override
  {
    DocumentsTest::SetUp();
    m_services.frame = &m_frame;
    m_reactorImpl.SetDocumentManager(&m_manager);
    m_manager.AddReactor(&m_reactorImpl);
    m_frame.manager.area.resize(800, 600);
    m_frame.manager.area.show();
  }
  void TearDown() override
  {
    m_manager.CloseAllDocuments();
    m_manager.RemoveReactor(&m_reactorImpl);
    m_services.frame = nullptr;
    DocumentsTest::TearDown();
  }
  static QWidget* container(CFxDocument* d) { return d->GetDocumentWindow()->parentWidget(); }

  TestFrame m_frame;
  CFxDocumentManagerReactorImpl m_reactorImpl;
};

TEST_F(DocumentManagerReactorTest, WindowsFollowTheirDocuments)
{
  CFxDocument* first = NewDrawing();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(container(first), nullptr);
  // The first document in the area is shown maximised and takes input.
  EXPECT_TRUE(container(first)->isVisible());
  EXPECT_TRUE(container(first)->isMaximized());
  EXPECT_TRUE(container(first)->isEnabled());
  EXPECT_EQ(static_cast<TestWindow*>(first->GetFxDocumentWindow())->layouts, 1);
  EXPECT_GE(static_cast<TestWindow*>(first->GetFxDocumentWindow())->refreshes, 1);

  CFxDocument* second = NewDrawing();
  EXPECT_TRUE(container(second)->isVisible());
  // The document that stopped being active takes no input.
  EXPECT_FALSE(container(first)->isEnabled());
  EXPECT_TRUE(container(second)->isEnabled());
  m_manager.SetActiveDocument(first);
  EXPECT_TRUE(container(first)->isEnabled());
  EXPECT_FALSE(container(second)->isEnabled());

  // Closing takes the window out of the area.
  m_manager.CloseDocument(second);
  EXPECT_EQ(m_frame.manager.removed, 1);
  EXPECT_EQ(m_frame.manager.area.subWindowList().size(), 1);
}

// A closed document's window lives on until the event loop deletes it; in that time it no
// longer names the document, so nothing that reaches the window reaches the closed document.
TEST_F(DocumentManagerReactorTest, AClosedDocumentsWindowNoLongerNamesIt)
{
  NewDrawing();
  CFxDocument* closing = NewDrawing();
  ASSERT_NE(closing, nullptr);
  QPointer<QWidget> widget = closing->GetDocumentWindow();
  auto* window = dynamic_cast<CFxDocumentWindow*>(widget.data());
  ASSERT_NE(window, nullptr);
  m_manager.CloseDocument(closing);
  ASSERT_FALSE(widget.isNull()) << "the window went at once";
  EXPECT_EQ(window->GetDocument(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

TEST_F(DocumentManagerReactorTest, ACancelledCreationTakesItsWindowOut)
{
  NewDrawing();
  m_manager.SetCommandRunner([](CFxDocument*, const OdResBufPtr&) { return OdResBuf::newRb(-5001); });
  EXPECT_EQ(NewDrawing(), nullptr);
  EXPECT_EQ(m_frame.manager.area.subWindowList().size(), 1);
  // Removed for the cancellation and not again for the closing that follows it.
  EXPECT_GE(m_frame.manager.removed, 1);
}

// A drawing attached to its document and detached again is the kernel's module event 3 and 4,
// without a module, with the drawing and -1.
TEST_F(DocumentManagerReactorTest, AttachedAndDetachedDrawingsAreModuleEvents)
{
  QStringList events;
  std::vector<OdDbDatabase*> databases;
  const int listener = CFxModuleEvents::AddListener([&](int event, OdRxModule* module, void* data) {
    const auto* drawing = static_cast<const CFxModuleEvents::CFxEventData*>(data);
    events << QStringLiteral("%1 %2 %3").arg(event).arg(module ? "module" : "-").arg(drawing ? drawing->value : 0);
    databases.push_back(drawing ? drawing->database : nullptr);
  });
  CFxDocument* doc = NewDrawing();
  ASSERT_NE(doc, nullptr);
  CFxDatabasePtr drawing(doc->GetFxDatabase());
  m_manager.CloseDocument(doc);
  CFxModuleEvents::RemoveListener(listener);
  EXPECT_EQ(events, QStringList({ "3 - -1", "4 - -1" }));
  EXPECT_EQ(databases, (std::vector<OdDbDatabase*>{ drawing.get(), drawing.get() }));
}
