/*
 * Holds one value under a kind tag and moves it between C++ types, result buffers and a binary
 * filer. The tag decides which field counts: m_int for integers, flags and enumerations, m_real
 * for doubles and dates, m_xyz for points and vectors, with text and ids in their own fields. The
 * conversion operators go through integral, real and isPoint, so the rules for mismatched kinds
 * sit there. Write and Read must stay in step case by case, while a trip through a result buffer
 * may change the kind.
 */
#include "CFxResBufVariant.h"

#include "OdDbDwgFiler.h"
#include "OdDxfCode.h"
#include "OdResBuf.h"

#include <cmath>

CFxResBufVariant::CFxResBufVariant(short v) : m_type(kShort), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(int v) : m_type(kInt), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(long v) : m_type(kLong), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(unsigned long v) : m_type(kULong), m_int(static_cast<long long>(v)) {}
CFxResBufVariant::CFxResBufVariant(unsigned int v) : m_type(kULong), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(bool v) : m_type(kBool), m_int(v ? 1 : 0) {}
CFxResBufVariant::CFxResBufVariant(signed char v) : m_type(kChar), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(double v) : m_type(kDouble), m_real(v) {}
CFxResBufVariant::CFxResBufVariant(const OdString& v) : m_type(kString), m_string(v) {}
CFxResBufVariant::CFxResBufVariant(const OdGePoint2d& v) : m_type(kPoint2d), m_xyz{v.x, v.y, 0.0} {}
CFxResBufVariant::CFxResBufVariant(const OdGePoint3d& v) : m_type(kPoint3d), m_xyz{v.x, v.y, v.z} {}
CFxResBufVariant::CFxResBufVariant(const OdGeVector3d& v) : m_type(kVector3d), m_xyz{v.x, v.y, v.z} {}
CFxResBufVariant::CFxResBufVariant(const OdDbObjectId& v) : m_type(kObjectId), m_id(v) {}
CFxResBufVariant::CFxResBufVariant(const OdDbDate& v) : m_type(kDate), m_real(v.julianDate()) {}
CFxResBufVariant::CFxResBufVariant(const OdTimeStamp& v) : m_type(kDate), m_real(v.julianFraction()) {}
CFxResBufVariant::CFxResBufVariant(OdCodePageId v) : m_type(kCodePage), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(OdDb::LineWeight v) : m_type(kLineWeight), m_int(v) {}
CFxResBufVariant::CFxResBufVariant(OdDb::ProxyImage v) : m_type(kProxyImage), m_int(v) {}

// The result of SetResBuf is dropped here; a buffer that could not be taken shows as isEmpty.
CFxResBufVariant::CFxResBufVariant(const OdResBuf* rb) { SetResBuf(rb); }

OdResBufPtr CFxResBufVariant::GetResBuf() const
{
  switch (m_type) {
  case kNone:
    return OdResBuf::newRb(OdResBuf::kRtNone);
  // These five kinds leave under one 16-bit type, so the buffer no longer tells a flag or a line
  // weight from a short.
  case kShort: case kBool: case kCodePage: case kLineWeight: case kProxyImage:
    return OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(m_int));
  case kChar:
    return OdResBuf::newRb(OdResBuf::kDxfInt8, static_cast<OdInt16>(m_int));
  case kInt: case kLong:
    return OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(m_int));
  case kULong: {
    // The full unsigned value is kept; 32-bit readers see its bits.
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt32);
    // Set as 64 bits so that 3000000000 stays positive; SetResBuf relies on this to recognise an
    // unsigned value.
    rb->setInt64(m_int);
    return rb;
  }
  case kDouble: case kDate:
    return OdResBuf::newRb(OdResBuf::kRtDouble, m_real);
  case kString:
    return OdResBuf::newRb(OdResBuf::kRtString, m_string);
  case kPoint2d:
    return OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(m_xyz[0], m_xyz[1]));
  case kPoint3d: case kVector3d:
    return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(m_xyz[0], m_xyz[1], m_xyz[2]));
  case kObjectId: {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtEntName);
    rb->setObjectStub(m_id.stub());
    return rb;
  }
  }
  return OdResBuf::newRb(OdResBuf::kRtNone);
}

