#include "CFxApplicationCrash.h"

#include "CFxCommandContext.h"
#include "CFxCommandHistoryProvider.h"
#include "CFxCrashManager.h"
#include "CFxCrashReportFiles.h"
#include "CFxDatabase.h"
#include "CFxAlloc.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxOutOfMemory.h"
#include "CFxPrivateFolder.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxResources.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServicesImpl.h"
#include "CFxUtils.h"
#include "LoadTranslations.h"
#include "SaveHistory.h"

#include <QCoreApplication>
#include <QDir>

namespace {

CFxSystemFiles* currentFiles(CFxSystemServices& services)
{
  CFxProfileManager* profiles = services.GetProfileManager();
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetSystemFiles() : nullptr;
}

// After the out-of-memory end, what can be given back goes before the files are written. The
// drawings of this build keep no graphics caches or loaded raster images; the pools' free space
// is what there is to give back.
void releaseMemory()
{
  try {
    fxShrinkAllPools();
  } catch (...) {
  }
}

CFxCrashReportFiles::DrawingFacts factsOf(CFxDocument* document, CFxDatabase* database, bool active)
{
  CFxCrashReportFiles::DrawingFacts facts;
  // The history is written only when the drawing can format what was typed.
  if (database->GetUnitsFormatter())
    if (CFxCommandHistoryProvider* histories = GetFxCommandHistoryProvider())
      facts.history = histories->GetCommandInputHistory(document).toQString();
  CFxFileData* data = database->GetFileData();
  facts.path = data ? data->GetPath().toQString() : QString();
  facts.version = CFxUtils::getDWGVersion(database->originalFileVersion(), false).toQString();
  facts.savedByVersion = data ? CFxUtils::getDWGVersion(OdDb::DwgVersion(data->GetDwgVersion()), false).toQString()
                              : facts.version;
  facts.active = active;
  return facts;
}

} // namespace

int CrashCallback(int)
{
  CFxSystemServicesImpl* services = dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices());
  if (!services)
    return 1;
  CFxHostAppServicesImpl* host = dynamic_cast<CFxHostAppServicesImpl*>(services->GetHostAppServices());
  const bool outOfMemory = IsOutOfMemoryState();
  if (outOfMemory)
    releaseMemory();

  CFxCrashManager* manager = GetCrashManager();
  CFxSystemFiles* files = currentFiles(*services);
  const QString logFolder = CFxCrashReportFiles::Folder(files ? files->GetLogFilePath().toQString() : QString());
  const QString tempFolder = CFxCrashReportFiles::Folder(files ? files->GetTempPath().toQString() : QString());
  CFxDocumentManager* documents = services->GetDocumentManager();
  CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;

  SaveHistory(active, CFxString(QDir::toNativeSeparators(logFolder + QStringLiteral("history.txt"))));

  if (documents) {
    for (CFxDocumentIteratorPtr it = documents->NewIterator(); !it.isNull() && !it->Done(); it->Next()) {
      CFxDocument* document = it->GetDocument();
      CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
      if (!database)
        continue;
      const QString path = CFxCrashReportFiles::WriteDrawingHistory(tempFolder, factsOf(document, database, document == active));
      if (!path.isEmpty() && manager) {
        const QString base = QFileInfo(database->GetFileData() ? database->GetFileData()->GetPath().toQString() : QString())
                                 .fileName().section(QLatin1Char('.'), 0, 0);
        manager->AddFile(CFxString(path),
                         CFxString(QCoreApplication::translate("CFxApplication", "%1's command history").arg(base)));
      }
    }
  }

  CFxCrashReportFiles::Variables variables;
  if (host) {
    variables.language = host->getLANGUAGE();
    variables.debugMode = host->getDEBUGMODE();
    variables.displayOptions = host->getDISPLAYOPTIONS();
    variables.devOptions = host->getDEVOPTIONS();
  }
  const QString variablesPath = CFxCrashReportFiles::WriteVariables(logFolder, variables);
  if (!variablesPath.isEmpty() && manager)
    manager->AddFile(CFxString(variablesPath),
                     CFxString(QCoreApplication::translate("CFxApplication", "Application's variables")));

  // The test report goes only into a folder the user made for it and no one else can write.
  if (CFxPrivateFolder::IsPrivate(CFxCrashReportFiles::TestFolder())) {
    CFxCommandContext* commands = CFxCommandContext::Of(active);
    CFxCrashReportFiles::WriteTestReport(CFxCrashReportFiles::TestFolder(), active && active->GetCommandContext(),
                                         commands ? commands->GetCurrentCommandName().toQString() : QString());
  }

  if (!outOfMemory)
    services->SaveDocumentsOnCrash();
  return 1;
}

CFxCrashManager* InstallCrashReporter(const CFxResources& resources, CFxSystemServicesImpl& services)
{
  const CFxString email = resources.getCrashReportEmail();
  const CFxString title = resources.getCrashReportTitle();
  const CFxString program = resources.getProgramName();
  const CFxString version = services.GetVersionString();
  const CFxString scriptUrl = resources.getCrashScriptUrl();
  // The proxy configuration file comes with the network access manager.
  const CFxString proxyPath;
  CFxCrashManager* manager = GetCrashManager();
  if (!manager)
    return nullptr;
  const CFxString languages(QDir::toNativeSeparators(CFxUtils::applicationDirPath().toQString() + QDir::separator()
                                                     + QStringLiteral("messages") + GetLanguageFolderName(0)));
  // The temporary-files folder of the current profile, else the user's own temporary folder:
  // reports are never written where another user could have put a link.
  CFxSystemFiles* files = currentFiles(services);
  QString tempFolder = files ? files->GetTempPath().toQString() : QString();
  if (!CFxPrivateFolder::IsPrivate(QDir::cleanPath(tempFolder)))
    tempFolder = CFxPrivateFolder::UserTempFolder();
  const CFxString temp(CFxCrashReportFiles::Folder(tempFolder));
  static const int options[5] = { 1, 2, 3, 0, 0 };
  if (!manager->Install(program, version, &CrashCallback, email, title, scriptUrl, options, nullptr, CFxString(),
                        languages, temp, proxyPath))
    return nullptr;
  return manager;
}
