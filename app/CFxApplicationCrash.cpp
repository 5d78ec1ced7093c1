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
#include "CFxDocumentManagerImpl.h"
#include "CFxDriverBlacklist.h"
#include "CFxGLContext.h"
#include "OdDbDictionary.h"
#include "OdDbRasterImageDef.h"
#include "OdError.h"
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
#include "CFxLanguage.h"
#include "SaveHistory.h"
#include "UserDataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

CFxSystemFiles* currentFiles(CFxSystemServices& services)
{
  CFxProfileManager* profiles = services.GetProfileManager();
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetSystemFiles() : nullptr;
}

// After the out-of-memory end, what can be given back goes before the files are written: the
// texture cache, each drawing's undo and images, and the pools' free space. A drawing that
// cannot give its memory back does not keep the others from giving theirs.
void releaseMemory(CFxHostAppServicesImpl* host, CFxDocumentManager* documents)
{
  const bool preview = host ? host->getRASTERPREVIEW() : false;
  if (host)
    host->setRASTERPREVIEW(false);
  try {
    CFxGLContext::DeleteTextureCache();
  } catch (...) {
  }
  auto* manager = dynamic_cast<CFxDocumentManagerImpl*>(documents);
  for (unsigned short i = 0; manager && i < manager->GetDocumentCount(); ++i) {
    try {
      CFxDocument* document = manager->GetDocumentAt(i);
      if (CFxDatabase* database = document ? document->GetFxDatabase() : nullptr)
        ReleaseDrawingMemory(database);
    } catch (...) {
    }
  }
  if (host)
    host->setRASTERPREVIEW(preview);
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
  facts.savedByVersion = CFxUtils::getDWGVersion(database->lastSavedAsVersion(), false).toQString();
  facts.active = active;
  return facts;
}

} // namespace

int ReleaseDrawingMemory(CFxDatabase* database)
{
  if (!database)
    return 0;
  // The drawings of this build keep no graphics cache (the one graphics model, GetGsModel, only
  // passes redraws on): their views draw from the drawing itself.
  database->clearUndo();
  int images = 0;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(OdDbRasterImageDef::imageDictionary(database).openObject());
  for (OdDbDictionaryIteratorPtr it = dictionary.isNull() ? OdDbDictionaryIteratorPtr() : dictionary->newIterator();
       !it.isNull() && !it->done(); it->next()) {
    // The definitions of this build keep no loaded image: there is nothing more to drop.
    if (!OdDbRasterImageDef::cast(it->getObject(OdDb::kForRead)).isNull())
      ++images;
  }
  return images;
}

int CrashCallback(int)
{
  CFxSystemServicesImpl* services = dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices());
  if (!services)
    return 1;
  CFxHostAppServicesImpl* host = dynamic_cast<CFxHostAppServicesImpl*>(services->GetHostAppServices());
  const bool outOfMemory = IsOutOfMemoryState();
  if (outOfMemory)
    releaseMemory(host, services->GetDocumentManager());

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
  // The render library's graphics-information file travels with the report once it is whole.
  if (!CFxDriverBlacklist::WaitForGLInfoFileReady(10000, false))
    CFxDriverBlacklist::WaitForGLInfoFileReady(0, true);
  return 1;
}

CFxCrashManager* InstallCrashReporter(const CFxResources& resources, CFxSystemServicesImpl& services)
{
  const CFxString email = resources.getCrashReportEmail();
  const CFxString title = resources.getCrashReportTitle();
  const CFxString program = resources.getProgramName();
  const CFxString version = services.GetVersionString();
  const CFxString scriptUrl = resources.getCrashScriptUrl();
  // The network access manager's proxy configuration file (the manager itself is made at its
  // first use, with that file).
  const CFxString proxyPath(ProxyConfigFilePath());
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
