/*
 * A worker thread fills m_files with parsed files, and the static Take hands them to a reader on
 * another thread. The constructor publishes the object through g_prefetch before it starts the
 * worker, so a reader can find it from then on. Take joins the worker before looking, so a reader
 * sees a finished map. g_prefetchMutex guards the pointer and m_mutex the map; Take locks them in
 * that order.
 */
#include "CFxSettingsPrefetch.h"

#include "CFxBoundedFile.h"
#include "UserDataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
CFxSettingsPrefetch* g_prefetch = nullptr;
std::mutex g_prefetchMutex;
} // namespace

CFxSettingsPrefetch::CFxSettingsPrefetch(const QString& appDir)
{
  {
    std::lock_guard<std::mutex> lock(g_prefetchMutex);
    g_prefetch = this;
  }
  m_worker = std::thread([this, appDir] { Run(appDir); });
}

CFxSettingsPrefetch::~CFxSettingsPrefetch()
{
  // The worker writes to members of this object, so it must end before they go; destroying a
  // std::thread that is still joinable would also terminate the program.
  if (m_worker.joinable())
    m_worker.join();
  std::lock_guard<std::mutex> lock(g_prefetchMutex);
  // A later object may have taken over the pointer, and its registration must survive this one's
  // end.
  if (g_prefetch == this)
    g_prefetch = nullptr;
}

void CFxSettingsPrefetch::Read(const QString& path, qint64& budget)
{
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > budget)
    return;
  Parsed parsed;
  if (!CFxBoundedFile::Read(path, budget, parsed.bytes, nullptr) || parsed.bytes.isEmpty())
    return;
  // Charged before parsing, so a file that does not parse still uses up budget.
  budget -= parsed.bytes.size();
  // A file that does not parse is left to its reader, which says what is wrong in the user's
  // language.
  if (!ParseXmlSettingsBytes(parsed.bytes, parsed.map, nullptr))
    return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_files.insert(QDir::cleanPath(path), std::move(parsed));
}

void CFxSettingsPrefetch::Run(const QString& appDir)
{
  qint64 budget = kMaxBytes;
  const QString versionFile = QDir::cleanPath(appDir + QStringLiteral("/../Default Files/version.xml"));
  Read(versionFile, budget);
  QString version;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_files.constFind(versionFile);
    // Without a version file the version stays empty and the run ends below.
    if (it != m_files.constEnd())
      version = it->map.value(QStringLiteral("Product/version")).toString();
  }
  // A version that is not one plain folder name names no folder of the user's.
  if (version.isEmpty() || version.contains(QLatin1Char('/')) || version.startsWith(QLatin1Char('.')))
    return;
  const QString root = GetUserDataFolder(0, false, false, false);
  if (root.isEmpty())
    return;
  const QString profiles = QDir::cleanPath(root + QLatin1Char('/') + version + QStringLiteral("/Profiles"));
  Read(profiles + QStringLiteral("/profile_fixed.xml"), budget);
  const QStringList folders = QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
  for (int i = 0; i < folders.size() && i < kMaxProfiles && budget > 0; ++i) {
    Read(profiles + QLatin1Char('/') + folders[i] + QStringLiteral("/profile.xml"), budget);
    Read(profiles + QLatin1Char('/') + folders[i] + QStringLiteral("/profile_copy.xml"), budget);
  }
}

bool CFxSettingsPrefetch::TakeFile(const QString& path, const QByteArray& bytes, XmlSettingsMap& map)
{
  if (m_worker.joinable())
    m_worker.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto it = m_files.find(QDir::cleanPath(path));
  if (it == m_files.end())
    return false;
  Parsed parsed = std::move(*it);
  // The entry goes before the bytes are compared, so a file that changed on disk is dropped as
  // well and its parsed copy is freed.
  m_files.erase(it);
  if (parsed.bytes != bytes)
    return false;
  map = std::move(parsed.map);
  return true;
}

bool CFxSettingsPrefetch::Take(const QString& path, const QByteArray& bytes, XmlSettingsMap& map)
{
  std::lock_guard<std::mutex> lock(g_prefetchMutex);
  return g_prefetch && g_prefetch->TakeFile(path, bytes, map);
}
