#include "OdDbSolid.h"

#include "OdDbKeptTags.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbSolid, OdDbUnknownEntity, "SOLID")

OdDbSolid::OdDbSolid() { setRecordName(OdString(u"SOLID")); }

OdGePoint3d OdDbSolid::pointAt(int index) const
{
  const OdDbKeptTags t(dxfExtraTags());
  if (index < 0 || index > 3)
    return OdGePoint3d();
  if (index == 3 && !t.has(13))
    index = 2;
  return t.pointOf(10 + index);
}

OdGeVector3d OdDbSolid::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }
