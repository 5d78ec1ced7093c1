#include "CFxDrawingOpener.h"

#include "CFxDWGConvHelper.h"
#include "CFxDatabase.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIOImpl.h"
#include "CFxLayoutNameCheck.h"
#include "CFxSystemServices.h"
#include "OdRxClass.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace
{
constexpr unsigned kOkWarning = 0x30;
constexpr unsigned kYesNoWarning = 0x34;
constexpr unsigned kOkError = 0x10;
constexpr unsigned kOk = 0;
constexpr int kYes = 6;

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxDatabase", text);
}

struct ExtensionRow
{
  const char* extension;
  CFxFileData::FileType type;
};
constexpr ExtensionRow kExtensions[] = {
  {".DWG", CFxFileData::kDwg}, {".DWT", CFxFileData::kDwg}, {".DXF", CFxFileData::kDxf},
  {".DWF", CFxFileData::kDwf}, {".SHP", CFxFileData::kShp}, {".FLX", CFxFileData::kFlx},
  {".QCD", CFxFileData::kFlx},
};
} // namespace

CFxDrawingOpener::CFxDrawingOpener(Services services)
  : m_services(std::move(services)), m_fileData(CFxFileData::Create(CFxString()))
{
}

CFxDrawingOpener::Services CFxDrawingOpener::ServicesFor(CFxHostAppServicesImpl* hostServices)
{
  // The format libraries stay loaded for the rest of the process once used.
  static CFxIOImpl io;
  Services services;
  services.engineRead = [hostServices](OdStreamBuf* stream, bool partialLoad, bool) {
    OdRxClass* databaseClass = hostServices->databaseClass();
    OdDbDatabasePtr database;
    if (databaseClass)
      database = OdDbDatabase::cast(databaseClass->create());
    if (database.isNull())
      database = OdDbDatabase::createObject();
    database->setAppServices(hostServices);
    database->readFile(stream, partialLoad);
    return database;
  };
  services.messageBox = [](const QString& text, const QString& caption, unsigned flags) {
    CFxSystemServices* system = GetFxSystemServices();
    return system ? system->MessageBox(CFxString(text), CFxString(caption), flags) : 0;
  };
  services.printLine = [](const QString& text) {
    if (CFxSystemServices* system = GetFxSystemServices())
      system->PrintLine(CFxString(text));
  };
  services.io = &io;
  services.programName = hostServices->program().qstr();
  services.partialLoad = (hostServices->getDEBUGMODE() & 4) != 0;
  return services;
}

bool CFxDrawingOpener::FileTypeOf(const QString& extension, CFxFileData::FileType& type)
{
  for (const ExtensionRow& row : kExtensions)
  {
    if (extension.compare(QLatin1String(row.extension), Qt::CaseInsensitive) == 0)
    {
      type = row.type;
      return true;
    }
  }
  return false;
}

OdDbDatabasePtr CFxDrawingOpener::readByType(OdStreamBuf* stream, CFxFileData::FileType type,
                                             const QString& extension, OdStreamBufPtr& converted)
{
  const QString fileName = stream->fileName().qstr();
  switch (type)
  {
  case CFxFileData::kDwg:
  case CFxFileData::kDxf:
  {
    CFxDWGConvHelper converter;
    if (!m_services.converterPath.isEmpty())
      converter.SetConverterPath(m_services.converterPath);
    if (!m_services.tempFolder.isEmpty())
      converter.SetTempFolder(m_services.tempFolder);
    OdStreamBuf* toRead = stream;
    const bool newer = type == CFxFileData::kDxf ? CFxDWGConvHelper::IsDxf2013Format(OdStreamBufPtr(stream))
                                                 : CFxDWGConvHelper::IsDwg2013Format(OdStreamBufPtr(stream));
    if (newer)
    {
      converted = converter.ConvertToReadableFile(OdStreamBufPtr(stream), OdString());
      toRead = converted.get();
    }
    return m_services.engineRead(toRead, m_services.partialLoad, false);
  }
  case CFxFileData::kDwf:
    return m_services.io ? m_services.io->ReadDwfFile(CFxString(fileName)) : OdDbDatabasePtr();
  case CFxFileData::kShp:
    return m_services.io ? m_services.io->ReadShpFile(CFxString(fileName)) : OdDbDatabasePtr();
  default:
  {
    CFxFileData::FlxVersion version = 14;
    OdDbDatabasePtr database =
      m_services.io ? m_services.io->ReadLegacyFile(CFxString(fileName), version) : OdDbDatabasePtr();
    m_fileData->SetFlxVersion(version);
    Q_UNUSED(extension);
    return database;
  }
  }
}

void CFxDrawingOpener::finish(OdDbDatabase* database, const QString& fileName)
{
  m_fileData->SetDwgVersion(int(database->originalFileVersion()));
  const bool readOnly = m_services.isWritable ? !m_services.isWritable(fileName) : !QFileInfo(fileName).isWritable();
  m_fileData->SetReadOnly(readOnly);
  if (!m_services.partialLoad)
    database->closeInput();
  // The drawing's own descriptor takes over what the read learned; a writable file is locked.
  if (auto* drawing = dynamic_cast<CFxDatabase*>(database))
  {
    if (CFxFileData* own = drawing->GetFileData())
      own->CopyFrom(*m_fileData);
    if (!readOnly)
      drawing->SetFileLocked(true);
  }
}

