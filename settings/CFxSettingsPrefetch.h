#pragma once
// CFxSettingsPrefetch: the profile files of the user's folder read and parsed on a worker thread
// while the start-up makes the application object, which the program's own thread spends in
// Qt's platform plugin and the window system. Reading a settings file (CFxSettingsImpl::Load)
// then takes its values from the worker when the file still holds the very bytes the worker
// read, and reads it itself otherwise (another file, or one changed since): what is read is
// never older than the file.
//
// The files: the installation's "Default Files/version.xml" (which names the version folder),
// then in the version's "Profiles" folder "profile_fixed.xml" and each profile folder's
// "profile.xml" and "profile_copy.xml". A few folders and a few megabytes at most are read
// ahead; whatever lies beyond is read when it is asked for, as without the worker.
#include "XmlSettingsFormat.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>
#include <thread>

class CFxSettingsPrefetch
{
public:
  // Starts the worker for the program installed in appDir. The application's name must be set
  // (it names the user's folder); the application object need not exist.
  explicit CFxSettingsPrefetch(const QString& appDir);
  // Waits for the worker; what was not taken goes.
  ~CFxSettingsPrefetch();
  CFxSettingsPrefetch(const CFxSettingsPrefetch&) = delete;
  CFxSettingsPrefetch& operator=(const CFxSettingsPrefetch&) = delete;

  // The values the worker parsed from the file at path, when its bytes were bytes: true and the
  // map filled (then they are the caller's; a second take of the file finds nothing). False when
  // no prefetch runs, the file was not read ahead, failed to parse or held other bytes. Waits
  // for the worker when it is still reading.
  static bool Take(const QString& path, const QByteArray& bytes, XmlSettingsMap& map);

  // Limits of the work done ahead.
  static constexpr int kMaxProfiles = 8;
  static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

private:
  struct Parsed
  {
    QByteArray bytes;
    XmlSettingsMap map;
  };
  void Run(const QString& appDir);
  void Read(const QString& path, qint64& budget);
  bool TakeFile(const QString& path, const QByteArray& bytes, XmlSettingsMap& map);

  std::mutex m_mutex;
  QHash<QString, Parsed> m_files; // by clean path
  std::thread m_worker;
};
