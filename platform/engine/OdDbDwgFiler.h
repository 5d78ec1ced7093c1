#pragma once
// Binary filing of object fields: what undo and copying use. A filer reads or writes one
// field at a time in a fixed binary layout; ids are stored as handles and come back as the
// ids of the filer's database.
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector2d.h"
#include "OdGeVector3d.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;

class OdDbDwgFiler : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDwgFiler);

  enum FilerType {
    kFileFiler = 0, kCopyFiler = 1, kUndoFiler = 2, kBagFiler = 3, kIdXlateFiler = 4,
    kPageFiler = 5, kDeepCloneFiler = 6, kIdFiler = 7, kPurgeFiler = 8, kWblockCloneFiler = 9
  };
  enum SeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };

  virtual FilerType filerType() const = 0;
  virtual OdDbDatabase* database() const = 0;

  // Position in bytes.
  virtual OdUInt64 tell() const = 0;
  virtual void seek(OdInt64 offset, int seekType = kSeekFromStart) = 0;

  // Raw bytes: the primitives every other field goes through. Reading past the end raises
  // OdError(eEndOfFile).
  virtual void rdBytes(void* buffer, OdUInt32 count) = 0;
  virtual void wrBytes(const void* buffer, OdUInt32 count) = 0;

  bool rdBool();
  OdInt8 rdInt8();
  OdUInt8 rdUInt8();
  OdInt16 rdInt16();
  OdInt32 rdInt32();
  OdInt64 rdInt64();
  double rdDouble();
  OdString rdString();
  OdDbHandle rdDbHandle();
  OdDbObjectId rdObjectId();
  OdDbSoftOwnershipId rdSoftOwnershipId() { return rdObjectId(); }
  OdDbHardOwnershipId rdHardOwnershipId() { return rdObjectId(); }
  OdDbSoftPointerId rdSoftPointerId() { return rdObjectId(); }
  OdDbHardPointerId rdHardPointerId() { return rdObjectId(); }
  OdGePoint2d rdPoint2d();
  OdGePoint3d rdPoint3d();
  OdGeVector2d rdVector2d();
  OdGeVector3d rdVector3d();
  const void* rdAddress();

  void wrBool(bool value);
  void wrInt8(OdInt8 value);
  void wrUInt8(OdUInt8 value);
  void wrInt16(OdInt16 value);
  void wrInt32(OdInt32 value);
  void wrInt64(OdInt64 value);
  void wrDouble(double value);
  void wrString(const OdString& value);
  void wrDbHandle(const OdDbHandle& value);
  void wrObjectId(const OdDbObjectId& value);
  void wrSoftOwnershipId(const OdDbObjectId& value) { wrObjectId(value); }
  void wrHardOwnershipId(const OdDbObjectId& value) { wrObjectId(value); }
  void wrSoftPointerId(const OdDbObjectId& value) { wrObjectId(value); }
  void wrHardPointerId(const OdDbObjectId& value) { wrObjectId(value); }
  void wrPoint2d(const OdGePoint2d& value);
  void wrPoint3d(const OdGePoint3d& value);
  void wrVector2d(const OdGeVector2d& value);
  void wrVector3d(const OdGeVector3d& value);
  // Undo records begin with the address of the class that replays them; see OdDbUndoFiler.
  virtual void wrAddress(const void* address);
};

typedef OdSmartPtr<OdDbDwgFiler> OdDbDwgFilerPtr;
