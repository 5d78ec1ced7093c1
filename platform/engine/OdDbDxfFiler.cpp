/*
 * Builds the compound DXF fields from the virtual single-tag calls that a concrete filer supplies.
 * Points become one real per coordinate, binary data becomes strings of hexadecimal digits, and
 * references pass as handles or as symbol names looked up in the database.
 */
#include "OdDbDxfFiler.h"

#include <unordered_map>

#include "OdDbDatabase.h"
#include "OdDbStandardContents.h"
#include "OdDbSymbolTableRecord.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDxfFiler, OdRxObject)

bool OdDbDxfFiler::atSubclass(const char* name) const { return currentSubclass() == OdString(name); }

// Pass only literals: a buffer reused for other text would get the string cached for its address.
// The map is per thread, so it needs no lock, and its elements stay put when it grows, so a
// returned reference holds until the thread ends.
const OdString& OdDbDxfFiler::marker(const char16_t* name)
{
  // Markers are literals: their address identifies them.
  static thread_local std::unordered_map<const char16_t*, OdString> cache;
  auto it = cache.find(name);
  if (it == cache.end())
    it = cache.emplace(name, OdString(name)).first;
  return it->second;
}

OdGePoint2d OdDbDxfFiler::rdPoint2d()
{
  // Reading through rdPoint3d also consumes a z tag that follows, and z is dropped.
  OdGePoint3d p = rdPoint3d();
  return OdGePoint2d(p.x, p.y);
}

OdGeVector3d OdDbDxfFiler::rdVector3d()
{
  OdGePoint3d p = rdPoint3d();
  return OdGeVector3d(p.x, p.y, p.z);
}

void OdDbDxfFiler::wrObjectId(int code, const OdDbObjectId& id)
{
  wrHandle(code, id.isNull() ? OdDbHandle() : id.getHandle());
}

void OdDbDxfFiler::wrObjectIdOpt(int code, const OdDbObjectId& id)
{
  if (!id.isNull())
    wrHandle(code, id.getHandle());
}

void OdDbDxfFiler::wrPoint2d(int code, const OdGePoint2d& p)
{
  wrDouble(code, p.x);
  wrDouble(code + 10, p.y);
}

void OdDbDxfFiler::wrPoint3d(int code, const OdGePoint3d& p)
{
  // Code 11 gives tags 11, 21 and 31.
  wrDouble(code, p.x);
  wrDouble(code + 10, p.y);
  wrDouble(code + 20, p.z);
}

void OdDbDxfFiler::wrVector3d(int code, const OdGeVector3d& v)
{
  wrPoint3d(code, OdGePoint3d(v.x, v.y, v.z));
}

void OdDbDxfFiler::wrBinaryChunk(int code, const OdUInt8* data, OdUInt32 size)
{
  static const char hex[] = "0123456789ABCDEF";
  OdUInt32 pos = 0;
  // The body runs at least once, so a size of 0 still writes one empty tag. 300 bytes give pieces
  // of 127, 127 and 46.
  do
  {
    OdUInt32 n = size - pos < 127 ? size - pos : 127;
    QString s;
    s.reserve(static_cast<int>(n * 2));
    for (OdUInt32 i = 0; i < n; ++i)
    {
      s += QLatin1Char(hex[data[pos + i] >> 4]);
      s += QLatin1Char(hex[data[pos + i] & 15]);
    }
    wrString(code, OdString(s));
    pos += n;
  } while (pos < size);
}

OdDbObjectId OdDbDxfFiler::rdSymbolRef(SymbolKind kind)
{
  return OdDbStandardContents::lookupSymbol(database(), kind, rdString(), kind == kLayerRef);
}

void OdDbDxfFiler::wrSymbolRef(int code, const OdDbObjectId& id)
{
  if (!id.isNull())
    wrString(code, OdDbSymbolTableRecord::nameOf(id));
}
