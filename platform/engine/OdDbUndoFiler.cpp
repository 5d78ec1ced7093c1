/*
 * Builds undo records in one growing buffer and splits a finished step back into them. Beginning a
 * record closes the one before, appends a 20-byte frame with a zero length and remembers where it
 * starts; closing patches in the length. An open record still has length zero and would end the
 * reader's list, so finish comes before the bytes are read.
 */
#include "OdDbUndoFiler.h"

#include "OdRxObjectImpl.h"

#include <cstring>

ODRX_CONS_DEFINE_MEMBERS(OdDbUndoFiler, OdDbMemoryFiler)

OdDbUndoFiler::OdDbUndoFiler() { setFilerType(kUndoFiler); }

void OdDbUndoFiler::wrAddress(const void* classAddress) { beginRecord(0, classAddress); }

void OdDbUndoFiler::beginRecord(OdUInt64 handle, const void* classAddress)
{
  finish();
  seek(0, kSeekFromEnd);
  m_openRecord = static_cast<OdInt64>(tell());
  // The frame in one write: its length (filled in by finish), the handle, the class address.
  unsigned char frame[20];
  const OdUInt32 len = 0;
  const OdUInt64 cls = reinterpret_cast<OdUInt64>(classAddress);
  std::memcpy(frame, &len, 4);
  std::memcpy(frame + 4, &handle, 8);
  std::memcpy(frame + 12, &cls, 8);
  wrBytes(frame, sizeof frame);
}

void OdDbUndoFiler::finish()
{
  if (m_openRecord < 0)
    return;
  const OdUInt64 end = length();
  // The length leaves out its own 4 bytes: a record at 100 with 8 payload bytes ends at 128 and
  // stores 24.
  const OdUInt32 len = static_cast<OdUInt32>(end - static_cast<OdUInt64>(m_openRecord) - 4);
  overwrite(static_cast<OdUInt64>(m_openRecord), &len, 4);
  seek(0, kSeekFromEnd);
  m_openRecord = -1;
}

std::vector<OdDbUndoFiler::Record> OdDbUndoFiler::records(const QByteArray& step)
{
  std::vector<Record> out;
  OdUInt64 pos = 0;
  const OdUInt64 size = static_cast<OdUInt64>(step.size());
  while (pos + 20 <= size)
  {
    OdUInt32 len;
    std::memcpy(&len, step.constData() + pos, 4);
    // The handle and class address alone take 16 bytes.
    if (len < 16 || pos + 4 + len > size)
      break;
    Record r;
    std::memcpy(&r.handle, step.constData() + pos + 4, 8);
    OdUInt64 cls;
    std::memcpy(&cls, step.constData() + pos + 12, 8);
    r.cls = reinterpret_cast<const void*>(cls);
    r.payloadStart = pos + 20;
    r.end = pos + 4 + len;
    out.push_back(r);
    pos = r.end;
  }
  return out;
}
