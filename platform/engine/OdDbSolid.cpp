#include "OdDbSolid.h"

#include "OdDbKeptTags.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbSolid, OdDbUnknownEntity, "SOLID")

OdDbSolid::OdDbSolid() { setRecordName(OdString(u"SOLID")); }

OdGePoint3d OdDbSolid::pointAt(int index) const
{
  return OdDbKeptTags(dxfExtraTags()).cornerOf(index);
}

OdGeVector3d OdDbSolid::normal() const { return OdDbKeptTags(dxfExtraTags()).normalOf(); }
