#include "CFxNewFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one worker that writes new files through to the disk, in the order they were made.
QThreadPool& Writer()
{
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(2000);
    return p;
  }();
  return *pool;
}

bool Taken(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// Gives the complete unnamed file its name (a temporary file's rename never replaces a file)
// and hands it to the writer.
bool Publish(QTemporaryFile& file, const QString& path)
{
  if (!file.flush() || !file.rename(path))
    return false;
  file.setAutoRemove(false);
  Writer().start([path] {
    QFile written(path);
    if (written.open(QIODevice::ReadOnly))
      ::fdatasync(written.handle());
  });
  return true;
}

QString Template(const QString& path) { return QFileInfo(path).absolutePath() + QStringLiteral("/.new.XXXXXX"); }

} // namespace

bool CFxNewFile::copy(const QString& from, const QString& to)
{
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly) || Taken(to))
    return false;
  QTemporaryFile file(Template(to));
  if (!file.open())
    return false;
  char buffer[65536];
  for (;;) {
    const qint64 n = source.read(buffer, sizeof buffer);
    if (n < 0)
      return false;
    if (n == 0)
      break;
    if (file.write(buffer, n) != n)
      return false;
  }
  return file.setPermissions(source.permissions()) && Publish(file, to);
}

bool CFxNewFile::write(const QString& path, const QByteArray& bytes)
{
  if (Taken(path))
    return false;
  QTemporaryFile file(Template(path));
  if (!file.open() || file.write(bytes) != bytes.size())
    return false;
  // As QFile makes a file: read and write for all that the process's file mask leaves.
  static const mode_t mask = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  return ::fchmod(file.handle(), 0666 & ~mask) == 0 && Publish(file, path);
}

void CFxNewFile::waitUntilWritten() { Writer().waitForDone(); }
