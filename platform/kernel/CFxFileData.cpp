#include "CFxFileData.h"

#include "OdDb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QFile>
#include <QLockFile>

#include <sys/stat.h>

#include <cerrno>

#include <atomic>

CFxFileData* CFxFileData::Create(const CFxString& path)
{
  CFxFileData* data = new CFxFileData();
  data->m_dwgVersion = OdDb::kDHL_CURRENT;
  data->SetPath(path);
  data->m_type = path.isEmpty() ? kDwg : FileTypeOf(path);
  return data;
}

CFxFileData::~CFxFileData() = default; // the lock file goes with the lock

void CFxFileData::SetPath(const CFxString& path)
{
  if (path.toQString() != m_path.toQString()) {
    m_lock.reset();
    m_newDrawing = false;
  }
  m_path = path;
}

CFxString CFxFileData::GetAutoName(const CFxString& prefix)
{
  static std::atomic<int> number{ 1 };
  QString stem = prefix.toQString();
  if (stem.isEmpty())
    stem = QStringLiteral("Drawing");
  return CFxString(QStringLiteral("%1%2.dwg").arg(stem).arg(number++));
}

void CFxFileData::CopyFrom(const CFxFileData& other)
{
  SetPath(other.m_path);
  m_type = other.m_type;
  m_dwgVersion = other.m_dwgVersion;
  m_flxVersion = other.m_flxVersion;
  m_readOnly = other.m_readOnly;
  m_newDrawing = other.m_newDrawing;
}

CFxFileData::FileType CFxFileData::FileTypeOf(const CFxString& path)
{
  const QString ext = QFileInfo(path.toQString()).suffix().toLower();
  if (ext == QLatin1String("dwg")) return kDwg;
  if (ext == QLatin1String("dxf")) return kDxf;
  if (ext == QLatin1String("dxb")) return kDxb;
  if (ext == QLatin1String("flx") || ext == QLatin1String("qcd")) return kFlx;   // both legacy-format files
  if (ext == QLatin1String("dwf")) return kDwf;
  if (ext == QLatin1String("dwt")) return kDwt;
  if (ext == QLatin1String("shp")) return kShp;
  return kUnknown;
}

CFxString CFxFileData::lockPath() const
{
  return CFxString(m_path.toQString() + QStringLiteral(".lck"));
}

bool CFxFileData::SetLocked(bool locked)
{
  if (!locked) {
    m_lock.reset();
    return true;
  }
  if (m_lock)
    return true;
  if (m_path.isEmpty())
    return false;
  auto lock = std::make_unique<QLockFile>(lockPath().toQString());
  lock->setStaleLockTime(0);   // only a lock of an ended process is stale
  if (!lock->tryLock(0))
    return false;
  m_lock = std::move(lock);
  return true;
}

bool CFxFileData::IsLocked() const
{
  return m_lock && m_lock->isLocked();
}

CFxString CFxFileData::LockHolder() const
{
  if (!IsLockedByOther())
    return CFxString();
  QLockFile probe(lockPath().toQString());
  qint64 pid = 0;
  QString host, app;
  if (!probe.getLockInfo(&pid, &host, &app))
    return CFxString(QCoreApplication::translate("CFxFileData", "another session"));
  return CFxString(QCoreApplication::translate("CFxFileData", "process %1 on host \"%2\"").arg(pid).arg(host));
}

bool CFxFileData::IsLockedByOther() const
{
  if (IsLocked() || m_path.isEmpty())
    return false;
  // Without a lock file nobody holds a lock: the probe below would make one (written and
  // synced to the disk) only to take it away again. Anything at the lock's place, a link
  // included, is looked at by the probe.
  struct stat st = {};
  if (::lstat(QFile::encodeName(lockPath().toQString()).constData(), &st) != 0 && errno == ENOENT)
    return false;
  QLockFile probe(lockPath().toQString());
  probe.setStaleLockTime(0);
  if (probe.tryLock(0)) {
    probe.unlock();
    return false;
  }
  if (probe.error() != QLockFile::LockFailedError)
    return false;   // no lock can be taken there at all: nobody holds one
  qint64 pid = 0;
  QString host, app;
  if (!probe.getLockInfo(&pid, &host, &app))
    return true;
  return !(pid == QCoreApplication::applicationPid() && host == QSysInfo::machineHostName());
}
