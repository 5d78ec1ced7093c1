/*
 * Writes the entity that closes a block definition: the common entity fields, then its subclass
 * marker.
 */
#include "OdDbBlockEnd.h"

#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbBlockEnd, OdDbEntity, "ENDBLK")

OdDbBlockEnd::OdDbBlockEnd() = default;

void OdDbBlockEnd::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbBlockEnd"));
}
