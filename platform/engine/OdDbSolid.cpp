/*
 * Holds the corners and normal as kept DXF tags: the accessors interpret the tags at each call,
 * and setPoints() replaces the whole list.
 */
#include "OdDbSolid.h"

#include "OdDbKeptTags.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbSolid, OdDbUnknownEntity, "SOLID")

OdDbSolid::OdDbSolid() { setRecordName(OdString(u"SOLID")); }

OdGePoint3d OdDbSolid::pointAt(int index) const
{
  return OdDbKeptTags(dxfExtraTags()).cornerOf(index);
}

OdGeVector3d OdDbSolid::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }

void OdDbSolid::setPoints(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3)
{
  assertWriteEnabled();
  OdDbDxfExtraTags& tags = dxfExtraTagsForWrite();
  tags.clear();
  const OdString kWhere(u"*");
  auto add = [&](int code, const QString& value) { tags.push_back(OdDbDxfExtraTag{ code, OdString(value), kWhere }); };
  add(100, QStringLiteral("AcDbTrace"));
  const OdGePoint3d* corners[] = { &p0, &p1, &p2, &p3 };
  // The corner number is added to each code, so corner 2 goes to 12, 22 and 32. Seventeen
  // significant digits bring a double back unchanged.
  for (int i = 0; i < 4; ++i)
  {
    add(10 + i, QString::number(corners[i]->x, 'g', 17));
    add(20 + i, QString::number(corners[i]->y, 'g', 17));
    add(30 + i, QString::number(corners[i]->z, 'g', 17));
  }
}