OdDbDatabasePtr CFxDrawingOpener::Read(OdStreamBuf* stream)
{
  if (!stream)
    return OdDbDatabasePtr();
  OdStreamBufPtr keep(stream);
  const QString fileName = stream->fileName().qstr();
  const QString suffix = QFileInfo(fileName).suffix().toUpper();
  const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  m_fileData = std::unique_ptr<CFxFileData>(CFxFileData::Create(CFxString()));
  m_fileData->SetPath(CFxString(fileName));

  CFxFileData::FileType type = CFxFileData::kUnknown;
  if (!FileTypeOf(extension, type))
  {
    m_services.messageBox(tr("Cannot open selected file type:\n\"%1\"").arg(fileName),
                          tr("Unsupported file type"), kOkWarning);
    return OdDbDatabasePtr();
  }
  m_fileData->SetFileType(type);

  OdDbDatabasePtr database;
  OdStreamBufPtr converted;
  bool needsRecovery = false;
  try
  {
    database = readByType(stream, type, extension, converted);
    if (!database.isNull() && !CFxLayoutNameCheck::HasUniqueNames(database.get()))
      throw OdError(eInvalidDrawing);
    if (!database.isNull())
      finish(database.get(), fileName);
    if (!converted.isNull())
    {
      const QString copy = converted->fileName().qstr();
      converted.release();
      QFile::remove(copy);
    }
  }
  catch (const OdError& error)
  {
    database.release();
    switch (error.code())
    {
    case eInvalidDwgVersion:
      m_services.messageBox(tr("This version of drawing file is not supported."), m_services.programName, kOkError);
      break;
    case eDwgFileIsEncrypted:
    case eDecryptionError:
      m_services.messageBox(tr("Drawing file is password protected."), m_services.programName, kOkError);
      break;
    case eDwgNotRecoverable:
      m_services.printLine(tr("Drawing file is not valid. %1").arg(error.description().qstr()));
      break;
    default:
      m_services.printLine(tr("Unable to open file. Error %1").arg(error.description().qstr()));
      needsRecovery = true;
      break;
    }
  }
  catch (...)
  {
    database.release();
    m_services.printLine(tr("Unable to open file. Please attempt File -> Recover..."));
    throw;
  }

  if (!m_services.tryRecovery)
    needsRecovery = false;
  if (needsRecovery)
  {
    needsRecovery = m_services.messageBox(tr("Drawing file requires recovery.\nDo you want to proceed?"),
                                          tr("Open Drawing"), kYesNoWarning) == kYes;
    if (needsRecovery)
    {
      OdStreamBuf* toRecover = converted.isNull() ? stream : converted.get();
      toRecover->rewind();
      try
      {
        database = m_services.engineRead(toRecover, m_services.partialLoad, true);
      }
      catch (const OdError&)
      {
        database.release();
      }
      if (database.isNull())
        m_services.messageBox(tr("Unable to recover drawing file"), tr("Recover Drawing"), kOk);
      else
        // A recovered drawing gets the same read-only state as a read one.
        finish(database.get(), fileName);
    }
  }
  if (database.isNull())
    m_services.messageBox(needsRecovery ? tr("Drawing file is not valid") : tr("Unable to open file"),
                          tr("Open Drawing"), kOkError);
  return database;
}

OdDbDatabasePtr CFxDrawingOpener::Recover(OdStreamBuf* stream)
{
  if (!stream)
    return OdDbDatabasePtr();
  OdStreamBufPtr keep(stream);
  const QString fileName = stream->fileName().qstr();
  const QString suffix = QFileInfo(fileName).suffix().toUpper();
  m_fileData = std::unique_ptr<CFxFileData>(CFxFileData::Create(CFxString()));
  m_fileData->SetPath(CFxString(fileName));
  CFxFileData::FileType type = CFxFileData::kUnknown;
  // DWF drawings have no recovery of their own.
  if (suffix.isEmpty() || !FileTypeOf(QLatin1Char('.') + suffix, type) || type == CFxFileData::kDwf)
    return OdDbDatabasePtr();
  // A recovered SHP drawing is recorded as SHP, as a read one is.
  m_fileData->SetFileType(type);
  OdDbDatabasePtr database;
  OdStreamBufPtr converted;
  try
  {
    if (type == CFxFileData::kDwg || type == CFxFileData::kDxf)
    {
      const bool newer = type == CFxFileData::kDxf ? CFxDWGConvHelper::IsDxf2013Format(OdStreamBufPtr(stream))
                                                   : CFxDWGConvHelper::IsDwg2013Format(OdStreamBufPtr(stream));
      OdStreamBuf* toRead = stream;
      if (newer)
      {
        CFxDWGConvHelper converter;
        if (!m_services.converterPath.isEmpty())
          converter.SetConverterPath(m_services.converterPath);
        if (!m_services.tempFolder.isEmpty())
          converter.SetTempFolder(m_services.tempFolder);
        converted = converter.Convert(OdStreamBufPtr(stream), nullptr, OdString());
        toRead = converted.get();
      }
      database = m_services.engineRead(toRead, false, true);
    }
    else
    {
      database = readByType(stream, type, QString(), converted);
    }
    if (!database.isNull())
    {
      // The saved version is known before anything depends on it.
      m_fileData->SetDwgVersion(int(database->originalFileVersion()));
      const bool readOnly = m_services.isWritable ? !m_services.isWritable(fileName) : !QFileInfo(fileName).isWritable();
      m_fileData->SetReadOnly(readOnly);
      database->closeInput();
      if (auto* drawing = dynamic_cast<CFxDatabase*>(database.get()))
      {
        if (CFxFileData* own = drawing->GetFileData())
          own->CopyFrom(*m_fileData);
        if (!readOnly)
          drawing->SetFileLocked(true);
      }
    }
    if (!converted.isNull())
    {
      const QString copy = converted->fileName().qstr();
      converted.release();
      QFile::remove(copy);
    }
  }
  catch (const OdError&)
  {
    database.release();
  }
  return database;
}
