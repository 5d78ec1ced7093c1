#pragma once
// A filled triangle or quadrilateral (SOLID) in its own plane: corners in the order 1, 2, 4, 3
// around its edge. Its fields are the tags of its file, kept and written back as read; the
// accessors read them.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbSolid : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSolid);
  OdDbSolid();

  // The box of what the view draws of it.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  // Corner 0 to 3 (codes 10 to 13, in its plane); the fourth is the third when absent.
  OdGePoint3d pointAt(int index) const;
  // Sets its four corners (all its tags: a solid made here has no others).
  void setPoints(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);
  OdGeVector3d normal() const;
};

typedef OdSmartPtr<OdDbSolid> OdDbSolidPtr;
