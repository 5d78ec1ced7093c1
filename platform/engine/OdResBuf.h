#pragma once
// The engine's result buffer: one typed value with a type code (a DXF group code or a
// 5000-range result-buffer code), linked into chains through next().
//
// The value's kind follows from the code (OdDxfCode::_getType); integers of every width
// are read with any integer getter, reals and integers convert into one another, and a
// getter of an unrelated kind (a string from a number) raises OdError(eInvalidResBuf).
#include <QByteArray>
#include "OdArray.h"
#include "OdGePoint3d.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdDbStub;
class OdDbObjectId;
class OdDbDatabase;
class OdResBuf;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

class OdResBuf : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdResBuf);

  enum ValueType {
    kRtNone = 5000,     // no value / end of list
    kRtDouble = 5001,
    kRtPoint2d = 5002,
    kRtInt16 = 5003,
    kRtAngle = 5004,
    kRtString = 5005,
    kRtEntName = 5006,
    kRtPickSet = 5007,
    kRtOrient = 5008,
    kRtPoint3d = 5009,
    kRtInt32 = 5010,
    kRtListBeg = 5016,
    kRtListEnd = 5017,
    kRtDote = 5018,     // dotted pair
    kRtNil = 5019,
    kRtT = 5021,

    kDxfInvalid = -9999,
    kDxfXDataStart = -3,
    kDxfHeaderId = -2,
    kDxfEnd = -1,
    kDxfStart = 0,
    kDxfText = 1,
    kDxfName = 2,
    kDxfHandle = 5,
    kDxfLinetypeName = 6,
    kDxfTextStyleName = 7,
    kDxfLayerName = 8,
    kDxfCLShapeText = 9,
    kDxfXCoord = 10,
    kDxfYCoord = 20,
    kDxfZCoord = 30,
    kDxfElevation = 38,
    kDxfThickness = 39,
    kDxfReal = 40,
    kDxfAngle = 50,
    kDxfColor = 62,
    kDxfInt16 = 70,
    kDxfInt32 = 90,
    kDxfSubclass = 100,
    kDxfEmbeddedObjectStart = 101,
    kDxfControlString = 102,
    kDxfNormalX = 210,
    kDxfInt64 = 160,
    kDxfInt8 = 280,
    kDxfBool = 290,
    kDxfXTextString = 300,
    kDxfBinaryChunk = 310,
    kDxfArbHandle = 320,
    kDxfSoftPointerId = 330,
    kDxfHardPointerId = 340,
    kDxfSoftOwnershipId = 350,
    kDxfHardOwnershipId = 360,
    kDxfLineWeight = 370,
    kDxfPlotStyleNameType = 380,
    kDxfPlotStyleNameId = 390,
    kDxfComment = 999,
    kDxfXdAsciiString = 1000,
    kDxfRegAppName = 1001,
    kDxfXdControlString = 1002,
    kDxfXdLayerName = 1003,
    kDxfXdBinaryChunk = 1004,
    kDxfXdHandle = 1005,
    kDxfXdXCoord = 1010,
    kDxfXdWorldXCoord = 1011,
    kDxfXdWorldXDisp = 1012,
    kDxfXdWorldXDir = 1013,
    kDxfXdReal = 1040,
    kDxfXdDist = 1041,
    kDxfXdScale = 1042,
    kDxfXdInteger16 = 1070,
    kDxfXdInteger32 = 1071
  };

  OdResBuf();
  ~OdResBuf() override;

  // A new buffer of the type (no value yet, or the value given).
  static OdResBufPtr newRb(int restype = kRtNone);
  static OdResBufPtr newRb(int restype, const OdString& value);
  static OdResBufPtr newRb(int restype, const OdChar* value);
  static OdResBufPtr newRb(int restype, const char* value); // UTF-8 text
  static OdResBufPtr newRb(int restype, double value);
  static OdResBufPtr newRb(int restype, bool value);
  static OdResBufPtr newRb(int restype, OdInt16 value);
  static OdResBufPtr newRb(int restype, OdInt32 value);
  static OdResBufPtr newRb(int restype, OdInt64 value);
  static OdResBufPtr newRb(int restype, OdUInt32 value) { return newRb(restype, OdInt64(value)); }
  static OdResBufPtr newRb(int restype, OdUInt64 value) { return newRb(restype, OdInt64(value)); }
  static OdResBufPtr newRb(int restype, const OdGePoint2d& value);
  static OdResBufPtr newRb(int restype, const OdGePoint3d& value);
  static OdResBufPtr newRb(int restype, const OdGeVector3d& value);

  int restype() const { return m_type; }
  // Changes the type code; the value stays.
  void setRestype(int restype) { m_type = restype; }
  // Whether a value has been set.
  bool hasValue() const { return m_kind != kNone; }

  OdString getString() const;
  void setString(const OdString& value);
  double getDouble() const;
  void setDouble(double value);
  bool getBool() const;
  void setBool(bool value);
  OdInt8 getInt8() const { return OdInt8(getInt64()); }
  void setInt8(OdInt8 value) { setInt64(value); }
  OdInt16 getInt16() const { return OdInt16(getInt64()); }
  void setInt16(OdInt16 value) { setInt64(value); }
  OdInt32 getInt32() const { return OdInt32(getInt64()); }
  void setInt32(OdInt32 value) { setInt64(value); }
  OdInt64 getInt64() const;
  void setInt64(OdInt64 value);
  OdGePoint2d getPoint2d() const;
  void setPoint2d(const OdGePoint2d& value);
  OdGePoint3d getPoint3d() const;
  void setPoint3d(const OdGePoint3d& value);
  OdGeVector3d getVector3d() const { return getPoint3d().asVector(); }
  void setVector3d(const OdGeVector3d& v) { setPoint3d(OdGePoint3d(v.x, v.y, v.z)); }
  OdBinaryData getBinaryChunk() const;
  void setBinaryChunk(const OdBinaryData& value);
  QByteArray getBytes() const;
  void setBytes(const QByteArray& value);
  // A handle as its hexadecimal text (codes 5, 105, 320..329, 1005).
  OdString getHandleText() const;
  void setHandleText(const OdString& hex);
  // The object reference of an object-id or entity-name code (the database's stub).
  OdDbStub* getObjectStub() const;
  void setObjectStub(OdDbStub* stub);
  // The same as an object id (include OdDbObjectId.h to use them); db is not needed here.
  OdDbObjectId getObjectId(OdDbDatabase* db = nullptr) const;
  void setObjectId(const OdDbObjectId& id);
  // Any engine object (selection sets and other values without a type of their own).
  OdRxObjectPtr getRxObject() const;
  void setRxObject(OdRxObject* object);

  // Chains.
  OdResBuf* next() const { return m_next.get(); }
  OdResBufPtr nextPtr() const { return m_next; }
  // Links next after this buffer and returns what followed before.
  OdResBufPtr setNext(OdResBuf* next);
  // The last buffer of the chain that starts here.
  OdResBuf* last();
  // Links rb (and its own chain) after this buffer, in front of what followed; returns rb.
  OdResBuf* insert(OdResBuf* rb);
  // The number of buffers from this one to the end.
  int chainLength() const;
  // A deep copy of the chain from this buffer on.
  OdResBufPtr copyChain() const;
  // Type and value of other (not its chain).
  void copyFrom(const OdRxObject* other) override;

  // Same type and equal value (the chain is not compared).
  bool operator==(const OdResBuf& other) const;
  bool operator!=(const OdResBuf& other) const { return !(*this == other); }
  bool isEqualTo(const OdRxObject* other) const override;

private:
  enum Kind { kNone, kText, kReal, kInteger, kBoolean, kPoint, kBinary, kStub, kObject };
  [[noreturn]] void wrongKind() const;

  int m_type = kRtNone;
  Kind m_kind = kNone;
  QString m_text;
  QByteArray m_bytes;
  double m_real[3] = { 0.0, 0.0, 0.0 };
  OdInt64 m_int = 0;
  OdDbStub* m_stub = nullptr;
  OdRxObjectPtr m_object;
  OdResBufPtr m_next;
};
