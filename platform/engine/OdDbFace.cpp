/*
 * Answers questions about a face's corners and edges by reading its kept tags on each call.
 */
#include "OdDbFace.h"

#include "OdDbKeptTags.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbFace, OdDbUnknownEntity, "3DFACE")

OdDbFace::OdDbFace() { setRecordName(OdString(u"3DFACE")); }

OdGePoint3d OdDbFace::vertexAt(int index) const
{
  return OdDbKeptTags(dxfExtraTags()).cornerOf(index);
}

bool OdDbFace::isEdgeVisibleAt(int index) const
{
  // Flags of 5 hide edges 0 and 2.
  return index >= 0 && index <= 3 && (OdDbKeptTags(dxfExtraTags()).intOf(70) & (1 << index)) == 0;
}
