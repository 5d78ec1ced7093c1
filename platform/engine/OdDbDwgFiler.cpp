/*
 * Builds the typed reads and writes of a binary filer on two virtual primitives, rdBytes and
 * wrBytes. Scalars pass as their bytes in memory, with no tag or type mark, so a reader must ask
 * for the same types in the same order as they were written. Points and vectors are split into
 * doubles, strings carry a length, and object ids pass as handles that the reading filer's
 * database turns back into ids.
 */
#include "OdDbDwgFiler.h"
#include "OdDbIdFiler.h"

#include "OdDbDatabase.h"
#include "OdError.h"

#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDwgFiler, OdRxObject)

namespace {
template <typename T> T rd(OdDbDwgFiler* f)
{
  T v;
  f->rdBytes(&v, sizeof(T));
  return v;
}
template <typename T> void wr(OdDbDwgFiler* f, T v) { f->wrBytes(&v, sizeof(T)); }
}  // namespace

bool OdDbDwgFiler::rdBool() { return rd<OdUInt8>(this) != 0; }
OdInt8 OdDbDwgFiler::rdInt8() { return rd<OdInt8>(this); }
OdUInt8 OdDbDwgFiler::rdUInt8() { return rd<OdUInt8>(this); }
OdInt16 OdDbDwgFiler::rdInt16() { return rd<OdInt16>(this); }
OdInt32 OdDbDwgFiler::rdInt32() { return rd<OdInt32>(this); }
OdInt64 OdDbDwgFiler::rdInt64() { return rd<OdInt64>(this); }
double OdDbDwgFiler::rdDouble() { return rd<double>(this); }

// The count is in UTF-16 units of two bytes: "abc" is a 3 followed by 6 bytes, 10 in all. A
// negative count raises eDwgObjectImproperlyRead before anything is allocated.
OdString OdDbDwgFiler::rdString()
{
  OdInt32 n = rdInt32();
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  if (n == 0)
    return OdString();
  // The buffer needs no filling first, as rdBytes overwrites the whole of it.
  QString s(n, Qt::Uninitialized);
  rdBytes(s.data(), static_cast<OdUInt32>(n) * 2);
  return OdString(std::move(s));
}

OdDbHandle OdDbDwgFiler::rdDbHandle() { return OdDbHandle(rd<OdUInt64>(this)); }

OdDbObjectId OdDbDwgFiler::rdObjectId()
{
  OdDbHandle h = rdDbHandle();
  // A null handle gives a null id without asking the database; a filer with no database gives null
  // for any handle.
  if (h.isNull())
    return OdDbObjectId();
  OdDbDatabase* db = database();
  return db ? db->getOdDbObjectId(h, true) : OdDbObjectId();
}

OdGePoint2d OdDbDwgFiler::rdPoint2d()
{
  // Separate statements fix the order x, then y; as constructor arguments the reads could run in
  // either order.
  double x = rdDouble();
  double y = rdDouble();
  return OdGePoint2d(x, y);
}
OdGePoint3d OdDbDwgFiler::rdPoint3d()
{
  double x = rdDouble();
  double y = rdDouble();
  double z = rdDouble();
  return OdGePoint3d(x, y, z);
}
OdGeVector2d OdDbDwgFiler::rdVector2d()
{
  double x = rdDouble();
  double y = rdDouble();
  return OdGeVector2d(x, y);
}
OdGeVector3d OdDbDwgFiler::rdVector3d()
{
  double x = rdDouble();
  double y = rdDouble();
  double z = rdDouble();
  return OdGeVector3d(x, y, z);
}
const void* OdDbDwgFiler::rdAddress() { return reinterpret_cast<const void*>(rd<OdUInt64>(this)); }

// The explicit OdUInt8 keeps a flag at one byte, the width rdBool reads.
void OdDbDwgFiler::wrBool(bool v) { wr<OdUInt8>(this, v ? 1 : 0); }
void OdDbDwgFiler::wrInt8(OdInt8 v) { wr(this, v); }
void OdDbDwgFiler::wrUInt8(OdUInt8 v) { wr(this, v); }
void OdDbDwgFiler::wrInt16(OdInt16 v) { wr(this, v); }
void OdDbDwgFiler::wrInt32(OdInt32 v) { wr(this, v); }
void OdDbDwgFiler::wrInt64(OdInt64 v) { wr(this, v); }
void OdDbDwgFiler::wrDouble(double v) { wr(this, v); }

void OdDbDwgFiler::wrString(const OdString& v)
{
  const QString& s = v.qstr();
  wrInt32(static_cast<OdInt32>(s.size()));
  if (!s.isEmpty())
    wrBytes(s.constData(), static_cast<OdUInt32>(s.size()) * 2);
}

void OdDbDwgFiler::wrDbHandle(const OdDbHandle& v) { wr<OdUInt64>(this, v.value()); }
void OdDbDwgFiler::wrObjectId(const OdDbObjectId& v)
{
  // A filer gathering references takes the id itself.
  if (filerType() == kIdFiler)
    if (OdDbIdFiler* ids = dynamic_cast<OdDbIdFiler*>(this)) {
      if (!v.isNull())
        ids->noteReference(v);
      // For such a filer the id is only noted, so no handle reaches wrBytes.
      return;
    }
  wrDbHandle(v.isNull() ? OdDbHandle() : v.getHandle());
}

void OdDbDwgFiler::wrPoint2d(const OdGePoint2d& p)
{
  wrDouble(p.x);
  wrDouble(p.y);
}
void OdDbDwgFiler::wrPoint3d(const OdGePoint3d& p)
{
  wrDouble(p.x);
  wrDouble(p.y);
  wrDouble(p.z);
}
void OdDbDwgFiler::wrVector2d(const OdGeVector2d& p)
{
  wrDouble(p.x);
  wrDouble(p.y);
}
void OdDbDwgFiler::wrVector3d(const OdGeVector3d& p)
{
  wrDouble(p.x);
  wrDouble(p.y);
  wrDouble(p.z);
}
// The pointer is stored as a 64-bit integer, which has meaning only within the running process.
void OdDbDwgFiler::wrAddress(const void* a) { wr<OdUInt64>(this, reinterpret_cast<OdUInt64>(a)); }
