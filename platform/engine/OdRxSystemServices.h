#pragma once
// What the engine asks of the operating system: files, times, messages, code page, modules.
// The program derives from it; the pure operations must be supplied, the others have the
// engine's own implementation, which an override may call.
#include <cstdarg>
#include "OdCodePage.h"
#include "OdRxObject.h"
#include "OdStreamBuf.h"
#include "OdString.h"
#include "OdaFileModes.h"

class OdRxModule;

class OdRxSystemServices : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxSystemServices);

  // Opens a file as a stream; raises OdError on failure.
  virtual OdStreamBufPtr createFile(const OdString& fileName,
                                    Oda::FileAccessMode accessMode = Oda::kFileRead,
                                    Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                                    Oda::FileCreationDisposition creationDisposition = Oda::kOpenExisting) = 0;
  // Whether the file may be opened with the Oda::FileAccessMode bits.
  virtual bool accessFile(const OdString& fileName, int accessMode) = 0;
  // Seconds since 1970 (creation, modification) and size in bytes; -1 for a missing file.
  virtual OdInt64 getFileCTime(const OdString& fileName) = 0;
  virtual OdInt64 getFileMTime(const OdString& fileName) = 0;
  virtual OdInt64 getFileSize(const OdString& fileName) = 0;

  // The message text of a result code or message id, filled printf-style (the engine's
  // wide conventions, see OdString::format) from the arguments when given.
  virtual OdString formatMessage(unsigned int formatId, va_list* argList = nullptr) = 0;
  // formatMessage with the arguments given here.
  virtual OdString formatMsg(unsigned int formatId, ...);

  virtual OdCodePageId systemCodePage() const = 0;
  // A new GUID in registry form ("{xxxxxxxx-...}").
  virtual OdString createGuid();

  // The engine's module loading: finds the file (findModule), loads it and asks its entry
  // point "odrxCreateModuleObject" for the module object (not initialised yet). A module
  // that cannot be found or loaded gives null when silent, else raises OdError
  // (eFileNotFound or eCantOpenFile, with the reason as the description).
  virtual OdRxModule* loadModule(const OdString& moduleFileName, bool silent = true);
  // Releases the module object and, when nothing else holds it, unloads its library.
  virtual void unloadModule(OdRxModule* module);
  // The full path of a module file: the name itself when it names an existing file, else
  // the first existing of name, name.so and libname.so (and the same for the name without
  // its extension) in the program's folder and then the current folder; empty when none.
  virtual OdString findModule(const OdString& moduleFileName);
  // A warning of the engine (written to the log here).
  virtual void warning(const OdString& message);

  // The number of threads the engine may use for its own work, and for loading.
  virtual int numThreads() const = 0;
  virtual int numLoadThreads() const = 0;
};

typedef OdSmartPtr<OdRxSystemServices> OdRxSystemServicesPtr;
