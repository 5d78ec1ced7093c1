/*
 * Puts a newly written drawing in place of the old one. The drawing is first written in full to
 * the temporary path; commit then flushes it, optionally turns the old file into the backup, and
 * renames the new one over the target. Failures come back as a Result with a message for the user.
 */
#include "CFxDrawingFileReplacer.h"

#include "CFxWriteTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxDatabase", text);
}

// Flushes the file's data to the disk before it replaces anything.
bool syncFile(const QString& path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  // Without the flush, a crash soon after the rename could leave the drawing's name on data that
  // never reached the disk.
  return ::fsync(f.handle()) == 0;
}

// rename(2): replaces an existing target atomically.
bool renameOver(const QString& from, const QString& to)
{
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

// The temporary file lies in the target's own folder because rename(2) cannot move a file between
// file systems.
QString CFxDrawingFileReplacer::temporaryPath(const QString& savePath)
{
  return savePath + QStringLiteral(".tmp");
}

// Only the last extension is replaced: "plan.v2.dwg" gives "plan.v2.bak". Links in the folder's
// path are resolved; a folder that does not exist has no canonical path, so its absolute path is
// used.
QString CFxDrawingFileReplacer::backupPath(const QString& savePath)
{
  const QFileInfo info(savePath);
  QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (folder.isEmpty())
    folder = info.absolutePath();
  return QDir::toNativeSeparators(folder + QLatin1Char('/') + info.completeBaseName()
                                  + QStringLiteral(".bak"));
}

CFxDrawingFileReplacer::Result CFxDrawingFileReplacer::writtenPath(const QString& savePath, QString& path)
{
  Result r;
  QString reason;
  r.ok = CFxWriteTarget::Resolve(savePath, path, reason);
  if (!r.ok)
    r.message = tr("The drawing was not saved: %1").arg(reason);
  return r;
}

// Failures before the final rename delete the temporary file. Once that rename has failed it is
// kept, and the message names it, since it holds the new drawing.
CFxDrawingFileReplacer::Result CFxDrawingFileReplacer::commit(const QString& savePath, bool makeBackup)
{
  Result r;
  const QString tmp = temporaryPath(savePath);
  const QFileInfo tmpInfo(tmp);
  if (!tmpInfo.exists() || !tmpInfo.isFile()) {
    r.message = tr("The drawing could not be saved: the temporary file %1 is missing.").arg(tmp);
    return r;
  }
  if (!syncFile(tmp)) {
    r.message = tr("The drawing could not be saved: the temporary file %1 could not be written to disk.").arg(tmp);
    QFile::remove(tmp);
    return r;
  }

  const QString bak = QDir::fromNativeSeparators(backupPath(savePath));
  bool movedToBackup = false;
  const QFileInfo target(savePath);
  // The new file takes the permissions of the one it replaces.
  if (target.exists() && target.isFile())
    QFile::setPermissions(tmp, QFile::permissions(savePath));
  if (makeBackup && target.exists() && target.isFile()) {
    // QFile::rename does not overwrite an existing file, so an old backup has to go first.
    if (QFileInfo::exists(bak) && !QFile::remove(bak)) {
      r.message = tr("The drawing could not be saved: the old backup %1 could not be removed. %2 is unchanged.")
                    .arg(QDir::toNativeSeparators(bak), QDir::toNativeSeparators(savePath));
      QFile::remove(tmp);
      return r;
    }
    if (!QFile::rename(savePath, bak)) {
      r.message = tr("The drawing could not be saved: %1 could not be renamed to %2. It is unchanged.")
                    .arg(QDir::toNativeSeparators(savePath), QDir::toNativeSeparators(bak));
      QFile::remove(tmp);
      return r;
    }
    // From here the earlier drawing exists under the backup name only, so a failed final rename
    // must move it back.
    movedToBackup = true;
  }

  // The temporary file replaces the target in one step: the target is never deleted first.
  if (renameOver(tmp, savePath)) {
    r.ok = true;
    return r;
  }
  // The reason is read before the rename back, which could change errno.
  const QString reason = QString::fromLocal8Bit(std::strerror(errno));
  if (movedToBackup && !QFile::rename(bak, savePath)) {
    r.message = tr("The drawing could not be saved as %1 (%2). The new drawing is in %3 and the previous one in %4.")
                  .arg(QDir::toNativeSeparators(savePath), reason, QDir::toNativeSeparators(tmp),
                       QDir::toNativeSeparators(bak));
    return r;
  }
  // Reached when no backup was made or the old drawing was moved back, so the target is as it was
  // before.
  r.message = tr("The drawing could not be saved as %1 (%2); it is unchanged. The new drawing is in %3.")
                .arg(QDir::toNativeSeparators(savePath), reason, QDir::toNativeSeparators(tmp));
  return r;
}
