#pragma once
// CFxResBufVariant: one typed value that converts to and from a result buffer and is read and
// written through a binary filer. Undo records keep the old values of variables this way.
//
// Conversions between numeric kinds are numeric (a variant holding a short converts to double
// and so on); a point converts to another point kind (z dropped or 0); a value that has no
// meaning in the asked type converts to that type's zero (0, false, empty text, null id).
// long and unsigned long are 32-bit values, as in drawings and undo records: they are filed
// and converted with 32 bits.
#include "OdCodePage.h"
#include "OdDb.h"
#include "OdDbDate.h"
#include "OdResult.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"
#include "OdTimeStamp.h"

class OdDbDwgFiler;
class OdResBuf;
template <class T> class OdSmartPtr;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

class CFxResBufVariant
{
public:
  // The kind of value held; the numbers are also the tag written before the value by Write.
  enum Type {
    kNone = 0,
    kShort = 1,
    kInt = 2,
    kLong = 3,
    kULong = 4,
    kBool = 5,
    kChar = 6,
    kDouble = 7,
    kString = 8,
    kPoint2d = 9,
    kPoint3d = 10,
    kVector3d = 11,
    kObjectId = 12,
    kDate = 13,
    kCodePage = 14,
    kLineWeight = 15,
    kProxyImage = 16
  };

  CFxResBufVariant() = default;
  CFxResBufVariant(short v);
  CFxResBufVariant(int v);
  CFxResBufVariant(long v);
  CFxResBufVariant(unsigned long v);
  CFxResBufVariant(unsigned int v);  // held as unsigned long
  CFxResBufVariant(bool v);
  CFxResBufVariant(signed char v);
  CFxResBufVariant(double v);
  CFxResBufVariant(const OdString& v);
  CFxResBufVariant(const OdGePoint2d& v);
  CFxResBufVariant(const OdGePoint3d& v);
  CFxResBufVariant(const OdGeVector3d& v);
  CFxResBufVariant(const OdDbObjectId& v);
  CFxResBufVariant(const OdDbDate& v);
  // A date; it converts back to OdDbDate and OdTimeStamp.
  CFxResBufVariant(const OdTimeStamp& v);
  CFxResBufVariant(OdCodePageId v);
  CFxResBufVariant(OdDb::LineWeight v);
  CFxResBufVariant(OdDb::ProxyImage v);
  // The value of a result buffer (null or an unknown type: no value).
  explicit CFxResBufVariant(const OdResBuf* rb);

  Type type() const { return m_type; }
  bool isEmpty() const { return m_type == kNone; }

  // A new result buffer holding the value (type 5000 for no value).
  OdResBufPtr GetResBuf() const;
  // Replaces the value with that of a result buffer; false (and no value) when the buffer is
  // null or of a type that holds none of the kinds above.
  bool SetResBuf(const OdResBuf* rb);

  // Writes the kind and the value; Read restores exactly what Write wrote. Read answers false,
  // leaving the variant unchanged, when the filer holds no variant at its position.
  bool Write(OdDbDwgFiler* filer) const;
  bool Read(OdDbDwgFiler* filer);

  operator short() const;
  operator int() const;
  operator long() const;
  operator unsigned long() const;
  operator unsigned int() const;
  operator bool() const;
  operator signed char() const;
  operator double() const;
  operator OdString() const;
  operator OdGePoint2d() const;
  operator OdGePoint3d() const;
  operator OdGeVector3d() const;
  operator OdDbObjectId() const;
  operator OdDbDate() const;
  operator OdTimeStamp() const;
  operator OdCodePageId() const;
  operator OdDb::LineWeight() const;
  operator OdDb::ProxyImage() const;

  friend bool operator==(const CFxResBufVariant& a, const CFxResBufVariant& b);
  friend bool operator!=(const CFxResBufVariant& a, const CFxResBufVariant& b) { return !(a == b); }

private:
  bool isIntegral() const;
  bool isPoint() const;
  long long integral() const;
  double real() const;

  Type m_type = kNone;
  long long m_int = 0;      // every integral kind, the code page and the enumerations
  double m_real = 0.0;      // double, date (Julian days)
  double m_xyz[3] = {0.0, 0.0, 0.0};
  OdString m_string;
  OdDbObjectId m_id;
};
