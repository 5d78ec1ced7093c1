#pragma once
// The engine, the program's database and host services, and a service object for the document
// tests; a profile whose option groups and file locations the tests set.
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFilesImpl.h"
#include "CFxSystemServicesFake.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

// Lists of texts appear as texts in test messages.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']'; }

class DocumentsTestProfile : public CFxProfile
{
public:
  CFxString GetName() const override { return CFxString(QStringLiteral("test")); }
  CFxString GetDescription() const override { return CFxString(); }
  CFxSettings* GetSettings() override { return nullptr; }
  CFxProfileStorage* GetStorage(bool) override { return nullptr; }
  CFxSystemFiles* GetSystemFiles() override { return &files; }
  CFxRecentFiles* GetRecentFiles() override { return nullptr; }
  CFxString GetAliasCommand(const CFxString& text) const override { return text; }
  void LoadAliases() override {}
  CFxPreferences* GetPreferences() override { return &preferences; }

  CFxSystemFilesImpl files;
  CFxPreferencesImpl preferences;
};

class DocumentsTestProfileManager : public CFxProfileManager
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

// The service object of the tests: it answers message boxes with a chosen button and hands
// out the test's document manager.
class DocumentsTestServices : public CFxSystemServicesFake
{
public:
  int MessageBox(const CFxString& text, const CFxString& caption, unsigned) override
  {
    boxes << text.toQString() + QLatin1Char('|') + caption.toQString();
    return answer;
  }
  void PrintMessage(int, const CFxString& text) override { printed << text.toQString(); }
  CFxDocumentManager* GetDocumentManager() override { return documents; }
  int answer = 7; // No
  CFxDocumentManager* documents = nullptr;
};

// Writes every notification as "Name number" (the document's number, "-" for none).
class RecordingReactor : public CFxDocumentManagerReactor
{
public:
  QStringList events;
  static QString of(CFxDocument* d) { return d ? QString::number(d->GetFxNumber()) : QStringLiteral("-"); }
  // The document has no number yet when its creation starts.
  void DocumentCreateStarted(CFxDocument*) override { events << "CreateStarted"; }
  void DocumentCreated(CFxDocument* d) override { events << "Created " + of(d); }
  void DocumentToBeDestroyed(CFxDocument* d) override { events << "ToBeDestroyed " + of(d); }
  void DocumentDestroyed(CFxDocument* d, const CFxString&) override { events << "Destroyed " + of(d); }
  void DatabaseAttached(CFxDocument* d) override { events << "Attached " + of(d); }
  void DatabaseDetached(CFxDocument* d) override { events << "Detached " + of(d); }
  void DocumentToBeActivated(CFxDocument* d) override { events << "ToBeActivated " + of(d); }
  void DocumentToBeDeactivated(CFxDocument* d) override { events << "ToBeDeactivated " + of(d); }
  void DocumentActivated(CFxDocument* d) override { events << "Activated " + of(d); }
  void DocumentCreateCanceled(CFxDocument* d) override { events << "CreateCanceled " + of(d); }
  void DocumentBecameCurrent(CFxDocument* d) override { events << "BecameCurrent " + of(d); }
  void DocumentPreOpen(CFxDocument* d, const CFxString&, int codePage, int flags) override
  {
    events << QStringLiteral("PreOpen %1 %2 %3").arg(of(d)).arg(codePage).arg(flags);
  }
};

// Per test: host services, profile and service object registered; a document manager with a
// recording reactor.
class DocumentsTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  CFxHostAppServicesImpl& host();
  // Opens a new default drawing in a document and answers it.
  CFxDocument* NewDrawing();

  DocumentsTestProfile m_profile;
  DocumentsTestProfileManager m_profiles;
  DocumentsTestServices m_services;
  CFxDocumentManagerImpl m_manager;
  RecordingReactor m_reactor;
};
