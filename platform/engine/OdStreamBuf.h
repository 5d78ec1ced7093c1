#pragma once
// A stream of bytes (file or memory). Reading past the end raises OdError(eEndOfFile);
// operations a stream does not support raise OdError(eNotApplicable).
#include "OdRxObject.h"
#include "OdString.h"

class OdStreamBuf : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdStreamBuf);

  enum SeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };

  virtual OdString fileName();
  virtual bool isEof();
  virtual OdUInt64 tell();
  virtual OdUInt64 length();
  virtual void truncate();
  virtual void rewind();
  // Moves to the position and returns it; OdError(eInvalidInput) for a position before the start.
  virtual OdUInt64 seek(OdInt64 offset, SeekType seekType);
  virtual OdUInt8 getByte();
  virtual void getBytes(void* buffer, OdUInt32 numBytes);
  virtual void putByte(OdUInt8 value);
  virtual void putBytes(const void* buffer, OdUInt32 numBytes);
  // Copies the bytes [sourceStart, sourceEnd) of this stream (all remaining bytes from the
  // current position when both are 0) to the destination's current position.
  virtual void copyDataTo(OdStreamBuf* destination, OdUInt64 sourceStart = 0, OdUInt64 sourceEnd = 0);
  virtual OdUInt32 getShareMode();
};

typedef OdSmartPtr<OdStreamBuf> OdStreamBufPtr;
