#pragma once
// The engine, the program's database and host services, and a service object for the document
// tests; a profile whose option groups and file locations the tests set.
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPreferencesImpl.h"
#include "CFxSystemFilesImpl.h"
#include "CFxSystemServicesFake.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

// Lists of texts appear as texts in test messages.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']'; }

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

  CFxSystemFilesImpl m_files;
  CFxPreferencesImpl m_preferences;
  VxFakeProfile m_profile;
  VxFakeProfileManager m_profiles;
  DocumentsTestServices m_services;
  CFxDocumentManagerImpl m_manager;
  RecordingReactor m_reactor;
};
