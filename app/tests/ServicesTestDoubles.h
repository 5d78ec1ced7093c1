#pragma once
// Small stand-ins of the main window, command window, documents and profile around the
// service object's output, search and dialog-folder classes. The profile's file locations and
// option groups are the settings' real objects; the engine, the program's drawing class and
// the host services are started for the tests that need them (EngineScope).
#include "EngineDatabaseScope.h"
#include "CFxCommandWindow.h"
#include "CFxDatabaseHistory.h"
#include "CFxDatabaseImpl.h"
#include "CFxFileData.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputPointManager.h"
#include "CFxMainFrame.h"
#include "CFxParameterParser.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFilesImpl.h"
#include "CFxSystemServicesFake.h"
#include "CFxUndoControllerImpl.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// The engine with the program's drawing class, for the lifetime of a test.
class EngineScope : public EngineDatabaseScope
{
public:
  // A new drawing whose file is the path (none when empty).
  static CFxDatabaseImplPtr NewDrawing(const QString& path = QString())
  {
    CFxDatabaseImplPtr db = newDatabase();
    if (!path.isEmpty())
      db->GetFileData()->SetPath(CFxString(path));
    return db;
  }
};

class TestParser : public CFxParameterParser
{
public:
  bool suppress = false;
  bool IsCommandOutputSuppressed() const override { return suppress; }
};

class TestInputPointManager : public CFxInputPointManager
{
public:
  TestParser parser;
  bool hasParser = true;
  CFxParameterParser* GetParameterParser() override { return hasParser ? &parser : nullptr; }
};

class TestDocument : public CFxDocument
{
public:
  TestInputPointManager input;
  CFxDatabase* database = nullptr;
  QWidget window;
  QWidget view;
  CFxDatabase* GetFxDatabase() override { return database; }
  CFxInputPointManager* GetInputPointManager() override { return &input; }
  QWidget* GetDocumentWindow() override { return &window; }
  QWidget* GetViewWidget() override { return &view; }
};

class TestDocumentManager : public CFxDocumentManager
{
public:
  CFxDocument* active = nullptr;
  std::vector<CFxDocument*> listed;
  CFxDocument* GetActiveDocument() override { return active; }
  unsigned short GetDocumentCount() const override { return static_cast<unsigned short>(listed.size()); }
  CFxDocument* GetDocument(unsigned short index) override { return index < listed.size() ? listed[index] : nullptr; }
};

// Keeps what was written, with the document it was written for.
class TestCommandWindow : public CFxCommandWindow
{
public:
  CFxDocument* current = nullptr;
  std::vector<std::pair<QString, CFxDocument*>> output;
  CFxDocument* GetCurrentDocument() override { return current; }
  void OutputText(const CFxString& text, CFxDocument* document) override
  {
    output.emplace_back(text.toQString(), document);
  }
};

class TestMainFrame : public CFxMainFrame
{
public:
  QWidget window;
  TestCommandWindow commandWindow;
  bool hasCommandWindow = true;
  QWidget* GetMainWindow() override { return &window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  CFxCommandWindow* GetCommandWindow() override { return hasCommandWindow ? &commandWindow : nullptr; }
};

// A profile whose file locations and option groups are the settings' own objects.
class TestProfile : public CFxProfile
{
public:
  CFxSystemFilesImpl files;
  CFxPreferencesImpl preferences;
  CFxString GetName() const override { return CFxString("Test"); }
  CFxString GetDescription() const override { return CFxString(); }
  CFxSettings* GetSettings() override { return nullptr; }
  CFxProfileStorage* GetStorage(bool) override { return nullptr; }
  CFxSystemFiles* GetSystemFiles() override { return &files; }
  CFxRecentFiles* GetRecentFiles() override { return nullptr; }
  CFxString GetAliasCommand(const CFxString& text) const override { return text; }
  void LoadAliases() override {}
  CFxPreferences* GetPreferences() override { return &preferences; }
};

class TestProfileManager : public CFxProfileManager
{
public:
  TestProfile profile;
  int GetProfileNames(std::vector<CFxString>&) const override { return 0; }
  int ExportProfile(const CFxString&, const CFxString&) override { return eOk; }
  int ImportProfile(const CFxString&, const CFxString&, const CFxString&, bool) override { return eOk; }
  int DeleteProfile(const CFxString&) override { return eOk; }
  int ResetProfile(const CFxString&) override { return eOk; }
  int SetCurrentProfileByName(const CFxString&) override { return eOk; }
  CFxProfile* GetCurrentProfile() const override { return const_cast<TestProfile*>(&profile); }
  CFxProfile* GetFixedProfile() const override { return nullptr; }
  CFxProfile* FindProfile(const CFxString&) const override { return nullptr; }
  int CopyProfile(const CFxString&, const CFxString&, const CFxString&) override { return eOk; }
  int RenameProfile(const CFxString&, const CFxString&, const CFxString&) override { return eOk; }
  int SaveProfile(const CFxString&) override { return eOk; }
  void AddReactor(CFxProfileManagerReactor*) override {}
  void RemoveReactor(CFxProfileManagerReactor*) override {}
  int SetCurrentProfile(CFxProfile*) override { return eOk; }
  void Init() override {}
  void SaveAll() override {}
};

// The shared fake service object with a document manager and a record of Exit.
class TestServices : public CFxSystemServicesFake
{
public:
  TestDocumentManager documents;
  bool hasDocumentManager = true;
  std::vector<int> exits;
  CFxDocumentManager* GetDocumentManager() override { return hasDocumentManager ? &documents : nullptr; }
  void Exit(int code) override { exits.push_back(code); }
};
