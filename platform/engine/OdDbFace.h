#pragma once
// A three-dimensional face (3DFACE): three or four corners in the world, each edge visible
// unless its bit of the invisible-edge flags is set. Its fields are the tags of its file, kept
// and written back as read; the accessors read them.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"

class OdDbFace : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbFace);
  OdDbFace();

  // The box of what the view draws of it.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  // Corner 0 to 3 (codes 10 to 13); the fourth is the third when absent.
  OdGePoint3d vertexAt(int index) const;
  bool isEdgeVisibleAt(int index) const;
};

typedef OdSmartPtr<OdDbFace> OdDbFacePtr;
