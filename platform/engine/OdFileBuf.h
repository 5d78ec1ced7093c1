#pragma once
// A stream over a file on disk, opened with the engine's access, share and creation values.
// OdRdFileBuf and OdWrFileBuf are the same stream opened for reading or for writing.
#include <memory>
#include "OdError.h"
#include "OdStreamBuf.h"
#include "OdaFileModes.h"

class QFile;

// A file the system would not open, with its reason in the system's words ("Read-only file
// system", "No such file or directory"), which a caller can tell the user in place of the name.
class OdFileOpenError : public OdError_CantOpenFile
{
public:
  OdFileOpenError(const OdString& fileName, const OdString& reason);
  OdString reason() const { return m_reason; }

private:
  OdString m_reason;
};

class OdFileBuf : public OdStreamBuf
{
public:
  ODRX_DECLARE_MEMBERS(OdFileBuf);
  OdFileBuf();
  ~OdFileBuf() override;

  // Opens the file; raises OdError_FileNotFound when a file to be opened does not exist,
  // OdError(eFileExists) for kCreateNew of an existing file and OdFileOpenError otherwise.
  virtual void open(const OdString& fileName, Oda::FileShareMode shareMode,
                    Oda::FileAccessMode accessMode, Oda::FileCreationDisposition creationDisposition);
  void close();
  bool isOpen() const;
  // Writes what is still buffered to the file; raises OdError(eFileWriteError) with the
  // system's reason (a full disk) when it cannot. A write that fails says its reason too.
  void flush();

  OdString fileName() override { return m_name; }
  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  void truncate() override;
  OdUInt64 seek(OdInt64 offset, SeekType seekType) override;
  void getBytes(void* buffer, OdUInt32 numBytes) override;
  void putBytes(const void* buffer, OdUInt32 numBytes) override;
  OdUInt32 getShareMode() override { return m_shareMode; }

private:
  void checkOpen() const;

  std::unique_ptr<QFile> m_file;
  OdString m_name;
  OdUInt32 m_shareMode = Oda::kShareDenyNo;
};
typedef OdSmartPtr<OdFileBuf> OdFileBufPtr;

// Opened for reading an existing file.
class OdRdFileBuf : public OdFileBuf
{
public:
  ODRX_DECLARE_MEMBERS(OdRdFileBuf);
  // A new stream over the existing file (raises as open does).
  static OdSmartPtr<OdRdFileBuf> createObject(const OdString& fileName);
  void open(const OdString& fileName, Oda::FileShareMode shareMode = Oda::kShareDenyNo,
            Oda::FileAccessMode accessMode = Oda::kFileRead,
            Oda::FileCreationDisposition creationDisposition = Oda::kOpenExisting) override
  {
    OdFileBuf::open(fileName, shareMode, accessMode, creationDisposition);
  }
};
typedef OdSmartPtr<OdRdFileBuf> OdRdFileBufPtr;

// Opened for writing (by default a new or emptied file).
class OdWrFileBuf : public OdFileBuf
{
public:
  ODRX_DECLARE_MEMBERS(OdWrFileBuf);
  static OdSmartPtr<OdWrFileBuf> createObject(const OdString& fileName);
  void open(const OdString& fileName, Oda::FileShareMode shareMode = Oda::kShareDenyNo,
            Oda::FileAccessMode accessMode = Oda::kFileWrite,
            Oda::FileCreationDisposition creationDisposition = Oda::kCreateAlways) override
  {
    OdFileBuf::open(fileName, shareMode, accessMode, creationDisposition);
  }
};
typedef OdSmartPtr<OdWrFileBuf> OdWrFileBufPtr;
