#pragma once
// Keeps the finished undo steps of a database: the program supplies one (through the host
// services, MakeUndoController, or the database's newUndoController); the engine's own keeps them in memory.
#include "OdRxIterator.h"
#include "OdRxObject.h"

class OdStreamBuf;

class OdDbUndoController : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUndoController);

  // Stores a record: numBytes bytes of the stream from its current position, and its type.
  virtual void pushData(OdStreamBuf* stream, OdUInt32 numBytes, OdUInt8 type) = 0;
  virtual bool hasData() const = 0;
  // Writes the newest record's bytes into the stream and removes it; returns its type.
  // OdError(eEndOfFile) when there is none.
  virtual OdUInt8 popData(OdStreamBuf* stream) = 0;
  // The records' types, newest first (objects are OdDbUndoControllerRecord).
  virtual OdRxIteratorPtr newIterator() = 0;
  virtual void clearData() = 0;
};

typedef OdSmartPtr<OdDbUndoController> OdDbUndoControllerPtr;

// One record of an undo controller's iterator.
class OdDbUndoControllerRecord : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUndoControllerRecord);
  virtual OdUInt8 type() const = 0;
};

typedef OdSmartPtr<OdDbUndoControllerRecord> OdDbUndoControllerRecordPtr;
