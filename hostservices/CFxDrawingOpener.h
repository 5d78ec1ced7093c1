#pragma once
// CFxDrawingOpener: reads one drawing stream for the host services. Picks the reader by the
// file's extension (the engine for DWG, DWT and DXF, after the converter for AC1027 drawings;
// the format libraries for DWF, SHP and the legacy format), records what it learned in a file
// descriptor, puts a few things right in the fresh drawing (table style, active layout, DXF
// text alignment), turns every engine error into a message for the user and offers recovery
// when the profile allows it. A failure ends in a null database after the user has been told
// why. Recover is the quiet variant for the recovery commands: any engine error gives a null
// database and no message.
#include "CFxDrawingFixUps.h"
#include "CFxFileData.h"
#include "CFxRecoveryRoad.h"
#include "OdDbDatabase.h"
#include "OdStreamBuf.h"

#include <QString>
#include <functional>
#include <memory>

class CFxIO;
class CFxHostAppServicesImpl;
class OdDbAuditInfo;

class CFxDrawingOpener
{
public:
  // What the opener needs from its surroundings.
  struct Services
  {
    // The engine's own read of a stream, and its recovery with an audit report.
    std::function<OdDbDatabasePtr(OdStreamBuf*, bool partialLoad, const OdString& password)> engineRead;
    std::function<OdDbDatabasePtr(OdStreamBuf*, OdDbAuditInfo* audit, const OdString& password)> engineRecover;
    std::function<int(const QString& text, const QString& caption, unsigned flags)> messageBox;
    std::function<void(const QString& text)> printLine;
    // Recovers a drawing whose read failed once the user asked for it (null: the opener
    // recovers it itself with engineRecover).
    CFxRecoveryRoad recoveryRoad;
    // Ends the audit output on the command line after a recovery on open.
    std::function<void()> endAuditOutput;
    std::function<bool(const QString& fileName)> isWritable;
    // Stops the host services' progress meter (null: there is none).
    std::function<void()> stopProgress;
    // Gives an empty paper-space layout its viewports (null: nothing is done).
    CFxDrawingFixUps::EmptyLayoutFixer fixEmptyLayout;
    CFxIO* io = nullptr;
    QString programName;
    bool tryRecovery = false;
    bool partialLoad = false;
    // AUDITCTL: a recovery on open writes its audit beside the drawing (".adt").
    bool auditFile = false;
    // PSTYLEPOLICY: recovered drawings older than R2000 get colour-dependent plot styles.
    bool colorDependentPlotStyles = false;
    // Converter settings (empty: the defaults of CFxDWGConvHelper).
    QString converterPath;
    QString tempFolder;
  };

  explicit CFxDrawingOpener(Services services);
  // The program's surroundings: the engine's read through the host services, messages through
  // the service object, the format libraries of the service object, the current profile's
  // recovery option and the application variables.
  static Services ServicesFor(CFxHostAppServicesImpl* hostServices);

  // The password, when given, is the one the engine and the converter try first.
  OdDbDatabasePtr Read(OdStreamBuf* stream, const OdString& password = OdString());
  // Reads a damaged drawing with the engine's recovery (the format libraries for SHP and the
  // legacy format), reporting to the audit report (may be null). Shows nothing.
  OdDbDatabasePtr Recover(OdStreamBuf* stream, OdDbAuditInfo* audit = nullptr,
                          const OdString& password = OdString());
  // What the last read recorded.
  const CFxFileData& FileData() const { return *m_fileData; }

  // The file type for an extension (upper-case with the dot); false for an unsupported one.
  static bool FileTypeOf(const QString& extension, CFxFileData::FileType& type);
  // The file type for a recovered file's extension (lower-case, without the dot); false for
  // an extension that has no recovery.
  static bool RecoveryFileTypeOf(const QString& suffix, CFxFileData::FileType& type);
  // Where the audit of a recovery on open goes: the drawing's folder, its complete base name
  // and ".adt".
  static QString AuditFileName(const QString& drawingFileName);

private:
  OdDbDatabasePtr readByType(OdStreamBuf* stream, CFxFileData::FileType type, OdStreamBufPtr& converted,
                             const OdString& password);
  // stream: what the engine recovers (the converted copy, when there is one); callerStream:
  // the stream the caller gave.
  // A null database when recovery fails too, with why in failure.
  OdDbDatabasePtr recoverOnOpen(OdStreamBuf* stream, OdStreamBuf* callerStream, const OdString& password,
                                QString& failure);
  // Records the saved version and read-only state, hands them to the drawing's descriptor and
  // locks the file unless it is read-only or the caller opened it beside the one who holds it.
  void finish(OdDbDatabase* database, const QString& fileName, bool closeInput, OdStreamBuf* callerStream);
  static void removeConverted(OdStreamBufPtr& converted);
  // Removes the converted copy, if one was made, when it goes out of scope.
  struct ConvertedCopy
  {
    OdStreamBufPtr& copy;
    ~ConvertedCopy();
  };

  // recoverOnOpen on the recovery road the opener was given.
  OdDbDatabasePtr recoverOnRoad(OdStreamBuf* callerStream, const OdString& password, QString& failure);

  Services m_services;
  std::unique_ptr<CFxFileData> m_fileData;
};
