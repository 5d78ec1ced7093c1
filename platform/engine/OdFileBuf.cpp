/*
 * Puts the engine's stream interface over a QFile. open() turns the engine's access and creation
 * values into a Qt open mode and keeps the file only once it has opened. The reading, writing and
 * positioning calls then go through checkOpen(), so using a closed stream raises eFileAccessErr,
 * and Qt's false or short results become OdError exceptions.
 */
#include "OdFileBuf.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>

ODRX_CONS_DEFINE_MEMBERS(OdFileBuf, OdStreamBuf)
ODRX_CONS_DEFINE_MEMBERS(OdRdFileBuf, OdFileBuf)
ODRX_CONS_DEFINE_MEMBERS(OdWrFileBuf, OdFileBuf)

OdFileBuf::OdFileBuf() = default;
// Defined here because the header only declares QFile, and unique_ptr needs the complete type to
// delete it.
OdFileBuf::~OdFileBuf() = default;

void OdFileBuf::open(const OdString& fileName, Oda::FileShareMode shareMode,
                     Oda::FileAccessMode accessMode, Oda::FileCreationDisposition creationDisposition)
{
  // A file held from an earlier open goes first, so an open that fails leaves the stream closed.
  close();
  if (fileName.isEmpty())
    throw OdError(eNoFileName);
  const QString path = fileName.qstr();
  const bool exists = QFileInfo::exists(path);
  // The access value is a set of bits, so reading and writing may both be asked for.
  const bool read = (unsigned(accessMode) & Oda::kFileRead) != 0;
  const bool write = (unsigned(accessMode) & Oda::kFileWrite) != 0;
  if (!read && !write)
    throw OdError(eInvalidInput);

  QIODevice::OpenMode mode;
  if (read)
    mode |= QIODevice::ReadOnly;
  if (write)
    mode |= QIODevice::WriteOnly;
  switch (creationDisposition) {
  case Oda::kCreateNew:
    if (exists)
      throw OdError(eFileExists, OdString(QCoreApplication::translate("OdError", "File exists: %1").arg(path)));
    // The check above gives the clear message; NewOnly still makes the open fail if the file
    // appears in between.
    mode |= QIODevice::NewOnly;
    break;
  case Oda::kCreateAlways:
    if (write)
      mode |= QIODevice::Truncate;
    break;
  case Oda::kOpenExisting:
    if (!exists)
      throw OdError_FileNotFound(fileName);
    mode |= QIODevice::ExistingOnly;
    break;
  case Oda::kOpenAlways:
    break;
  case Oda::kTruncateExisting:
    if (!exists)
      throw OdError_FileNotFound(fileName);
    mode |= QIODevice::ExistingOnly | QIODevice::Truncate;
    break;
  }
  // Qt truncates a file opened write-only; opening existing contents for writing in place
  // therefore opens for reading too.
  if (write && !read && (creationDisposition == Oda::kOpenExisting || creationDisposition == Oda::kOpenAlways))
    mode |= QIODevice::ReadOnly;
  // Held locally until it opens: a throw below frees the QFile and leaves m_file null.
  auto file = std::make_unique<QFile>(path);
  if (!file->open(mode)) {
    if (!read && write && !exists && (creationDisposition == Oda::kOpenExisting))
      throw OdError_FileNotFound(fileName);
    throw OdFileOpenError(fileName, OdString(file->errorString()));
  }
  m_file = std::move(file);
  m_name = fileName;
  m_shareMode = OdUInt32(shareMode);
}

void OdFileBuf::close()
{
  if (m_file) {
    m_file->close();
    m_file.reset();
  }
}

bool OdFileBuf::isOpen() const
{
  return m_file && m_file->isOpen();
}

void OdFileBuf::checkOpen() const
{
  if (!isOpen())
    throw OdError(eFileAccessErr, OdString(QCoreApplication::translate("OdError", "The stream has no open file")));
}

bool OdFileBuf::isEof()
{
  checkOpen();
  // An empty file is at its end at once, and a position beyond the end counts too.
  return m_file->pos() >= m_file->size();
}

OdUInt64 OdFileBuf::tell()
{
  checkOpen();
  return OdUInt64(m_file->pos());
}

OdUInt64 OdFileBuf::length()
{
  checkOpen();
  return OdUInt64(m_file->size());
}

void OdFileBuf::truncate()
{
  checkOpen();
  // Cuts at the current position: at 100 in a file of 250 bytes, the first 100 remain.
  if (!m_file->resize(m_file->pos()))
    throw OdError(eFileWriteError);
}

OdUInt64 OdFileBuf::seek(OdInt64 offset, SeekType seekType)
{
  checkOpen();
  OdInt64 base = 0;
  if (seekType == kSeekFromCurrent)
    base = m_file->pos();
  else if (seekType == kSeekFromEnd)
    base = m_file->size();
  // The offset is added for every seek type, so going back from the end takes a negative one: -10
  // from the end of 100 bytes gives 90.
  const OdInt64 target = base + offset;
  if (target < 0 || !m_file->seek(target))
    throw OdError(eInvalidInput);
  return OdUInt64(target);
}

void OdFileBuf::getBytes(void* buffer, OdUInt32 numBytes)
{
  checkOpen();
  // Returns before the buffer is touched, so it may be null when no bytes are wanted.
  if (numBytes == 0)
    return;
  const qint64 n = m_file->read(static_cast<char*>(buffer), numBytes);
  if (n < 0)
    throw OdError(eFileAccessErr);
  // A short read raises eEndOfFile, but the bytes that were there are already in the buffer and
  // the position has moved past them.
  if (n != qint64(numBytes))
    throw OdError(eEndOfFile);
}

void OdFileBuf::putBytes(const void* buffer, OdUInt32 numBytes)
{
  checkOpen();
  if (numBytes == 0)
    return;
  if (m_file->write(static_cast<const char*>(buffer), numBytes) != qint64(numBytes))
    throw OdError(eFileWriteError, OdString(m_file->errorString()));
}

void OdFileBuf::flush()
{
  checkOpen();
  if (!m_file->flush())
    throw OdError(eFileWriteError, OdString(m_file->errorString()));
}

OdSmartPtr<OdRdFileBuf> OdRdFileBuf::createObject(const OdString& fileName)
{
  // The smart pointer owns the stream before open() runs, so an exception from it frees the
  // stream.
  OdSmartPtr<OdRdFileBuf> s = OdRxObjectImpl<OdRdFileBuf>::createObject();
  s->open(fileName);
  return s;
}

OdSmartPtr<OdWrFileBuf> OdWrFileBuf::createObject(const OdString& fileName)
{
  OdSmartPtr<OdWrFileBuf> s = OdRxObjectImpl<OdWrFileBuf>::createObject();
  s->open(fileName);
  return s;
}

// The reason is kept apart from the message; description() names only the file.
OdFileOpenError::OdFileOpenError(const OdString& fileName, const OdString& reason)
  : OdError_CantOpenFile(fileName)
  , m_reason(reason)
{
}
