/*
 * Reads and writes raw bytes at one shared position in a buffer that may be longer than its data.
 * Writes extend the logical size and reads stop at it, so spare bytes past it are not read.
 * Seeking stays within that size, its end included.
 */
#include "OdDbMemoryFiler.h"

#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <cstring>

ODRX_CONS_DEFINE_MEMBERS(OdDbMemoryFiler, OdDbDwgFiler)

OdDbMemoryFiler::OdDbMemoryFiler() = default;

void OdDbMemoryFiler::seek(OdInt64 offset, int seekType)
{
  OdInt64 base = 0;
  if (seekType == kSeekFromCurrent)
    base = static_cast<OdInt64>(m_pos);
  else if (seekType == kSeekFromEnd)
    base = m_size;
  OdInt64 p = base + offset;
  if (p < 0 || p > m_size)
    throw OdError(eInvalidInput);
  m_pos = static_cast<OdUInt64>(p);
}

void OdDbMemoryFiler::clear()
{
  // Beyond this much the room is given back: one large step must not hold memory for ever.
  constexpr qsizetype kKeptRoom = 4096;
  // A buffer still shared with another QByteArray is let go, since writing into it would copy it
  // first.
  if (!(m_data.isDetached() && m_data.capacity() <= kKeptRoom))
    m_data.clear();
  m_size = 0;
  m_pos = 0;
}

void OdDbMemoryFiler::rdBytes(void* buffer, OdUInt32 count)
{
  if (m_pos + count > static_cast<OdUInt64>(m_size))
    throw OdError(eEndOfFile);
  std::memcpy(buffer, m_data.constData() + m_pos, count);
  m_pos += count;
}

void OdDbMemoryFiler::grow(qsizetype size)
{
  if (size <= m_data.size())
    return;
  // Undo records are written a few bytes at a time: the buffer grows by doubling.
  m_data.resize(std::max<qsizetype>({ size, 2 * m_data.size(), 256 }));
}

void OdDbMemoryFiler::wrBytes(const void* buffer, OdUInt32 count)
{
  const qsizetype end = static_cast<qsizetype>(m_pos) + static_cast<qsizetype>(count);
  if (end > m_data.size())
    grow(end);
  if (count)
    std::memcpy(m_data.data() + m_pos, buffer, count);
  m_pos = static_cast<OdUInt64>(end);
  // Writing over old bytes keeps the size: 4 bytes at position 2 of 10 end at 6.
  if (end > m_size)
    m_size = end;
}

void OdDbMemoryFiler::overwrite(OdUInt64 pos, const void* buffer, OdUInt32 count)
{
  const OdUInt64 size = static_cast<OdUInt64>(m_size);
  // Comparing with what remains avoids a sum that could wrap around.
  if (pos > size || count > size - pos)
    throw OdError(eInvalidInput);
  if (count)
    std::memcpy(m_data.data() + pos, buffer, count);
}
