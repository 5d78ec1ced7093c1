#include "CFxPrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

bool CFxPrivateFolder::IsPrivate(const QString& path)
{
  struct stat st {};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
    return false;
  return st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

QString CFxPrivateFolder::Make(const QString& path)
{
  if (path.isEmpty())
    return {};
  QString clean = QDir::cleanPath(path);
  const QByteArray native = QFile::encodeName(clean);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) {
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
      QDir().mkpath(clean.left(slash));
    // Made closed from the start: there is no moment at which another user could enter it.
    if (::mkdir(native.constData(), 0700) != 0 && ::lstat(native.constData(), &st) != 0)
      return {};
  }
  return IsPrivate(clean) ? clean : QString();
}

QString CFxPrivateFolder::UserTempFolder()
{
  const QString shared = Make(QDir::tempPath() + QStringLiteral("/vexil-") + QString::number(::getuid()));
  if (!shared.isEmpty())
    return shared;
  // Someone else holds that name: the user's cache folder serves instead.
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  return cache.isEmpty() ? QString() : Make(cache + QStringLiteral("/vexil-tmp"));
}
