#pragma once
// A binary filer over a growing byte buffer in memory: copies, undo steps, tests.
#include "OdDbDwgFiler.h"

#include <QByteArray>

class OdDbMemoryFiler : public OdDbDwgFiler
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMemoryFiler);
  OdDbMemoryFiler();

  void setDatabase(OdDbDatabase* db) { m_db = db; }
  void setFilerType(FilerType type) { m_type = type; }

  FilerType filerType() const override { return m_type; }
  OdDbDatabase* database() const override { return m_db; }
  OdUInt64 tell() const override { return m_pos; }
  // Raises OdError(eInvalidInput) for a position outside the data.
  void seek(OdInt64 offset, int seekType = kSeekFromStart) override;
  void rdBytes(void* buffer, OdUInt32 count) override;
  void wrBytes(const void* buffer, OdUInt32 count) override;

  // The bytes written.
  const QByteArray& data() const
  {
    if (m_data.size() != m_size)
      m_data.resize(m_size);
    return m_data;
  }
  void setData(const QByteArray& data) { m_data = data; m_size = data.size(); m_pos = 0; }
  OdUInt64 length() const { return static_cast<OdUInt64>(m_size); }
  bool atEnd() const { return m_pos >= static_cast<OdUInt64>(m_size); }
  // Empties the data; the room of a small buffer that nothing else shares is kept for the
  // next records (the undo step of each command is written into the same filer).
  void clear();

protected:
  // Writes count bytes over data already written at pos (a length field filled in afterwards),
  // leaving the position where it is; OdError(eInvalidInput) when they are not all there.
  void overwrite(OdUInt64 pos, const void* buffer, OdUInt32 count);

private:
  // Makes the buffer hold at least size bytes (more when it grows, so that the many small
  // writes of undo records are copies into room already there).
  void grow(qsizetype size);

  // The bytes written are the first m_size of m_data; the buffer may be longer.
  mutable QByteArray m_data;
  qsizetype m_size = 0;
  OdUInt64 m_pos = 0;
  OdDbDatabase* m_db = nullptr;
  FilerType m_type = kCopyFiler;
};

typedef OdSmartPtr<OdDbMemoryFiler> OdDbMemoryFilerPtr;
