#include "CFxFile.h"

#include <QFileInfo>

bool CFxFile::access(const CFxString& name, QIODeviceBase::OpenMode mode)
{
  if (name.isEmpty())
    return false;
  const QFileInfo info(name.toQString());
  if (info.isDir())
    return false;
  const bool exists = info.exists();
  const bool read = mode.testFlag(QIODeviceBase::ReadOnly);
  // NewOnly opens for writing, as Qt does.
  const bool write = mode.testFlag(QIODeviceBase::WriteOnly) || mode.testFlag(QIODeviceBase::NewOnly);
  if (!read && !write)
    return exists;
  if (mode.testFlag(QIODeviceBase::NewOnly) && exists)
    return false;
  if (exists)
    return (!read || info.isReadable()) && (!write || info.isWritable());
  // A missing file: only an open that writes without ExistingOnly creates it.
  if (!write || mode.testFlag(QIODeviceBase::ExistingOnly))
    return false;
  const QFileInfo folder(info.absolutePath());
  return folder.isDir() && folder.isWritable();
}
