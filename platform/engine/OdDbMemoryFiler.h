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

  const QByteArray& data() const { return m_data; }
  void setData(const QByteArray& data) { m_data = data; m_pos = 0; }
  OdUInt64 length() const { return static_cast<OdUInt64>(m_data.size()); }
  bool atEnd() const { return m_pos >= static_cast<OdUInt64>(m_data.size()); }
  // Empties the data; the room of a small buffer that nothing else shares is kept for the
  // next records (the undo step of each command is written into the same filer).
  void clear();

protected:
  // Writes count bytes over data already written at pos (a length field filled in afterwards),
  // leaving the position where it is; OdError(eInvalidInput) when they are not all there.
  void overwrite(OdUInt64 pos, const void* buffer, OdUInt32 count);

private:
  QByteArray m_data;
  OdUInt64 m_pos = 0;
  OdDbDatabase* m_db = nullptr;
  FilerType m_type = kCopyFiler;
};

typedef OdSmartPtr<OdDbMemoryFiler> OdDbMemoryFilerPtr;
