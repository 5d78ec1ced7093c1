#include "CFxDrawingOpener.h"

#include "CFxAuditInfoOnlyToFile.h"
#include "CFxDWGConvHelper.h"
#include "CFxDatabase.h"
#include "CFxFileBuf.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIO.h"
#include "CFxIO.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxLayoutNameCheck.h"
#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxStartupDrawingRead.h"
#include "CFxSystemServices.h"
#include "OdDbAuditInfo.h"
#include "OdError.h"
#include "OdDbHostAppProgressMeter.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
constexpr unsigned kOkWarning = 0x30;
constexpr unsigned kYesNoWarning = 0x34;
constexpr unsigned kOkError = 0x10;
constexpr int kYes = 6;
// Drawings older than R2000 have no plot-style mode of their own.
constexpr int kFirstVersionWithPlotStyles = 22;

const char* const kReadTimer = "CFxHostAppServicesImpl: readFile";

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
// Recovery knows no DWF; a recovered SHP drawing is recorded as SHP, as a read one is.
constexpr ExtensionRow kRecoveryExtensions[] = {
  {"dwg", CFxFileData::kDwg}, {"dwt", CFxFileData::kDwg}, {"dxf", CFxFileData::kDxf},
  {"flx", CFxFileData::kFlx}, {"qcd", CFxFileData::kFlx}, {"shp", CFxFileData::kShp},
};

bool newerVersion(OdStreamBuf* stream, CFxFileData::FileType type)
{
  return type == CFxFileData::kDxf ? CFxDWGConvHelper::IsDxf2013Format(OdStreamBufPtr(stream))
                                   : CFxDWGConvHelper::IsDwg2013Format(OdStreamBufPtr(stream));
}

// A kernel file buffer that shares the file with everyone (it denies nothing), while another
// program run or user holds the file for editing: the drawing is read beside the holder, who
// keeps the lock.
bool readBesideItsHolder(OdStreamBuf* callerStream)
{
  CFxFileBufPtr buffer = CFxFileBuf::cast(callerStream);
  return !buffer.isNull() && (buffer->getShareMode() & Oda::kShareDenyNo) != 0
      && buffer->GetStatus() < 0;
}

bool profileAllowsRecovery()
{
  CFxSystemServices* system = GetFxSystemServices();
  CFxProfileManager* profiles = system ? system->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CFxPreferencesOpenSave* openSave = preferences ? preferences->GetOpenSave() : nullptr;
  return openSave && openSave->GetTryRecovery();
}
} // namespace

CFxDrawingOpener::CFxDrawingOpener(Services services)
  : m_services(std::move(services)), m_fileData(CFxFileData::Create(CFxString()))
{
}