bool CFxResBufVariant::SetResBuf(const OdResBuf* rb)
{
  *this = CFxResBufVariant();
  // The old value is already gone at this point, so every false return leaves the variant empty,
  // unlike a failed Read.
  if (!rb || !rb->hasValue())
    return false;
  const int code = rb->restype();
  // Ids are picked out first because the switch below has no case for them.
  if (OdDxfCode::isObjectId(code)) {
    *this = CFxResBufVariant(OdDbObjectId(rb->getObjectStub()));
    return true;
  }
  switch (OdDxfCode::_getType(code)) {
  case OdDxfCode::Bool:
    *this = CFxResBufVariant(rb->getBool());
    return true;
  case OdDxfCode::Integer8:
    *this = CFxResBufVariant(static_cast<signed char>(rb->getInt8()));
    return true;
  case OdDxfCode::Integer16:
    *this = CFxResBufVariant(static_cast<short>(rb->getInt16()));
    return true;
  case OdDxfCode::Integer32: {
    // Read as 64 bits to see the upper half of the unsigned range: 3000000000 becomes kULong,
    // while -1 and 5 become kLong. A small kULong such as 5 therefore comes back from a buffer as
    // kLong.
    const OdInt64 v = rb->getInt64();
    if (v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL)
      *this = CFxResBufVariant(static_cast<unsigned long>(v));
    else
      *this = CFxResBufVariant(static_cast<long>(static_cast<OdInt32>(v)));
    return true;
  }
  case OdDxfCode::Integer64: {
    // Kept when it fits a 32-bit value, the widest integer a variant holds.
    const OdInt64 v = rb->getInt64();
    // The limits are -2147483648 and 2147483647; 2147483648 is refused, and the variant stays
    // empty.
    if (v < -0x80000000LL || v > 0x7FFFFFFFLL)
      return false;
    *this = CFxResBufVariant(static_cast<long>(v));
    return true;
  }
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    *this = CFxResBufVariant(rb->getDouble());
    return true;
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    *this = CFxResBufVariant(rb->getString());
    return true;
  case OdDxfCode::Point:
    // Any other point code gives kPoint3d, so a vector sent out by GetResBuf returns as a point.
    if (code == OdResBuf::kRtPoint2d)
      *this = CFxResBufVariant(rb->getPoint2d());
    else
      *this = CFxResBufVariant(rb->getPoint3d());
    return true;
  default:
    return false;
  }
}

// Must list every kind kept in m_int: one left out would convert to 0 in both integral and real.
bool CFxResBufVariant::isIntegral() const
{
  switch (m_type) {
  case kShort: case kInt: case kLong: case kULong: case kBool: case kChar:
  case kCodePage: case kLineWeight: case kProxyImage:
    return true;
  default:
    return false;
  }
}

bool CFxResBufVariant::isPoint() const { return m_type == kPoint2d || m_type == kPoint3d || m_type == kVector3d; }

long long CFxResBufVariant::integral() const
{
  if (isIntegral())
    return m_int;
  // The 9.0e18 bound lies below the long long maximum of about 9.22e18, so llround cannot
  // overflow. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN and infinities give 0.
  if (m_type == kDouble || m_type == kDate) {
    // Reals round to the nearest integer; values outside the range give 0.
    if (!std::isfinite(m_real) || std::fabs(m_real) > 9.0e18)
      return 0;
    return std::llround(m_real);
  }
  return 0;
}

double CFxResBufVariant::real() const
{
  if (m_type == kDouble || m_type == kDate)
    return m_real;
  if (isIntegral())
    return double(m_int);
  return 0.0;
}

// Narrowing keeps the low bits rather than clamping: 70000 read as a short gives 4464.
CFxResBufVariant::operator short() const { return static_cast<short>(integral()); }
CFxResBufVariant::operator int() const { return static_cast<int>(integral()); }
// The step through OdInt32 gives the same result where long has 64 bits: a kULong of 4294967295
// reads as -1.
CFxResBufVariant::operator long() const { return static_cast<long>(static_cast<OdInt32>(integral())); }
// The reverse of the signed case: a held -1 reads as 4294967295, also where unsigned long is wider
// than 32 bits.
CFxResBufVariant::operator unsigned long() const { return static_cast<unsigned long>(static_cast<OdUInt32>(integral())); }
CFxResBufVariant::operator unsigned int() const { return static_cast<OdUInt32>(integral()); }
CFxResBufVariant::operator bool() const
{
  // Reals are tested directly, since integral would round 0.3 to 0 and turn it into false.
  if (m_type == kDouble || m_type == kDate)
    return m_real != 0.0;
  return integral() != 0;
}
CFxResBufVariant::operator signed char() const { return static_cast<signed char>(integral()); }
CFxResBufVariant::operator double() const { return real(); }
CFxResBufVariant::operator OdString() const { return m_type == kString ? m_string : OdString(); }
CFxResBufVariant::operator OdGePoint2d() const
{
  // Vectors count as points here, and z is dropped; text, numbers and ids give the default point.
  return isPoint() ? OdGePoint2d(m_xyz[0], m_xyz[1]) : OdGePoint2d();
}
CFxResBufVariant::operator OdGePoint3d() const
{
  return isPoint() ? OdGePoint3d(m_xyz[0], m_xyz[1], m_xyz[2]) : OdGePoint3d();
}
CFxResBufVariant::operator OdGeVector3d() const
{
  return isPoint() ? OdGeVector3d(m_xyz[0], m_xyz[1], m_xyz[2]) : OdGeVector3d();
}
CFxResBufVariant::operator OdDbObjectId() const { return m_type == kObjectId ? m_id : OdDbObjectId(); }
CFxResBufVariant::operator OdDbDate() const { return OdDbDate(real()); }
CFxResBufVariant::operator OdTimeStamp() const
{
  OdTimeStamp t;
  t.setJulianFraction(real());
  return t;
}
CFxResBufVariant::operator OdCodePageId() const { return static_cast<OdCodePageId>(integral()); }
CFxResBufVariant::operator OdDb::LineWeight() const { return static_cast<OdDb::LineWeight>(integral()); }
CFxResBufVariant::operator OdDb::ProxyImage() const { return static_cast<OdDb::ProxyImage>(integral()); }

