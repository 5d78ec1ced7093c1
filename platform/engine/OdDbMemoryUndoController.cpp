/*
 * Holds undo records as a stack: pushData copies bytes from a stream to the back, and popData
 * writes the newest back to a stream and returns its type. The iterator shows just the types,
 * newest first, without touching the stack.
 */
#include "OdDbMemoryUndoController.h"

#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdStreamBuf.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoController, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoControllerRecord, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdDbMemoryUndoController, OdDbUndoController)

namespace {
class TypeRecord : public OdDbUndoControllerRecord
{
public:
  OdUInt8 type() const override { return m_type; }
  OdUInt8 m_type = 0;
};

class TypeIterator : public OdRxIterator
{
public:
  bool done() const override { return m_pos >= m_types.size(); }
  bool next() override
  {
    if (m_pos < m_types.size())
      ++m_pos;
    return !done();
  }
  OdRxObjectPtr object() const override
  {
    if (done())
      return OdRxObjectPtr();
    OdSmartPtr<TypeRecord> r = OdRxObjectImpl<TypeRecord>::createObject();
    r->m_type = m_types[m_pos];
    return OdRxObjectPtr(r.get());
  }
  std::vector<OdUInt8> m_types;   // newest first
  size_t m_pos = 0;
};
}  // namespace

void OdDbMemoryUndoController::pushData(OdStreamBuf* stream, OdUInt32 numBytes, OdUInt8 type)
{
  Record r;
  r.type = type;
  r.data.resize(static_cast<qsizetype>(numBytes));
  if (numBytes)
    stream->getBytes(r.data.data(), numBytes);
  // Stored after the bytes are read, so a read that throws leaves the stack as it was.
  m_records.push_back(std::move(r));
}

OdUInt8 OdDbMemoryUndoController::popData(OdStreamBuf* stream)
{
  if (m_records.empty())
    throw OdError(eEndOfFile);
  // The record leaves the stack before its bytes are written; if putBytes throws, it is gone.
  Record r = std::move(m_records.back());
  m_records.pop_back();
  if (!r.data.isEmpty())
    stream->putBytes(r.data.constData(), static_cast<OdUInt32>(r.data.size()));
  return r.type;
}

OdRxIteratorPtr OdDbMemoryUndoController::newIterator()
{
  // The types are copied, so later pushes and pops do not disturb a running iterator.
  OdSmartPtr<TypeIterator> it = OdRxObjectImpl<TypeIterator>::createObject();
  for (auto r = m_records.rbegin(); r != m_records.rend(); ++r)
    it->m_types.push_back(r->type);
  return OdRxIteratorPtr(it.get());
}