CFxDrawingOpener::Services CFxDrawingOpener::ServicesFor(CFxHostAppServicesImpl* hostServices)
{
  Services services;
  // The engine's own reading and recovering, on the host services: the database is of the
  // program's class. The start-up document's drawing may have been read already while the
  // program started.
  services.engineRead = [hostServices](OdStreamBuf* stream, bool partialLoad, const OdString& password) {
    OdDbDatabasePtr read = CFxStartupDrawingRead::Take(stream, partialLoad, password);
    if (!read.isNull())
      return read;
    return hostServices->OdDbHostAppServices2::readFile(stream, false, partialLoad, password);
  };
  services.engineRecover = [hostServices](OdStreamBuf* stream, OdDbAuditInfo* audit, const OdString& password) {
    return hostServices->OdDbHostAppServices2::recoverFile(stream, audit, password);
  };
  services.messageBox = [](const QString& text, const QString& caption, unsigned flags) {
    CFxSystemServices* system = GetFxSystemServices();
    return system ? system->MessageBox(CFxString(text), CFxString(caption), flags) : 0;
  };
  services.printLine = [](const QString& text) {
    if (CFxSystemServices* system = GetFxSystemServices())
      system->PrintLine(CFxString(text));
  };
  services.endAuditOutput = [] {
    if (CFxSystemServices* system = GetFxSystemServices())
    {
      system->PrintMessage(0, CFxString());
      system->Print(CFxString(), nullptr);
    }
  };
  services.fixEmptyLayout = &CFxDrawingFixUps::FixEmptyLayout;
  // A drawing is writable when the engine's system services can open its file for writing.
  services.isWritable = [](const QString& fileName) {
    OdRxSystemServices* system = odSystemServices();
    return system && system->accessFile(OdString(fileName), Oda::kFileWrite);
  };
  services.stopProgress = [hostServices] {
    if (OdDbHostAppProgressMeter* meter = hostServices->newProgressMeter())
      meter->stop();
  };
  // The format libraries are the service object's, loaded once for the whole process.
  CFxSystemServices* system = GetFxSystemServices();
  services.io = system ? system->GetIO() : nullptr;
  services.programName = hostServices->program().qstr();
  services.recoveryRoad = hostServices->GetRecoveryRoad();
  services.tryRecovery = profileAllowsRecovery();
  services.partialLoad = (hostServices->getDEBUGMODE() & 4) != 0;
  services.auditFile = hostServices->getAUDITCTL() != 0;
  services.colorDependentPlotStyles = hostServices->getPSTYLEPOLICY() != 0;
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

bool CFxDrawingOpener::RecoveryFileTypeOf(const QString& suffix, CFxFileData::FileType& type)
{
  const QString lower = suffix.toLower();
  for (const ExtensionRow& row : kRecoveryExtensions)
  {
    if (lower == QLatin1String(row.extension))
    {
      type = row.type;
      return true;
    }
  }
  return false;
}

QString CFxDrawingOpener::AuditFileName(const QString& drawingFileName)
{
  const QFileInfo info(drawingFileName);
  return info.absolutePath() + QDir::separator() + info.completeBaseName() + QLatin1String(".adt");
}

OdDbDatabasePtr CFxDrawingOpener::readByType(OdStreamBuf* stream, CFxFileData::FileType type,
                                             OdStreamBufPtr& converted, const OdString& password)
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
    if (newerVersion(stream, type))
    {
      converted = converter.ConvertToReadableFile(OdStreamBufPtr(stream), password);
      toRead = converted.get();
    }
    OdDbDatabasePtr database = m_services.engineRead(toRead, m_services.partialLoad, password);
    // A drawing read at start-up had its texts aligned on the worker.
    if (type == CFxFileData::kDxf && !database.isNull() && !CFxStartupDrawingRead::TakeTextsAligned(database.get()))
      CFxDrawingFixUps::AlignTexts(database.get());
    return database;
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
    return database;
  }
  }
}

void CFxDrawingOpener::finish(OdDbDatabase* database, const QString& fileName, bool closeInput,
                               OdStreamBuf* callerStream)
{
  m_fileData->SetDwgVersion(int(database->originalFileVersion()));
  const bool readOnly = m_services.isWritable ? !m_services.isWritable(fileName) : !QFileInfo(fileName).isWritable();
  m_fileData->SetReadOnly(readOnly);
  if (closeInput)
    database->closeInput();
  // The drawing's own descriptor takes over what the read learned; a writable file is locked,
  // unless the caller opened it beside another program run or user who holds it.
  if (auto* drawing = dynamic_cast<CFxDatabase*>(database))
  {
    if (CFxFileData* own = drawing->GetFileData())
      own->CopyFrom(*m_fileData);
    if (!readOnly && !readBesideItsHolder(callerStream))
      drawing->SetFileLocked(true);
  }
}

CFxDrawingOpener::ConvertedCopy::~ConvertedCopy()
{
  removeConverted(copy);
}

void CFxDrawingOpener::removeConverted(OdStreamBufPtr& converted)
{
  if (converted.isNull())
    return;
  const QString copy = converted->fileName().qstr();
  converted.release();
  QFile::remove(copy);
}

