#pragma once
// A stream over a growable buffer in memory.
#include <QByteArray>
#include "OdStreamBuf.h"

class OdMemoryStream : public OdStreamBuf
{
public:
  ODRX_DECLARE_MEMBERS(OdMemoryStream);

  // A new empty stream, or one over a copy of the bytes, positioned at the start.
  static OdSmartPtr<OdMemoryStream> createNew(const QByteArray& initial = QByteArray());

  const QByteArray& data() const { return m_data; }
  void setData(const QByteArray& bytes) { m_data = bytes; m_pos = 0; }

  bool isEof() override { return m_pos >= OdUInt64(m_data.size()); }
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return OdUInt64(m_data.size()); }
  void truncate() override { m_data.truncate(qsizetype(m_pos)); }
  OdUInt64 seek(OdInt64 offset, SeekType seekType) override;
  void getBytes(void* buffer, OdUInt32 numBytes) override;
  void putBytes(const void* buffer, OdUInt32 numBytes) override;

private:
  QByteArray m_data;
  OdUInt64 m_pos = 0;
};

typedef OdSmartPtr<OdMemoryStream> OdMemoryStreamPtr;
