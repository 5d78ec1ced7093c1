/*
 * Keeps undo records in a vector used as a stack, each a type byte with its own copy of the bytes;
 * the newest is at the back, where pushes and pops take place.
 */
#pragma once
// The engine's own undo controller: every record in memory.
#include "OdDbUndoController.h"

#include <QByteArray>

#include <vector>

class OdDbMemoryUndoController : public OdDbUndoController
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMemoryUndoController);

  void pushData(OdStreamBuf* stream, OdUInt32 numBytes, OdUInt8 type) override;
  bool hasData() const override { return !m_records.empty(); }
  OdUInt8 popData(OdStreamBuf* stream) override;
  OdRxIteratorPtr newIterator() override;
  void clearData() override { m_records.clear(); }

private:
  struct Record
  {
    OdUInt8 type;
    QByteArray data;
  };
  std::vector<Record> m_records;
};
