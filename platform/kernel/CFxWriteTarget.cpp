#include "CFxWriteTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxWriteTarget", text);
}
} // namespace

bool CFxWriteTarget::Resolve(const QString& name, QString& path, QString& reason)
{
  path = name;
  reason.clear();
  const QString shown = QDir::toNativeSeparators(name);
  struct stat named {};
  // A new name (or one in a folder that is not there, which the write will report).
  if (::lstat(QFile::encodeName(name).constData(), &named) != 0)
    return true;
  QString target = name;
  if (S_ISLNK(named.st_mode)) {
    target = QFileInfo(name).canonicalFilePath();
    if (target.isEmpty()) {
      reason = tr("%1 is a link to nothing.").arg(shown);
      return false;
    }
  }
  struct stat found {};
  if (::stat(QFile::encodeName(target).constData(), &found) != 0 || !S_ISREG(found.st_mode)) {
    if (S_ISDIR(found.st_mode))
      reason = tr("%1 is a folder.").arg(shown);
    else if (S_ISFIFO(found.st_mode))
      reason = tr("%1 is a FIFO, not a file.").arg(shown);
    else if (S_ISCHR(found.st_mode) || S_ISBLK(found.st_mode))
      reason = tr("%1 is a device, not a file.").arg(shown);
    else
      reason = tr("%1 is not a regular file.").arg(shown);
    return false;
  }
  // A file no one may write keeps that way, even for a user the system lets write it anyway.
  if ((found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
    reason = tr("%1 is read-only.").arg(shown);
    return false;
  }
  path = target;
  return true;
}
