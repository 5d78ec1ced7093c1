#pragma once
// Filing of object fields as DXF group codes: DXF files and result-buffer lists.
//
// Reading: nextItem() gives the group code of the next tag of the current object (-1 at its
// end); the rd* functions give the value of that tag (rdPoint3d also takes the 20 and 30
// tags that follow a 10). Writing: each wr* call writes one tag (points write three).
#include <cstddef>
#include "OdDbObject.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;

class OdDbDxfFiler : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDxfFiler);

  enum FilerType { kFileFiler = 0, kBagFiler = 3 };

  virtual OdDbDatabase* database() const = 0;
  virtual FilerType filerType() const { return kFileFiler; }
  // The release being read or written (OdDb::DwgVersion).
  virtual int dwgVersion() const = 0;
  // Significant digits of reals written.
  virtual int precision() const { return 16; }

  // ---- Reading ---------------------------------------------------------------------------
  // Group code of the next tag of the object; -1 when the object ends (the next record's 0).
  virtual int nextItem() = 0;
  // The next nextItem() gives the current tag again.
  virtual void pushBackItem() = 0;
  // Whether the object has no tags left.
  virtual bool atEndOfObject() = 0;
  // The last subclass marker (100) read in this object; empty before the first.
  virtual OdString currentSubclass() const = 0;
  // Whether the last subclass marker read is the given one (ASCII).
  virtual bool atSubclass(const char* name) const;

  virtual OdString rdString() = 0;
  // The value as the file writes it (numbers as text), for tags kept uninterpreted.
  virtual OdString rdRawText() { return rdString(); }
  virtual double rdDouble() = 0;
  virtual OdInt64 rdInt64() = 0;
  OdInt32 rdInt32() { return static_cast<OdInt32>(rdInt64()); }
  OdInt16 rdInt16() { return static_cast<OdInt16>(rdInt64()); }
  OdInt8 rdInt8() { return static_cast<OdInt8>(rdInt64()); }
  OdUInt8 rdUInt8() { return static_cast<OdUInt8>(rdInt64()); }
  bool rdBool() { return rdInt64() != 0; }
  double rdAngle() { return rdDouble(); }
  virtual OdDbHandle rdHandle() = 0;
  // The id of the handle value (a stub is made for a handle not seen yet).
  virtual OdDbObjectId rdObjectId() = 0;
  // The record named by the tag's value in a table of the database (layers named by entities
  // that the file does not define are added; other missing names read as null).
  enum SymbolKind { kLayerRef, kLinetypeRef, kTextStyleRef, kDimStyleRef, kBlockRef };
  virtual OdDbObjectId rdSymbolRef(SymbolKind kind);
  // The current tag is x; the y (and z) tags follow. A missing z reads as 0.
  virtual OdGePoint3d rdPoint3d() = 0;
  OdGePoint2d rdPoint2d();
  OdGeVector3d rdVector3d();

  // ---- Writing ---------------------------------------------------------------------------
  virtual void wrString(int code, const OdString& value) = 0;
  void wrName(int code, const OdString& value) { wrString(code, value); }
  virtual void wrDouble(int code, double value, int precision = -1) = 0;
  virtual void wrInt64(int code, OdInt64 value) = 0;
  void wrInt32(int code, OdInt32 value) { wrInt64(code, value); }
  void wrInt16(int code, OdInt16 value) { wrInt64(code, value); }
  void wrInt8(int code, OdInt8 value) { wrInt64(code, value); }
  void wrUInt8(int code, OdUInt8 value) { wrInt64(code, value); }
  void wrBool(int code, bool value) { wrInt64(code, value ? 1 : 0); }
  void wrAngle(int code, double value) { wrDouble(code, value); }
  virtual void wrHandle(int code, const OdDbHandle& value) = 0;
  // A null id writes handle 0.
  void wrObjectId(int code, const OdDbObjectId& id);
  // Writes the id only when it is not null.
  void wrObjectIdOpt(int code, const OdDbObjectId& id);
  void wrSubclassMarker(const OdString& name) { wrString(100, name); }
  // A marker text made once per marker (subclass markers are written for every object).
  static const OdString& marker(const char16_t* name);
  // The name of a symbol-table record (code 2, 6, 7, 8, ...); nothing for a null id.
  void wrSymbolRef(int code, const OdDbObjectId& id);
  virtual void wrPoint2d(int code, const OdGePoint2d& p);
  virtual void wrPoint3d(int code, const OdGePoint3d& p);
  void wrVector3d(int code, const OdGeVector3d& v);
  // Binary data as hexadecimal (310-319, 1004), in pieces of 127 bytes.
  void wrBinaryChunk(int code, const OdUInt8* data, OdUInt32 size);
  // Tags an object keeps uninterpreted: the filer writes each at the end of its subclass
  // section (before the next marker, or at flushExtraTags).
  virtual void setExtraTags(const OdDbDxfExtraTags* tags) { Q_UNUSED(tags); }
  virtual void flushExtraTags() {}
  // Whether fields at their default values are written too (a file leaves them out).
  virtual bool includesDefaultValues() const { return false; }
  // Reading: an upper bound of the items left in the record. A count that the record states
  // (vertices, knots) is checked against it before anything is reserved for it.
  virtual std::size_t itemsLeft() const { return 0; }
};

typedef OdSmartPtr<OdDbDxfFiler> OdDbDxfFilerPtr;
