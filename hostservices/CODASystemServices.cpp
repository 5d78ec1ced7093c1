/*
 * Answers the engine's requests for files, file data, message texts, the code page and modules by
 * passing them to the program's own classes. Files go through CFxFileBuf, CFxFile and QFileInfo,
 * texts through CODAMessageTable. For modules, CODAModuleLoader settles the file name and keeps
 * the cache, then calls back into the base class for the load or unload itself. The code page and
 * the warnings depend on the central service object, and both handle its absence.
 */
#include "CODASystemServices.h"

#include "CFxFile.h"
#include "CFxFileBuf.h"
#include "CFxSystemServices.h"
#include "CODAMessageTable.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxModule.h"
#include "OdRxObjectImpl.h"

#include <QDateTime>
#include <QFileInfo>

namespace
{
// Turns the engine's assertion handler off for the life of the object, and back on after,
// also when the engine's load throws.
class AssertHandlerOff
{
public:
  // The setter hands back the handler it replaces. If one load sets off another, the inner object
  // puts back null and the outer one the real handler.
  AssertHandlerOff() : m_saved(odSetAssertFunc(nullptr)) {}
  ~AssertHandlerOff() { odSetAssertFunc(m_saved); }

private:
  OdAssertFuncPtr m_saved;
};

OdInt64 secondsOf(const QDateTime& time)
{
  return time.toSecsSinceEpoch();
}
} // namespace

CODASystemServices::CODASystemServices() = default;

// The module cache goes without unloading anything: the engine owns the modules.
CODASystemServices::~CODASystemServices() = default;

OdStreamBufPtr CODASystemServices::createFile(const OdString& fileName,
                                              Oda::FileAccessMode accessMode,
                                              Oda::FileShareMode shareMode,
                                              Oda::FileCreationDisposition creationDisposition)
{
  // The buffer goes with its pointer on every way out.
  CFxFileBufPtr buffer = CFxFileBuf::createObject();
  if (fileName.isEmpty())
    throw OdError(eNoFileName);
  if (!buffer->Open(CFxString(fileName), accessMode, creationDisposition, shareMode))
    throw OdError(eCantOpenFile);
  // The returned pointer holds its own reference, so the buffer stays open when the local pointer
  // goes.
  return OdStreamBufPtr(buffer.get());
}

bool CODASystemServices::accessFile(const OdString& fileName, int accessMode)
{
  QIODeviceBase::OpenMode mode;
  // The read bit, 0x80000000, is the sign bit of an int, hence the test on the unsigned value.
  if (unsigned(accessMode) & Oda::kFileRead)
    mode |= QIODeviceBase::ReadOnly;
  // Writing is asked as appending, which keeps the contents of an existing file.
  if (unsigned(accessMode) & Oda::kFileWrite)
    mode |= QIODeviceBase::WriteOnly | QIODeviceBase::Append;
  return CFxFile::access(CFxString(fileName), mode);
}

OdInt64 CODASystemServices::getFileCTime(const OdString& fileName)
{
  const QFileInfo info(fileName.qstr());
  if (!info.exists())
    return -1;
  const QDateTime birth = info.birthTime();
  return secondsOf(birth.isValid() ? birth : info.lastModified());
}

OdInt64 CODASystemServices::getFileMTime(const OdString& fileName)
{
  const QFileInfo info(fileName.qstr());
  return info.exists() ? secondsOf(info.lastModified()) : -1;
}

OdInt64 CODASystemServices::getFileSize(const OdString& fileName)
{
  const QFileInfo info(fileName.qstr());
  return info.exists() ? info.size() : -1;
}

OdString CODASystemServices::formatMessage(unsigned int formatId, va_list* argList)
{
  return OdString(CODAMessageTable::formatMessage(formatId, argList));
}

OdCodePageId CODASystemServices::systemCodePage() const
{
  if (CFxSystemServices* services = GetFxSystemServices())
    return static_cast<OdCodePageId>(services->GetSystemCodePage());
  return CP_ANSI_1252;
}

OdRxModule* CODASystemServices::loadModule(const OdString& moduleFileName, bool silent)
{
  // Runs only when the cache has no entry, and gets the versioned absolute name, not the caller's.
  return m_modules.load(moduleFileName, silent, [this](const OdString& name, bool quiet) {
    AssertHandlerOff noAsserts;
    return OdRxSystemServices::loadModule(name, quiet);
  });
}

void CODASystemServices::unloadModule(OdRxModule* module)
{
  // The name is read first, while the module still exists, because the loader needs it to find the
  // cache entry.
  const OdString name = module ? module->moduleName() : OdString();
  m_modules.unload(module, name, [this](OdRxModule* m) { OdRxSystemServices::unloadModule(m); });
}

OdString CODASystemServices::findModule(const OdString& moduleFileName)
{
  return OdRxSystemServices::findModule(moduleFileName);
}

void CODASystemServices::warning(const OdString& message)
{
  QString text = message.qstr() + u'\n';
  // Both replacements are case-sensitive and work inside words: "AcDbLine" is printed as "Line".
  text.remove(QStringLiteral("AcDb"));
  text.replace(QStringLiteral("AUDIT"), QStringLiteral("CHECK"));
  if (CFxSystemServices* services = GetFxSystemServices())
    services->PrintLine(CFxString(text), nullptr);
}
