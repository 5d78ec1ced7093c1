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
  OdUInt32 len = 0;
  wrBytes(&len, 4);
  wrBytes(&handle, 8);
  OdUInt64 cls = reinterpret_cast<OdUInt64>(classAddress);
  wrBytes(&cls, 8);
}

void OdDbUndoFiler::finish()
{
  if (m_openRecord < 0)
    return;
  OdUInt64 end = length();
  OdUInt32 len = static_cast<OdUInt32>(end - static_cast<OdUInt64>(m_openRecord) - 4);
  seek(m_openRecord, kSeekFromStart);
  wrBytes(&len, 4);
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
