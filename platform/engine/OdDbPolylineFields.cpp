/*
 * Holds the data that polyline classes share and moves it to and from DWG and DXF. Vertices and
 * the SEQEND are kept as ids, so the objects themselves live in the database. DWG filing carries
 * those ids with the values, while the DXF methods handle only the polyline's own group codes.
 */
#include "OdDbPolylineFields.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbSequenceEnd.h"
#include "OdError.h"

OdDbObjectId OdDbPolylineFields::appendVertex(OdDbDatabase* db, const OdDbObjectId& owner, OdDbObject* vertex)
{
  // A vertex that already has an id keeps it and is not added again; its owner is set either way.
  OdDbObjectId id = vertex->objectId().isNull() ? db->addOdDbObject(vertex, owner) : vertex->objectId();
  vertex->bindOwner(owner);
  // The SEQEND is made with the first vertex, so a polyline that never had one has a null seqEnd.
  if (seqEnd.isNull())
  {
    OdDbSequenceEndPtr end(new OdDbSequenceEnd(), kOdRxObjAttach);
    seqEnd = db->addOdDbObject(end, owner);
  }
  vertices.push_back(id);
  return id;
}

void OdDbPolylineFields::subEntityIds(std::vector<OdDbObjectId>& ids) const
{
  ids.insert(ids.end(), vertices.begin(), vertices.end());
  if (!seqEnd.isNull())
    ids.push_back(seqEnd);
}

// Marks the stubs directly, without opening the objects; an id without a stub is skipped.
void OdDbPolylineFields::setErased(bool erasing)
{
  for (const OdDbObjectId& id : vertices)
    if (OdDbStub* s = id.stub())
      s->erased = erasing;
  if (OdDbStub* s = seqEnd.stub())
    s->erased = erasing;
}

void OdDbPolylineFields::dwgOut(OdDbDwgFiler* f) const
{
  f->wrInt16(flags);
  f->wrDouble(elevation);
  f->wrDouble(thickness);
  f->wrVector3d(normal);
  f->wrDouble(startWidth);
  f->wrDouble(endWidth);
  f->wrInt16(curveType);
  f->wrHardOwnershipId(seqEnd);
  f->wrInt32(static_cast<OdInt32>(vertices.size()));
  for (const OdDbObjectId& id : vertices)
    f->wrHardOwnershipId(id);
}

// The reads must keep the exact order and widths of dwgOut, since the data carries no field tags.
void OdDbPolylineFields::dwgIn(OdDbDwgFiler* f)
{
  flags = f->rdInt16();
  elevation = f->rdDouble();
  thickness = f->rdDouble();
  normal = f->rdVector3d();
  startWidth = f->rdDouble();
  endWidth = f->rdDouble();
  curveType = f->rdInt16();
  seqEnd = f->rdHardOwnershipId();
  OdInt32 n = f->rdInt32();
  // A negative count is refused before the vertex list is cleared, though the values above are
  // already replaced.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  vertices.clear();
  for (OdInt32 i = 0; i < n; ++i)
    vertices.push_back(f->rdHardOwnershipId());
}

void OdDbPolylineFields::dxfOut(OdDbDxfFiler* f) const
{
  f->wrInt16(66, 1);
  f->wrPoint3d(10, OdGePoint3d(0.0, 0.0, elevation));
  // Values equal to their defaults are left out; on reading, an absent code leaves the field as it
  // was.
  if (thickness != 0.0)
    f->wrDouble(39, thickness);
  f->wrInt16(70, flags);
  if (startWidth != 0.0)
    f->wrDouble(40, startWidth);
  if (endWidth != 0.0)
    f->wrDouble(41, endWidth);
  if (curveType != 0)
    f->wrInt16(75, curveType);
  if (!normal.isEqualTo(OdGeVector3d(0, 0, 1)))
    f->wrVector3d(210, normal);
}

bool OdDbPolylineFields::dxfIn(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 66:
    return true;
  case 10:
    // Only z matters here: dxfOut writes x and y as zero.
    elevation = f->rdPoint3d().z;
    return true;
  case 39:
    thickness = f->rdDouble();
    return true;
  case 70:
    flags = f->rdInt16();
    return true;
  case 40:
    startWidth = f->rdDouble();
    return true;
  case 41:
    endWidth = f->rdDouble();
    return true;
  case 75:
    curveType = f->rdInt16();
    return true;
  case 210:
    normal = f->rdVector3d();
    return true;
  default:
    return false;
  }
}
