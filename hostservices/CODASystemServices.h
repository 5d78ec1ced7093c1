#pragma once
// CODASystemServices: the program's engine system services. The engine opens files, asks for
// file times and sizes, the code page and message texts, loads its modules and reports its
// warnings through it. One object exists, owned by the central service object.
#include "CODAModuleLoader.h"
#include "OdRxSystemServices.h"

class CODASystemServices : public OdRxSystemServices
{
public:
  CODASystemServices();
  ~CODASystemServices() override;

  // A kernel file buffer (CFxFileBuf) over the file, opened with the engine's modes unchanged;
  // OdError 51 ("No filename") for an empty name, 48 ("Can't open file") when it cannot be
  // opened.
  OdStreamBufPtr createFile(const OdString& fileName,
                            Oda::FileAccessMode accessMode = Oda::kFileRead,
                            Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                            Oda::FileCreationDisposition creationDisposition = Oda::kOpenExisting) override;
  // Whether the file can be opened for reading (0x80000000) and/or writing (0x40000000, as
  // appending: an existing file is not emptied), asked of CFxFile::access. With neither bit:
  // whether it exists. Other bits are ignored.
  bool accessFile(const OdString& fileName, int accessMode) override;
  // Signed seconds since 1970-01-01 UTC (a time before 1970 is negative), or -1 when the file
  // does not exist. The creation time is the modification time where the file system keeps
  // no birth time.
  OdInt64 getFileCTime(const OdString& fileName) override;
  OdInt64 getFileMTime(const OdString& fileName) override;
  OdInt64 getFileSize(const OdString& fileName) override;

  // The engine message table.
  OdString formatMessage(unsigned int formatId, va_list* argList = nullptr) override;
  // The code page the central service object holds at the moment of the call.
  OdCodePageId systemCodePage() const override;

  // Module loading through the module cache (CODAModuleLoader): versioned absolute names,
  // each loaded once, the engine's assertion handler off while the engine loads.
  OdRxModule* loadModule(const OdString& moduleFileName, bool silent = true) override;
  void unloadModule(OdRxModule* module) override;
  OdString findModule(const OdString& moduleFileName) override;

  // Prints the engine's warning on the command line ("AcDb" removed, "AUDIT" said "CHECK").
  void warning(const OdString& message) override;

  int numThreads() const override { return 3; }
  int numLoadThreads() const override { return 3; }

  const CODAModuleLoader& moduleLoader() const { return m_modules; }

private:
  CODAModuleLoader m_modules;
};
