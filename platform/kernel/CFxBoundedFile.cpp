/*
 * Opens a file through a descriptor, reads it in pieces up to a cap, and checks the nesting of
 * XML. Read chains Open and ReadAll; CheckXml is a separate step for the caller to run on the
 * bytes afterwards. Failures return false and fill the error text only where the caller passed
 * one.
 */
#include "CFxBoundedFile.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxBoundedFile", text); }
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QString KindOf(mode_t mode)
{
  if (S_ISDIR(mode))
    return Tr("a folder");
  if (S_ISFIFO(mode))
    return Tr("a pipe");
  if (S_ISSOCK(mode))
    return Tr("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return Tr("a device");
  return Tr("not a regular file");
}
} // namespace

bool CFxBoundedFile::Open(QFile& file, const QString& path, QString* error)
{
  if (path.isEmpty()) {
    if (error)
      *error = Tr("No file name was given.");
    return false;
  }
  // Opened without blocking (a FIFO would wait for a writer), then checked on the descriptor
  // itself, so the file checked is the file read.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error)
      *error = Tr("Cannot open %1: %2").arg(Native(path), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const QString kind = KindOf(st.st_mode);
    ::close(fd);
    if (error)
      *error = Tr("%1 is not read: it is %2.").arg(Native(path), kind);
    return false;
  }
  // Only the open had to be non-blocking; the flag is cleared so that later reads behave as
  // ordinary ones.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // AutoCloseHandle makes the QFile close the descriptor once it has taken it; until then each
  // failure path closes it here.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    if (error)
      *error = Tr("Cannot open %1: %2").arg(Native(path), file.errorString());
    return false;
  }
  return true;
}

bool CFxBoundedFile::ReadAll(QIODevice& device, const QString& path, qint64 cap, QByteArray& bytes, QString* error)
{
  bytes.clear();
  const qint64 chunk = 64 * 1024;
  for (;;) {
    // One byte beyond the cap is let in, to tell a file of exactly cap bytes from a longer one:
    // with cap 100 and 100 bytes held, room is 1, and one more byte makes 101 and refuses the
    // file. Room never falls to 0, so a read of 0 bytes does not come from asking for none.
    const qint64 room = cap + 1 - bytes.size();
    const qint64 want = qMin(chunk, room);
    const qsizetype at = bytes.size();
    bytes.resize(at + want);
    const qint64 n = device.read(bytes.data() + at, want);
    if (n < 0) {
      bytes.clear();
      if (error)
        *error = Tr("Cannot read %1: %2").arg(Native(path), device.errorString());
      return false;
    }
    bytes.resize(at + n);
    if (bytes.size() > cap) {
      bytes.clear();
      bytes.squeeze();
      if (error)
        *error = Tr("%1 is not read: it is longer than %2 bytes.").arg(Native(path)).arg(cap);
      return false;
    }
    // A short read just goes round again; only a read of nothing ends the loop.
    if (n == 0)
      break;
  }
  bytes.squeeze();
  return true;
}

bool CFxBoundedFile::Read(const QString& path, qint64 cap, QByteArray& bytes, QString* error)
{
  bytes.clear();
  QFile file;
  if (!Open(file, path, error))
    return false;
  return ReadAll(file, path, cap, bytes, error);
}

QString CFxBoundedFile::XmlError(const QString& message, qint64 line, qint64 column, const QString& path)
{
  return Tr("Xml error: %1, line = %2, column = %3 \nwhile loading %4").arg(message).arg(line).arg(column).arg(Native(path));
}

bool CFxBoundedFile::CheckXml(const QByteArray& bytes, const QString& path, int maxDepth, QString* error)
{
  QXmlStreamReader scan;
  CFxXmlPieces pieces(scan, bytes);
  int depth = 0;
  while (!scan.atEnd()) {
    const QXmlStreamReader::TokenType t = scan.readNext();
    // Running out of bytes shows up as an error token. After a refill the scan goes on; with no
    // bytes left the error stays and is reported below as a fault of the document.
    if (pieces.Refilled(t))
      continue;
    // The root counts as level 1, so a maxDepth of 128 passes 128 open elements and stops at the
    // 129th.
    if (t == QXmlStreamReader::StartElement && ++depth > maxDepth) {
      if (error)
        *error = XmlError(Tr("elements nested deeper than %1 levels").arg(maxDepth), scan.lineNumber(),
                          scan.columnNumber(), path);
      return false;
    }
    if (t == QXmlStreamReader::EndElement)
      --depth;
  }
  if (scan.hasError()) {
    if (error)
      *error = XmlError(scan.errorString(), scan.lineNumber(), scan.columnNumber(), path);
    return false;
  }
  return true;
}
