/*
 * Finds support files for the program and remembers the results. FindSupportFile is the main path:
 * it asks the remembered results, then the engine's search, then the folders of the current
 * profile, with a web address downloaded first for some kinds. Results go into the shared cache,
 * or into a record kept in the drawing for images and external references requested with a
 * database. Missing names are also noted in the cache so that a message is not repeated.
 * Downloaded copies and the held temporary file belong to the object and go with it.
 */
#include "CFxSupportFileSearch.h"

#include "CFxTTFDatabase.h"

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFindFileDatabaseData.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSupportFileRules.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "OdDbHostAppServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryFile>

namespace {

// These numbers are cast directly to the engine's FindFileHint, so they cannot be renumbered
// freely.
enum Kind { kDefault = 0, kFont = 1, kShape = 2, kTrueType = 3, kImage = 4, kXref = 5, kPattern = 6,
            kModule = 7, kFontMap = 8 };

QString nativeAbsolute(const QString& path)
{
  return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString withSeparator(const QString& folder)
{
  // An empty folder stays empty; adding a separator would turn it into the root folder.
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
    return folder;
  return folder + QDir::separator();
}

CFxSystemFiles* currentFiles(CFxSystemServices& services)
{
  CFxProfileManager* profiles = services.GetProfileManager();
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetSystemFiles() : nullptr;
}

CFxFindFileDatabaseData* findFileData(CFxDatabase* db)
{
  // Each step may yield null, and so may the cast when the top entry has another type. Callers
  // treat null as a drawing without a record.
  CFxDatabaseHistory* history = db ? db->GetHistory() : nullptr;
  CFxHistoryStack* stack = history ? history->GetHistoryStack(CFxString("FINDFILEDATA")) : nullptr;
  return stack ? dynamic_cast<CFxFindFileDatabaseData*>(stack->Top()) : nullptr;
}

// Drive-letter folders ("C:\x") and folders from the root ("\x", and "/x" here) that cannot
// be reached are not looked for below the search folders.
bool isRootedFolder(const QString& folder)
{
  if (folder.size() > 2 && folder.at(1) == QLatin1Char(':')
      && (folder.at(2) == QLatin1Char('\\') || folder.at(2) == QLatin1Char('/')))
    return true;
  return folder.startsWith(QLatin1Char('\\')) || folder.startsWith(QLatin1Char('/'));
}

} // namespace

CFxSupportFileSearch::CFxSupportFileSearch(CFxSystemServices& services)
    : m_services(services)
{
  // Until the program has its download service, fetching a web address fails.
  m_downloader = [](const QString&, const QString&) { return -1; };
  // With no drawing being attached the cast in FindSupportFile yields null, and only the
  // requesting drawing's record is used.
  m_attaching = [] { return static_cast<OdRxObject*>(nullptr); };
  m_families = [] {
    if (const CFxTTFDatabase* table = CFxTTFDatabase::instance())
      return table->getFamilyNames();
    return QStringList();
  };
}

CFxSupportFileSearch::~CFxSupportFileSearch()
{
  // The local copies last as long as this object, so paths returned for web addresses stop being
  // valid once it is destroyed.
  for (const auto& [url, local] : m_downloads)
    QFile::remove(local);
  m_heldTempFile.reset();
}

QString CFxSupportFileSearch::MakeFindFileKey(const QString& name)
{
  // Keeps the folder part: "fonts/../a.shx" and "A.SHX" both give "A.SHX", while "x/a.shx" has a
  // key of its own.
  return QDir::toNativeSeparators(QDir::cleanPath(name)).toUpper();
}

QString CFxSupportFileSearch::MakeFindFileDataKey(const QString& name)
{
  // Drops the folder: "/img/a.png" gives "A.PNG", so files of the same name in different folders
  // share one entry. LookupDrawingData allows for this.
  return QFileInfo(QDir::cleanPath(name)).fileName().toUpper();
}

void CFxSupportFileSearch::StoreEntry(const QString& key, CacheEntry entry)
{
  // A found flag is kept only while the file is there.
  entry.found = entry.found && QFileInfo(entry.path).isFile();
  m_cache[key] = std::move(entry);
}

QString CFxSupportFileSearch::LookupDrawingData(CFxDatabase* db, const QString& name)
{
  CFxFindFileDatabaseData* data = findFileData(db);
  if (!data)
    return QString();
  const QString key = MakeFindFileDataKey(name);
  auto it = data->GetData().find(key);
  QString value = it == data->GetData().end() ? QString() : it->second;
  // An existing file named by the request wins over the remembered one and replaces it. If "A.PNG"
  // leads to "/old/a.png" and "/new/a.png" is requested and exists, the record changes to
  // "/new/a.png".
  if (!value.isEmpty() && QFileInfo(name).isFile() && name.compare(value, Qt::CaseInsensitive) != 0) {
    value = name;
    data->GetData()[key] = value;
  }
  // A remembered file that has gone counts as unknown, which makes the caller search again.
  return QFileInfo(value).isFile() ? value : QString();
}

void CFxSupportFileSearch::StoreDrawingData(CFxDatabase* db, const QString& name, const QString& path)
{
  if (CFxFindFileDatabaseData* data = findFileData(db))
    data->GetData()[MakeFindFileDataKey(name)] = path;
}

// Returns the first hit in this order: remembered result, engine search, support folders, and the
// external-reference folder for kXref. An empty result means that nothing was found; for fonts
// this happens without a message.
CFxString CFxSupportFileSearch::FindSupportFile(const CFxString& fileName, bool reportMissing,
                                                OdRxObject* database, int kind)
{
  const QString name = fileName.toQString();
  if (name.isEmpty())
    return CFxString();
  const QString key = MakeFindFileKey(name);
  // Such results depend on the drawing, so successful ones bypass the shared cache and are not
  // handed to other drawings.
  const bool drawingRequest = database && (kind == kImage || kind == kXref);
  CFxDatabase* db = drawingRequest ? dynamic_cast<CFxDatabase*>(database) : nullptr;
  CFxDatabase* attaching = drawingRequest ? dynamic_cast<CFxDatabase*>(m_attaching()) : nullptr;

  if (m_cacheEnabled) {
    if (drawingRequest) {
      QString known = LookupDrawingData(db, name);
      if (known.isEmpty() && attaching)
        known = LookupDrawingData(attaching, name);
      if (!known.isEmpty())
        return CFxString(known);
    } else {
      auto it = m_cache.find(key);
      // The disk is checked again on each hit, so a file deleted since then leads to a new search.
      if (it != m_cache.end() && it->second.found && QFileInfo(it->second.path).isFile())
        return CFxString(it->second.path);
    }
  }

  // The engine's own search, called past the program's host-services override (which would
  // come back here).
  QString enginePath;
  if (OdDbHostAppServices* host = m_services.GetHostAppServices())
    enginePath = host->OdDbHostAppServices::findFile(fileName.toOdString(), database,
                                                     OdDbBaseHostAppServices::FindFileHint(kind))
                     .qstr();
  if (!enginePath.isEmpty()) {
    const QString path = nativeAbsolute(enginePath);
    // The drawing's record is written even with the cache switched off; the switch then only stops
    // it from being read.
    if (drawingRequest) {
      StoreDrawingData(db, name, path);
      if (attaching)
        StoreDrawingData(attaching, name, path);
    } else if (m_cacheEnabled) {
      StoreEntry(key, CacheEntry{name, path, true, false});
    }
    return CFxString(path);
  }

  QString searched = name;
  const QString suffix = QFileInfo(name).suffix();
  int searchClass = 0;
  switch (kind) {
  case kDefault:
  case kImage:
    // A downloaded address becomes an absolute local path, which the folder search accepts at once
    // because the file exists. Other names come back unchanged.
    searched = DownloadRemoteFile(name);
    break;
  case kFont:
  case kShape:
    // A name with a suffix is left alone; "txt" becomes "txt.SHX" and, if that fails, is tried as
    // "txt.shx" below.
    if (suffix.isEmpty())
      searched += QStringLiteral(".SHX");
    // Class 2 adds the font folders to the search. Patterns keep class 0 and do not look there.
    searchClass = 2;
    break;
  case kTrueType:
    if (suffix.isEmpty())
      searched += QStringLiteral(".TTF");
    searchClass = 2;
    break;
  case kPattern:
    if (suffix.isEmpty())
      searched += QStringLiteral(".PAT");
    break;
  case kFontMap:
    if (suffix.isEmpty())
      searched += QStringLiteral(".FMP");
    searchClass = 2;
    break;
  default:
    break;
  }

  QString path = SearchSupportPaths(searched, searchClass);
  // File names are case-sensitive here: a suffix added in capitals is tried in small letters
  // too, as font and pattern files are usually named.
  if (path.isEmpty() && searched.size() > name.size() && searched.startsWith(name))
    path = SearchSupportPaths(name + searched.mid(name.size()).toLower(), searchClass);
  // A missing font is not an error: the engine substitutes another.
  bool found = !path.isEmpty() || kind == kFont || kind == kTrueType;
  // The last resort for external references; the name is appended to the profile's folder together
  // with any folder part it has.
  if (!found && kind == kXref) {
    if (CFxSystemFiles* files = currentFiles(m_services)) {
      const QString candidate = withSeparator(files->GetXrefPath().toQString()) + searched;
      if (QFileInfo::exists(candidate)) {
        path = QFileInfo(candidate).absoluteFilePath();
        found = true;
      }
    }
  }
  if (!path.isEmpty())
    path = nativeAbsolute(path);

  if (!found) {
    // With the cache off the name counts as new each time, so a missing file is reported at each
    // request that asks for it.
    auto it = m_cacheEnabled ? m_cache.find(key) : m_cache.end();
    if (it == m_cache.end())
      StoreEntry(key, CacheEntry{key, QString(), false, reportMissing});
    else if (it->second.reported)
      reportMissing = false;
    // Only a search that reports marks the name as reported: a silent search before must not
    // silence the message for good.
    if (reportMissing)
      m_cache[key].reported = true;
    if (reportMissing && CFxSupportFileRules::ShouldReportMissingFile(fileName)) {
      m_services.Print(CFxString(QCoreApplication::translate("CFxSystemServicesImpl", "\nFile not found - %1\n")
                                     .arg(name)));
    }
    return CFxString();
  }

  // A font that was not found arrives here with an empty path. It is stored as not found, so the
  // next request searches again.
  if (!drawingRequest && m_cacheEnabled)
    StoreEntry(key, CacheEntry{name, path, !path.isEmpty(), false});
  return CFxString(path);
}

QString CFxSupportFileSearch::DownloadRemoteFile(const QString& name)
{
  // Looked up by the address exactly as written, so a repeated request does not download again.
  auto known = m_downloads.find(name);
  if (known != m_downloads.end())
    return known->second;
  if (!CFxSupportFileRules::IsRemoteName(CFxString(name)))
    return name;
  // Each address gets a file of its own, so two addresses ending in the same file name never
  // share (or overwrite) one local copy, nor a file the user keeps in the temporary folder.
  const QString target = CFxSupportFileRules::NewDownloadTarget(CFxString(name), CFxString(GetTempFolder())).toQString();
  if (target.isEmpty())
    return name;
  // On failure the empty target file is removed and nothing is remembered, so a later request
  // tries again. The address itself is returned and searched for as an ordinary name.
  if (m_downloader(name, target) < 0) {
    QFile::remove(target);
    return name;
  }
  m_downloads[name] = target;
  return target;
}

QString CFxSupportFileSearch::DrawingFolder()
{
  // Uses the active document, which need not be the database passed to FindSupportFile.
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  return db ? db->getDWGPREFIX().qstr() : QString();
}

QString CFxSupportFileSearch::SearchSupportPaths(const QString& name, int searchClass)
{
  // Class 0 searches the common folders, 1 adds the menu folders and 2 the font folders.
  if (name.isEmpty() || searchClass < 0 || searchClass > 2)
    return QString();
  return FindInSearchFolders(name, searchClass);
}

QString CFxSupportFileSearch::FindInSearchFolders(const QString& name, int searchClass)
{
  // A name that already leads to a file wins over all folders; a relative one is taken from the
  // process's current directory.
  if (QFileInfo(name).isFile())
    return QFileInfo(name).absoluteFilePath();

  // A rooted name whose file cannot be created ends the search here: "/none/a.shx" gives an empty
  // result when "/none" does not exist.
  const QString dir = QFileInfo(name).path();
  if (!dir.isEmpty() && dir != QLatin1String(".") && isRootedFolder(dir)
      && CFxSupportFileRules::CheckFileAccess(CFxString(name)) != 0)
    return QString();

  const QString drawingFolder = DrawingFolder();
  if (!drawingFolder.isEmpty()) {
    const QFileInfo candidate(withSeparator(drawingFolder) + name);
    if (candidate.isFile())
      return candidate.absoluteFilePath();
  }

  // The order of this list is the search order and the first match wins. Without a current profile
  // only the working folder remains.
  QStringList entries;
  CFxSystemFiles* files = currentFiles(m_services);
  const auto addList = [&entries](const std::vector<CFxString>& list) {
    for (const CFxString& entry : list)
      entries << entry.toQString();
  };
  if (files) {
    entries << files->GetTemplateDwgPath().toQString() << files->GetPlotStyleTablesPath().toQString();
    addList(files->GetSupportPaths());
    entries << files->GetLinetypesPath().toQString() << files->GetMultilineStylePath().toQString()
            << CFxUtils::applicationDirPath().toQString();
  }
  entries << CFxUtils::workingDirPath().toQString();
  if (files && searchClass == 1)
    addList(files->GetMenusPaths());
  // Appended last, so a font lying in a support folder is preferred to one of the same name in the
  // font folders.
  if (files && searchClass == 2)
    addList(files->GetFontsPaths());

  for (const QString& entry : entries) {
    // One entry may hold several folders separated by semicolons; empty pieces are skipped, since
    // they would test the bare name.
    for (const QString& folder : entry.split(QLatin1Char(';'))) {
      if (folder.isEmpty())
        continue;
      const QFileInfo candidate(withSeparator(folder) + name);
      if (!candidate.exists())
        continue;
      // In class 0 a folder of that name is a valid result; the other classes pass over it and go
      // on.
      if (searchClass != 0 && candidate.isDir())
        continue;
      return candidate.absoluteFilePath();
    }
  }
  return QString();
}

std::vector<CFxString>& CFxSupportFileSearch::GetShxFontFiles(std::vector<CFxString>& result, int listKind)
{
  result.clear();
  // Kind 1 lists the shape font files, 2 the font families and 0 both, files first; other values
  // leave the list empty.
  if (listKind == 0 || listKind == 1) {
    if (CFxSystemFiles* files = currentFiles(m_services)) {
      for (const CFxString& folder : files->GetFontsPaths()) {
        // Qt matches the filter without regard to case, so "TXT.SHX" is listed too. Sorting is per
        // folder, and a name found in two folders appears twice.
        const QStringList names = QDir(folder.toQString())
                                      .entryList({QStringLiteral("*.shx")}, QDir::Files, QDir::Name);
        for (const QString& file : names)
          result.emplace_back(file);
      }
    }
  }
  if (listKind == 0 || listKind == 2) {
    for (const QString& family : m_families())
      result.emplace_back(family);
  }
  return result;
}

void CFxSupportFileSearch::HoldTempFile(const CFxString& folder)
{
  const QString pattern = QDir::cleanPath(QDir::toNativeSeparators(folder.toQString()) + QDir::separator()
                                          + QStringLiteral("XXXXXX.tmp"));
  // Releases and so deletes the previous file first. If the new one cannot be made, none is held
  // and HeldTempFileName returns an empty text.
  m_heldTempFile.reset();
  auto file = std::make_unique<QTemporaryFile>(pattern);
  file->setAutoRemove(true);
  // Asking for the name gives the file one in the folder: Qt otherwise opens an unnamed file
  // there, which no one looking into the folder sees.
  if (file->open() && !file->fileName().isEmpty())
    m_heldTempFile = std::move(file);
}

QString CFxSupportFileSearch::HeldTempFileName() const
{
  return m_heldTempFile ? m_heldTempFile->fileName() : QString();
}

QString CFxSupportFileSearch::GetTempFolder()
{
  return QDir::tempPath();
}