OdDbDatabasePtr CFxDrawingOpener::Read(OdStreamBuf* stream, const OdString& password)
{
  if (!stream)
    return OdDbDatabasePtr();
  CFxIncrementalTimerStartHelper startTimer(CFxString(QString::fromLatin1(kReadTimer)), true, false);
  // However the read ends (an exception that is not the engine's included), the progress meter
  // stops and the timer pauses.
  struct Tail
  {
    const Services& services;
    ~Tail()
    {
      if (services.stopProgress)
        services.stopProgress();
      CFxIncrementalTimerPauseHelper pause(CFxString(QString::fromLatin1(kReadTimer)), true);
    }
  } tail{m_services};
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
  // The converted copy goes however the read ends (a failed read, a recovery on open, an
  // exception): each one left behind would be a whole drawing in the temporary folder.
  ConvertedCopy removeCopy{converted};
  bool needsRecovery = false;
  // Why a plain read failed, told only when no recovery follows (a recovery tells its own).
  QString readError;
  // The line that told why the drawing was not opened: the closing box says it again, so that
  // a box read alone (or a client's error, when no one is there to see the command line) tells
  // the reason too.
  QString told;
  auto tell = [this, &told](const QString& line) {
    told = line;
    m_services.printLine(line);
  };
  try
  {
    database = readByType(stream, type, converted, password);
    if (!database.isNull())
    {
      if (!CFxLayoutNameCheck::HasUniqueNames(database.get()))
        throw OdError(eInvalidDrawing);
      CFxDrawingFixUps::EnsureTableStyle(database.get());
      CFxDrawingFixUps::FixActiveLayout(database.get(), m_services.fixEmptyLayout);
      finish(database.get(), fileName, !m_services.partialLoad, stream);
    }
    removeConverted(converted);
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
      tell(tr("Drawing file is not valid. %1").arg(error.description().qstr()));
      break;
    case eDwgNotSupported:
    case eNotImplementedYet:
      // This build reads no DWG (nor the formats its libraries refuse): recovering it could
      // not help.
      tell(tr("Unable to open file. Error %1").arg(error.description().qstr()));
      break;
    default:
      readError = error.description().qstr();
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

  if (m_services.stopProgress)
    m_services.stopProgress();
  if (!m_services.tryRecovery)
    needsRecovery = false;
  if (needsRecovery)
  {
    // The question names the drawing: an open started by a script or another program may not
    // show which file it reads.
    needsRecovery = m_services.messageBox(tr("%1 requires recovery.\nDo you want to proceed?")
                                              .arg(QFileInfo(fileName).fileName()),
                                          tr("Open Drawing"), kYesNoWarning) == kYes;
    QString recoveryError;
    if (needsRecovery)
      database = recoverOnOpen(converted.isNull() ? stream : converted.get(), stream, password, recoveryError);
    // Not even recovery could read it: one message names the file and says why, on the command
    // line and in the closing box.
    if (needsRecovery && database.isNull())
      tell(tr("%1 could not be opened: %2. Recovering it failed as well: %3.")
             .arg(QDir::toNativeSeparators(fileName), readError, recoveryError));
  }
  if (!needsRecovery && !readError.isEmpty())
    tell(tr("Unable to open file. Error %1").arg(readError));
  if (database.isNull())
    m_services.messageBox(told.isEmpty() ? tr("Unable to open file") : told, tr("Open Drawing"), kOkError);
  return database;
}

OdDbDatabasePtr CFxDrawingOpener::recoverOnOpen(OdStreamBuf* stream, OdStreamBuf* callerStream,
                                                const OdString& password, QString& failure)
{
  failure.clear();
  if (m_services.recoveryRoad)
    return recoverOnRoad(callerStream, password, failure);
  stream->rewind();
  CFxAuditInfoOnlyToFile audit;
  // The audit file replaces an older one only once it is complete.
  std::unique_ptr<QSaveFile> auditFile;
  if (m_services.auditFile)
  {
    auditFile = std::make_unique<QSaveFile>(AuditFileName(m_fileData->GetPath().toQString()));
    if (auditFile->open(QIODevice::WriteOnly | QIODevice::Text))
      audit.SetDevice(auditFile.get());
    else
      auditFile.reset();
  }
  OdDbDatabasePtr database;
  try
  {
    database = m_services.engineRecover(stream, &audit, password);
  }
  catch (const OdError& error)
  {
    database.release();
    failure = error.description().qstr();
  }
  // The caller tells the failure, with the reason the read failed.
  if (database.isNull() && failure.isEmpty())
    failure = tr("nothing in the file could be read");
  if (m_services.endAuditOutput)
    m_services.endAuditOutput();
  if (auditFile)
  {
    audit.SetDevice(nullptr);
    auditFile->commit();
  }
  // A recovered drawing gets the same read-only state and lock as a read one, and the user
  // learns what the recovery's audit found.
  if (!database.isNull())
  {
    finish(database.get(), m_fileData->GetPath().toQString(), !m_services.partialLoad, callerStream);
    m_services.printLine(tr("The drawing was recovered: %1 errors found, %2 fixed.").arg(audit.numErrors()).arg(audit.numFixes()));
  }
  return database;
}

OdDbDatabasePtr CFxDrawingOpener::recoverOnRoad(OdStreamBuf* callerStream, const OdString& password, QString& failure)
{
  const QString fileName = m_fileData->GetPath().toQString();
  CFxRecoveryOutcome outcome;
  try
  {
    outcome = m_services.recoveryRoad(fileName, password);
  }
  catch (const OdError& error)
  {
    outcome = CFxRecoveryOutcome();
    outcome.failure = error.description().qstr();
  }
  OdDbDatabasePtr database = outcome.database;
  failure = outcome.failure;
  if (database.isNull() && failure.isEmpty())
    failure = tr("nothing in the file could be read");
  if (m_services.endAuditOutput)
    m_services.endAuditOutput();
  // The road closed the drawing's input; the drawing gets the read-only state and the lock a
  // read one gets.
  if (!database.isNull())
  {
    finish(database.get(), fileName, false, callerStream);
    m_services.printLine(tr("The drawing was recovered: %1 errors found, %2 fixed.").arg(outcome.errors).arg(outcome.fixes));
  }
  return database;
}

OdDbDatabasePtr CFxDrawingOpener::Recover(OdStreamBuf* stream, OdDbAuditInfo* audit, const OdString& password)
{
  if (!stream)
    return OdDbDatabasePtr();
  OdStreamBufPtr keep(stream);
  const QString fileName = stream->fileName().qstr();
  m_fileData = std::unique_ptr<CFxFileData>(CFxFileData::Create(CFxString()));
  m_fileData->SetPath(CFxString(fileName));
  CFxFileData::FileType type = CFxFileData::kUnknown;
  if (!RecoveryFileTypeOf(QFileInfo(fileName).suffix(), type))
    return OdDbDatabasePtr();
  m_fileData->SetFileType(type);

  OdDbDatabasePtr database;
  OdStreamBufPtr converted;
  ConvertedCopy removeCopy{converted};
  try
  {
    if (type == CFxFileData::kDwg || type == CFxFileData::kDxf)
    {
      OdStreamBuf* toRead = stream;
      if (newerVersion(stream, type))
      {
        CFxDWGConvHelper converter;
        if (!m_services.converterPath.isEmpty())
          converter.SetConverterPath(m_services.converterPath);
        if (!m_services.tempFolder.isEmpty())
          converter.SetTempFolder(m_services.tempFolder);
        // The converter's messages join the caller's audit report.
        CFxDWGConvHelper::AuditSink sink;
        sink.printInfo = [audit](const QString& text) { audit->printInfo(OdString(text)); };
        sink.printError = [audit](const QString& a, const QString& b, const QString& c, const QString& d) {
          audit->printError(OdString(a), OdString(b), OdString(c), OdString(d));
        };
        converted = converter.Convert(OdStreamBufPtr(stream), audit ? &sink : nullptr, password);
        toRead = converted.get();
      }
      database = m_services.engineRecover(toRead, audit, password);
    }
    else
    {
      database = readByType(stream, type, converted, password);
    }
    if (!database.isNull())
    {
      // The saved version is recorded before the plot-style mode depends on it; the input is
      // closed whatever DEBUGMODE says.
      finish(database.get(), fileName, true, stream);
      if (m_fileData->GetDwgVersion() < kFirstVersionWithPlotStyles)
        odDbSetPSTYLEMODE(database.get(), m_services.colorDependentPlotStyles);
      CFxDrawingFixUps::FixActiveLayout(database.get(), m_services.fixEmptyLayout);
    }
    removeConverted(converted);
  }
  catch (const OdError&)
  {
    database.release();
  }
  return database;
}
