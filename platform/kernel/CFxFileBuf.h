#pragma once
// CFxFileBuf: the kernel's file stream, the one the engine reads and writes drawings through.
// It is the engine's file stream opened with the engine's access mode, creation disposition
// and share mode, and it tells whether the file it has open is held for editing by another
// program run or user (the edit lock of CFxFileData).
#include "CFxString.h"
#include "OdFileBuf.h"

class CFxFileBuf : public OdFileBuf
{
public:
  ODRX_DECLARE_MEMBERS(CFxFileBuf);

  // What GetStatus answers.
  enum Status
  {
    kHeldByOther = -1, // open, and another program run or user holds the file's edit lock
    kFree = 0,         // open, and nobody else holds the edit lock
    kNotOpen = 1       // no file is open (never opened, or the last Open failed)
  };
  // The stream's status (a Status value), asked of the file system at every call.
  virtual int GetStatus();

  // Opens the named file, closing the one open before. False, with no file open, for an empty
  // name, an access mode with neither the read nor the write bit, a share mode that is none of
  // the engine's four, or a file that cannot be opened so (missing where it must exist,
  // present where it must be new, a folder, no rights). The share mode is kept and answered
  // by getShareMode.
  bool Open(const CFxString& name, Oda::FileAccessMode accessMode,
            Oda::FileCreationDisposition creationDisposition, Oda::FileShareMode shareMode);
};

typedef OdSmartPtr<CFxFileBuf> CFxFileBufPtr;
