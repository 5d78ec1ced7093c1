#include "OdDbFace.h"

#include "OdDbKeptTags.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbFace, OdDbUnknownEntity, "3DFACE")

OdDbFace::OdDbFace() { setRecordName(OdString(u"3DFACE")); }

OdGePoint3d OdDbFace::vertexAt(int index) const
{
  const OdDbKeptTags t(dxfExtraTags());
  if (index < 0 || index > 3)
    return OdGePoint3d();
  if (index == 3 && !t.has(13))
    index = 2;
  return t.pointOf(10 + index);
}

bool OdDbFace::isEdgeVisibleAt(int index) const
{
  return index >= 0 && index <= 3 && (OdDbKeptTags(dxfExtraTags()).intOf(70) & (1 << index)) == 0;
}
