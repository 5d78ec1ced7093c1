#pragma once
// CFxSupportFileSearch: finds support files (fonts, shape files, font maps, hatch patterns,
// images, referenced drawings, scripts, menus) for the whole program. It asks the engine's
// own search first, then walks the drawing folder and the folders of the current profile's
// file locations, fetches web addresses into local files, remembers per drawing where images
// and referenced drawings were found, keeps a process-wide cache of earlier results and
// reports a missing file once per name. It also lists the fonts and holds the marker file of
// the temporary folder.
#include "CFxString.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFxSystemServices;
class CFxDatabase;
class OdRxObject;
class QTemporaryFile;

class CFxSupportFileSearch
{
public:
  // Fetches a web address into a local file; a negative answer is a failure.
  using Downloader = std::function<int(const QString& url, const QString& localFile)>;
  // The drawing being attached as an external reference, or null.
  using AttachingDatabase = std::function<OdRxObject*()>;
  // The families of the TrueType fonts known to the system.
  using FontFamilies = std::function<QStringList()>;

  struct CacheEntry
  {
    QString name;          // as requested
    QString path;          // found path, native separators
    bool found = false;
    bool reported = false; // the "File not found" message was shown for this key
  };

  explicit CFxSupportFileSearch(CFxSystemServices& services);
  // Deletes the local copies of downloaded files and the held marker file.
  ~CFxSupportFileSearch();
  CFxSupportFileSearch(const CFxSupportFileSearch&) = delete;
  CFxSupportFileSearch& operator=(const CFxSupportFileSearch&) = delete;

  // Full path of the file (native separators), or empty. kind: the engine's find-file hint.
  CFxString FindSupportFile(const CFxString& fileName, bool reportMissing, OdRxObject* database, int kind);
  // Shape fonts of the profile's font folders (list kinds 0 and 1) and TrueType families
  // (list kinds 0 and 2), appended to result.
  std::vector<CFxString>& GetShxFontFiles(std::vector<CFxString>& result, int listKind);

  void SetFindFileCacheEnabled(bool enabled) { m_cacheEnabled = enabled; }
  bool IsFindFileCacheEnabled() const { return m_cacheEnabled; }
  // Holds a new self-removing marker file "XXXXXX.tmp" in the folder, deleting the one held
  // before.
  void HoldTempFile(const CFxString& folder);
  // The marker file's path, empty when none is held.
  QString HeldTempFileName() const;

  // Cache key: the cleaned path with native separators, upper-cased.
  static QString MakeFindFileKey(const QString& name);
  // Key of a drawing's find-file data: the file-name part of the cleaned path, upper-cased.
  static QString MakeFindFileDataKey(const QString& name);

  // Searches the name itself, the drawing folder and the profile's folders. searchClass 0
  // plain, 1 menus, 2 fonts (folders of the last two are never an answer). Empty when not
  // found.
  QString SearchSupportPaths(const QString& name, int searchClass);
  // The search itself: the drawing's folder, the profile's locations and the program's folders.
  QString FindInSearchFolders(const QString& name, int searchClass);
  // Where fetched support files are kept: the system temporary folder.
  static QString GetTempFolder();
  // The local file of a web address (fetched once), or the name unchanged.
  QString DownloadRemoteFile(const QString& name);

  const std::map<QString, CacheEntry>& Cache() const { return m_cache; }
  const std::map<QString, QString>& Downloads() const { return m_downloads; }

  void SetDownloader(Downloader downloader) { m_downloader = std::move(downloader); }
  void SetAttachingDatabase(AttachingDatabase provider) { m_attaching = std::move(provider); }
  void SetFontFamilies(FontFamilies families) { m_families = std::move(families); }

private:
  void StoreEntry(const QString& key, CacheEntry entry);
  QString LookupDrawingData(CFxDatabase* db, const QString& name);
  void StoreDrawingData(CFxDatabase* db, const QString& name, const QString& path);
  QString DrawingFolder();

  CFxSystemServices& m_services;
  std::map<QString, CacheEntry> m_cache;
  std::map<QString, QString> m_downloads;   // web address as requested to local file
  bool m_cacheEnabled = true;
  std::unique_ptr<QTemporaryFile> m_heldTempFile;
  Downloader m_downloader;
  AttachingDatabase m_attaching;
  FontFamilies m_families;
};