bool operator==(const CFxResBufVariant& a, const CFxResBufVariant& b)
{
  // The kind is part of the value: a short 1 and an int 1 are not equal, though they convert
  // alike.
  if (a.m_type != b.m_type)
    return false;
  switch (a.m_type) {
  case CFxResBufVariant::kNone:
    return true;
  case CFxResBufVariant::kDouble:
  case CFxResBufVariant::kDate:
    // Exact comparison without a tolerance; a NaN is unequal even to itself.
    return a.m_real == b.m_real;
  case CFxResBufVariant::kString:
    return a.m_string == b.m_string;
  case CFxResBufVariant::kPoint2d:
  case CFxResBufVariant::kPoint3d:
  case CFxResBufVariant::kVector3d:
    // A 2D point keeps z at 0, so comparing all three coordinates is right for it too.
    return a.m_xyz[0] == b.m_xyz[0] && a.m_xyz[1] == b.m_xyz[1] && a.m_xyz[2] == b.m_xyz[2];
  case CFxResBufVariant::kObjectId:
    return a.m_id == b.m_id;
  default:
    return a.m_int == b.m_int;
  }
}

bool CFxResBufVariant::Write(OdDbDwgFiler* filer) const
{
  if (!filer)
    return false;
  // The tag goes first and no length follows, so Read knows the width of the value from the tag
  // alone. Changing a width here means changing it there.
  filer->wrUInt8(static_cast<OdUInt8>(m_type));
  switch (m_type) {
  case kNone:
    break;
  case kShort:
    filer->wrInt16(static_cast<OdInt16>(m_int));
    break;
  case kBool:
    filer->wrBool(m_int != 0);
    break;
  case kChar:
    filer->wrInt8(static_cast<OdInt8>(m_int));
    break;
  case kInt: case kLong: case kULong: case kCodePage: case kLineWeight: case kProxyImage:
    // A kULong is filed by its bits: 3000000000 goes out as -1294967296, and Read turns it back.
    filer->wrInt32(static_cast<OdInt32>(m_int));
    break;
  case kDouble: case kDate:
    filer->wrDouble(m_real);
    break;
  case kString:
    filer->wrString(m_string);
    break;
  case kPoint2d:
    filer->wrPoint2d(OdGePoint2d(m_xyz[0], m_xyz[1]));
    break;
  case kPoint3d:
    filer->wrPoint3d(OdGePoint3d(m_xyz[0], m_xyz[1], m_xyz[2]));
    break;
  case kVector3d:
    filer->wrVector3d(OdGeVector3d(m_xyz[0], m_xyz[1], m_xyz[2]));
    break;
  case kObjectId:
    filer->wrSoftPointerId(m_id);
    break;
  }
  return true;
}

bool CFxResBufVariant::Read(OdDbDwgFiler* filer)
{
  if (!filer)
    return false;
  const OdUInt8 tag = filer->rdUInt8();
  // kProxyImage is the highest tag, so a kind added after it must raise this bound. The tag byte
  // has been consumed even when the answer is false.
  if (tag > kProxyImage)
    return false;
  // The value is built in a local and assigned at the end, so a filer that throws midway leaves
  // this variant untouched. Fields the kind does not use keep their defaults.
  CFxResBufVariant v;
  v.m_type = static_cast<Type>(tag);
  switch (v.m_type) {
  case kNone:
    break;
  case kShort:
    v.m_int = filer->rdInt16();
    break;
  case kBool:
    v.m_int = filer->rdBool() ? 1 : 0;
    break;
  case kChar:
    v.m_int = filer->rdInt8();
    break;
  case kULong:
    // The cast to unsigned comes before the widening to 64 bits; without it, values above
    // 2147483647 would return negative.
    v.m_int = static_cast<OdUInt32>(filer->rdInt32());
    break;
  case kInt: case kLong: case kCodePage: case kLineWeight: case kProxyImage:
    v.m_int = filer->rdInt32();
    break;
  case kDouble: case kDate:
    v.m_real = filer->rdDouble();
    break;
  case kString:
    v.m_string = filer->rdString();
    break;
  case kPoint2d: {
    const OdGePoint2d p = filer->rdPoint2d();
    v.m_xyz[0] = p.x;
    v.m_xyz[1] = p.y;
    break;
  }
  case kPoint3d: {
    const OdGePoint3d p = filer->rdPoint3d();
    v.m_xyz[0] = p.x;
    v.m_xyz[1] = p.y;
    v.m_xyz[2] = p.z;
    break;
  }
  case kVector3d: {
    const OdGeVector3d p = filer->rdVector3d();
    v.m_xyz[0] = p.x;
    v.m_xyz[1] = p.y;
    v.m_xyz[2] = p.z;
    break;
  }
  case kObjectId:
    v.m_id = filer->rdSoftPointerId();
    break;
  }
  *this = v;
  return true;
}
