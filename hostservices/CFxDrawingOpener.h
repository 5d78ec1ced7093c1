#pragma once
// CFxDrawingOpener: reads one drawing stream for the host services. Picks the reader by the
// file's extension (the engine for DWG, DWT and DXF, after the converter for AC1027 drawings;
// the format libraries for DWF, SHP and the legacy format), records what it learned in a file
// descriptor, turns every engine error into a message for the user and offers recovery when
// the profile allows it. A failure ends in a null database after the user has been told why.
#include "CFxFileData.h"
#include "OdDbDatabase.h"
#include "OdStreamBuf.h"

#include <QString>
#include <functional>
#include <memory>

class CFxIOImpl;
class CFxHostAppServicesImpl;

class CFxDrawingOpener
{
public:
  // What the opener needs from its surroundings.
  struct Services
  {
    // The engine's read (recover true: with an audit) of a stream.
    std::function<OdDbDatabasePtr(OdStreamBuf*, bool partialLoad, bool recover)> engineRead;
    std::function<int(const QString& text, const QString& caption, unsigned flags)> messageBox;
    std::function<void(const QString& text)> printLine;
    std::function<bool(const QString& fileName)> isWritable;
    CFxIOImpl* io = nullptr;
    QString programName;
    bool tryRecovery = false;
    bool partialLoad = false;
    // Converter settings (empty: the defaults of CFxDWGConvHelper).
    QString converterPath;
    QString tempFolder;
  };

  explicit CFxDrawingOpener(Services services);
  // The program's surroundings: the engine's read through the host services, messages through
  // the service object, the format libraries of this process.
  static Services ServicesFor(CFxHostAppServicesImpl* hostServices);

  OdDbDatabasePtr Read(OdStreamBuf* stream);
  // Reads a damaged drawing with the engine's recovery (the format libraries for SHP and the
  // legacy format). Shows nothing: any engine error gives a null database.
  OdDbDatabasePtr Recover(OdStreamBuf* stream);
  // What the last read recorded.
  const CFxFileData& FileData() const { return *m_fileData; }

  // The file type for an extension (upper-case with the dot); false for an unsupported one.
  static bool FileTypeOf(const QString& extension, CFxFileData::FileType& type);

private:
  OdDbDatabasePtr readByType(OdStreamBuf* stream, CFxFileData::FileType type, const QString& extension,
                             OdStreamBufPtr& converted);
  void finish(OdDbDatabase* database, const QString& fileName);

  Services m_services;
  std::unique_ptr<CFxFileData> m_fileData;
};
