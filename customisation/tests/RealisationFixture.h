#pragma once
// What the realisation tests run against: a main window that is the main frame (with a dock
// and a status bar), a document manager of stand-in documents that tells the customisation
// manager of new and closed drawings, a service object that keeps the command strings sent
// (and makes a drawing for "_NEW", as the command would), and a registered command set.
#include "CFxUIImpl.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentRequest.h"
#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServicesFake.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QStringList>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Keeps the texts put on its two sides.
class TestStatusBar : public CFxStatusBar
{
public:
  void BeginProgress(const CFxString&) override {}
  void EndProgress() override {}
  void SetProgress(double) override {}
  CFxString GetText(bool left) const override { return left ? leftText : rightText; }
  void SetText(const CFxString& text, bool left) override { (left ? leftText : rightText) = text; }
  CFxString leftText;
  CFxString rightText;
};

class TestFrame : public QMainWindow, public CFxMainFrame
{
public:
  TestFrame();
  QWidget* GetMainWindow() override { return this; }
  QMenuBar* GetMenuBar() override { return menuBar(); }
  CFxString GetCommandLineText() override { return CFxString(typed); }
  // The titles of the menu bar's menus, in order.
  QStringList MenuTitles();
  // The texts of a menu bar menu's entries after it filled itself; empty without that menu.
  QStringList Entries(const QString& title);
  QAction* Entry(const QString& title, const QString& text);
  // Tool bars go into the dock area of their orientation (floating ones to the top).
  void PlaceToolBar(const ToolBarPlace& place, QToolBar* bar) override;
  // The areas numbered, in order; the places the tool bars have then are the test's own.
  void StoreToolBarPositions(Qt::ToolBarArea area) override { renumbered.push_back(int(area)); }
  ToolBarPlace GetRecordedToolBarPlace(const QToolBar* bar) override { return recorded.value(bar); }
  std::vector<int> renumbered;
  QHash<const QToolBar*, ToolBarPlace> recorded;
  QWidget* GetMatrixToolbar() override { return matrix; }
  // The drawing windows' area, when a test gives one.
  QMdiArea* GetMdiArea() override { return area; }
  QMdiArea* area = nullptr;
  // Whether the start-up has shown the window (tool bars wait for it).
  bool IsWindowShown() override { return shown; }
  bool shown = true;
  // Keys typed into the command line by entries (recent input, keywords).
  void PostKeyText(const CFxString& text) override { keys << text.toQString(); }
  QStringList keys;
  // Its own docks take size limits.
  bool SetDockLimits(QWidget* dock, int minWidth, int minHeight, int maxWidth, int maxHeight) override;
  // Its own docks are on top of their tab groups while dockOnTop says so.
  bool GetDockOnTop(QWidget* dock, bool* onTop) override
  {
    auto* own = qobject_cast<QDockWidget*>(dock);
    if (!own || own->parentWidget() != this || !onTop)
      return false;
    *onTop = dockOnTop;
    return true;
  }
  bool dockOnTop = true;
  CFxStatusBar* GetStatusBar() override { return fakeStatusBar; }
  // Null unless a test gives one.
  CFxStatusBar* fakeStatusBar = nullptr;

  QDockWidget* properties;
  // The tool matrix, when a test makes one.
  QWidget* matrix = nullptr;
  // What the command line holds.
  QString typed;
  // Where document windows live, when a test gives one.
  CFxDocumentWindowManager* GetDocumentWindowManager() override { return windows; }
  CFxDocumentWindowManager* windows = nullptr;
  // The docks as the frame gives them, when a test gives some (documents in frames of their
  // own: each dock a window of its own).
  QList<QWidget*> GetDockWindows() override { return dockWindows; }
  QList<QWidget*> dockWindows;
};

class TestDocument : public CFxDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return database; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return view; }
  QWidget* view = nullptr;
  // The document's drawing, when a test gives one.
  CFxDatabase* database = nullptr;
  // The pickfirst selection, when a test gives one.
  CFxSelectionSet* GetMainSelectionSet() override { return selection; }
  CFxSelectionSet* selection = nullptr;
};

class TestDocuments : public CFxDocumentManager
{
public:
  explicit TestDocuments(CFxUIImpl& ui) : m_ui(ui) {}
  CFxDocument* GetActiveDocument() override { return m_documents.empty() ? nullptr : m_documents.back().get(); }
  unsigned short GetDocumentCount() const override { return static_cast<unsigned short>(m_documents.size()); }
  CFxDocument* GetDocument(unsigned short i) override { return i < m_documents.size() ? m_documents[i].get() : nullptr; }
  void Open();
  void CloseActive();
  // Opens nothing: records the file and the request it was asked to open with.
  using CFxDocumentManager::OpenDocument;
  CFxDocument* OpenDocument(const CFxString& fileName, const OdCodePageId*, const CFxDocumentRequest& request,
                            const OdString&) override
  {
    opened.emplace_back(fileName.toQString(), request);
    return nullptr;
  }
  std::vector<std::pair<QString, CFxDocumentRequest>> opened;

private:
  CFxUIImpl& m_ui;
  std::vector<std::unique_ptr<TestDocument>> m_documents;
};

// A profile that keeps the current workspace's name.
class TestProfile : public VxFakeProfile
{
public:
  CFxString GetCurrentWorkspaceName() const override { return CFxString(workspace); }
  void SetCurrentWorkspaceName(const CFxString& name) override { workspace = name.toQString(); }
  QString workspace;
};

class RecordingServices : public CFxSystemServicesFake
{
public:
  // Both forms record the text; the form with the parser kind also records how it was sent.
  OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData* options) override;
  OdResBufPtr SendCommandString(bool typedInput, const CFxString& text, const CFxExpressionParserData* options) override;
  CFxDocumentManager* GetDocumentManager() override { return documents; }
  CFxUI* GetUI() override { return ui; }
  // Support files are found in one folder.
  CFxString FindSupportFile(const CFxString& name, bool, OdRxObject*, int) override;
  QString supportFolder;
  QStringList sent;
  std::vector<bool> sentTyped;
  std::vector<CFxExpressionParserData> sentOptions;
  CFxDocumentManager* documents = nullptr;
  CFxUI* ui = nullptr;
};

class RealisationTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the shipped start-up menu and main group (copied to a temporary folder) with the
  // workspace folder given (the shipped one when empty) and switches to the start-up state.
  void LoadShipped(const QString& workspaceFolder = QString());
  QString Defaults(const QString& relative) const;

  QTemporaryDir m_dir;
  std::unique_ptr<CFxUIImpl> m_ui;
  std::unique_ptr<TestFrame> m_frame;
  std::unique_ptr<TestDocuments> m_documents;
  TestProfile m_profile;
  VxFakeProfileManager m_profiles;
  RecordingServices m_services;
};
