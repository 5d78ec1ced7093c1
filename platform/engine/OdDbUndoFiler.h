#pragma once
// The database's undo filer: the records of one undo step.
//
// A record is the address of the class that replays it followed by that class's payload.
// Writing an address (wrAddress) begins a record; the filer frames each record with its length
// and the handle of the object that replays it (0: the database), so a reader can always skip
// a whole record:
//   [u32 length of what follows][u64 handle][u64 class address][payload]
#include "OdDbMemoryFiler.h"

#include <vector>

class OdDbUndoFiler : public OdDbMemoryFiler
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUndoFiler);
  OdDbUndoFiler();

  // Begins a record replayed by the database.
  void wrAddress(const void* classAddress) override;
  // Begins a record replayed by the object of that handle.
  void beginRecord(OdUInt64 handle, const void* classAddress);
  // Closes the open record; the data then holds whole records only.
  void finish();
  // Drops every record, the open one too: the next record begins afresh.
  void clear()
  {
    OdDbMemoryFiler::clear();
    m_openRecord = -1;
  }
  bool isEmpty() const { return length() == 0; }

  struct Record
  {
    OdUInt64 handle;
    const void* cls;
    OdUInt64 payloadStart;   // just after the class address
    OdUInt64 end;            // just after the record
  };
  // The records of a step's bytes, oldest first. A damaged frame ends the list.
  static std::vector<Record> records(const QByteArray& step);

private:
  OdInt64 m_openRecord = -1;   // position of the open record's length field
};

typedef OdSmartPtr<OdDbUndoFiler> OdDbUndoFilerPtr;
