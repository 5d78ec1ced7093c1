#pragma once
// What the realisation tests run against: a main window that is the main frame (with a dock
// and a status bar), a document manager of stand-in documents that tells the customisation
// manager of new and closed drawings, a service object that keeps the command strings sent
// (and makes a drawing for "_NEW", as the command would), and a registered command set.
#include "CFxUIImpl.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServicesFake.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TestFrame : public QMainWindow, public CFxMainFrame
{
public:
  TestFrame();
  QWidget* GetMainWindow() override { return this; }
  QMenuBar* GetMenuBar() override { return menuBar(); }
  // The titles of the menu bar's menus, in order.
  QStringList MenuTitles();
  // The texts of a menu bar menu's entries after it filled itself; empty without that menu.
  QStringList Entries(const QString& title);
  QAction* Entry(const QString& title, const QString& text);

  QDockWidget* properties;
};

class TestDocument : public CFxDocument
{
public:
  CFxDatabase* GetFxDatabase() override { return nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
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

private:
  CFxUIImpl& m_ui;
  std::vector<std::unique_ptr<TestDocument>> m_documents;
};

class TestProfile : public CFxProfile
{
public:
  CFxString GetName() const override { return CFxString(QStringLiteral("Test")); }
  CFxString GetDescription() const override { return CFxString(); }
  CFxSettings* GetSettings() override { return nullptr; }
  CFxProfileStorage* GetStorage(bool) override { return nullptr; }
  CFxSystemFiles* GetSystemFiles() override { return nullptr; }
  CFxRecentFiles* GetRecentFiles() override { return nullptr; }
  CFxString GetAliasCommand(const CFxString& text) const override { return text; }
  void LoadAliases() override {}
  CFxPreferences* GetPreferences() override { return nullptr; }
  CFxString GetCurrentWorkspaceName() const override { return CFxString(workspace); }
  void SetCurrentWorkspaceName(const CFxString& name) override { workspace = name.toQString(); }
  QString workspace;
};

class TestProfiles : public CFxProfileManager
{
public:
  int GetProfileNames(std::vector<CFxString>&) const override { return 0; }
  int ExportProfile(const CFxString&, const CFxString&) override { return 0; }
  int ImportProfile(const CFxString&, const CFxString&, const CFxString&, bool) override { return 0; }
  int DeleteProfile(const CFxString&) override { return 0; }
  int ResetProfile(const CFxString&) override { return 0; }
  int SetCurrentProfileByName(const CFxString&) override { return 0; }
  CFxProfile* GetCurrentProfile() const override { return current; }
  CFxProfile* GetFixedProfile() const override { return nullptr; }
  CFxProfile* FindProfile(const CFxString&) const override { return nullptr; }
  int CopyProfile(const CFxString&, const CFxString&, const CFxString&) override { return 0; }
  int RenameProfile(const CFxString&, const CFxString&, const CFxString&) override { return 0; }
  int SaveProfile(const CFxString&) override { return 0; }
  void AddReactor(CFxProfileManagerReactor*) override {}
  void RemoveReactor(CFxProfileManagerReactor*) override {}
  int SetCurrentProfile(CFxProfile* profile) override
  {
    current = profile;
    return 0;
  }
  void Init() override {}
  void SaveAll() override {}
  CFxProfile* current = nullptr;
};

class RecordingServices : public CFxSystemServicesFake
{
public:
  OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData*) override;
  CFxDocumentManager* GetDocumentManager() override { return documents; }
  QStringList sent;
  CFxDocumentManager* documents = nullptr;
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
  TestProfiles m_profiles;
  RecordingServices m_services;
};
