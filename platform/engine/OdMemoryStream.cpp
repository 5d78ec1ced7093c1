/*
 * Reads and writes a byte array through one position shared by both, which seek moves and each
 * transfer advances. Seeking past the end is allowed: a non-empty read there throws, while a write
 * extends the data.
 */
#include "OdMemoryStream.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include <cstring>

ODRX_CONS_DEFINE_MEMBERS(OdMemoryStream, OdStreamBuf)

OdSmartPtr<OdMemoryStream> OdMemoryStream::createNew(const QByteArray& initial)
{
  OdSmartPtr<OdMemoryStream> s = OdRxObjectImpl<OdMemoryStream>::createObject();
  s->setData(initial);
  return s;
}

OdUInt64 OdMemoryStream::seek(OdInt64 offset, SeekType seekType)
{
  OdInt64 base = 0;
  if (seekType == kSeekFromCurrent)
    base = OdInt64(m_pos);
  else if (seekType == kSeekFromEnd)
    base = OdInt64(m_data.size());
  const OdInt64 target = base + offset;
  if (target < 0)
    throw OdError(eInvalidInput);
  m_pos = OdUInt64(target);
  return m_pos;
}

void OdMemoryStream::getBytes(void* buffer, OdUInt32 numBytes)
{
  if (numBytes == 0)
    return;
  // Checked before the copy, so a failed read leaves both the buffer and the position as they
  // were.
  if (m_pos + numBytes > OdUInt64(m_data.size()))
    throw OdError(eEndOfFile);
  std::memcpy(buffer, m_data.constData() + m_pos, numBytes);
  m_pos += numBytes;
}

void OdMemoryStream::putBytes(const void* buffer, OdUInt32 numBytes)
{
  if (numBytes == 0)
    return;
  const OdUInt64 end = m_pos + numBytes;
  // With 4 bytes held and the position at 6, writing 3 gives end 9: 5 zeros are appended, then
  // bytes 6 to 8 are overwritten.
  if (end > OdUInt64(m_data.size()))
    m_data.append(QByteArray(qsizetype(end) - m_data.size(), '\0')); // a gap reads as zeros
  std::memcpy(m_data.data() + m_pos, buffer, numBytes);
  m_pos = end;
}
