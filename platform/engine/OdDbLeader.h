#pragma once
// A leader (LEADER): a line or spline through its vertices with an arrowhead at the first.
// Its fields are the tags of its file, kept and written back as read; the accessors read them.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <vector>

class OdDbLeader : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLeader);
  OdDbLeader();

  // The box of what the view draws of it.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  std::vector<OdGePoint3d> vertices() const;
  bool hasArrowHead() const;
  bool isSplined() const;
  OdDbObjectId dimensionStyle() const;
  OdGeVector3d normal() const;
};

typedef OdSmartPtr<OdDbLeader> OdDbLeaderPtr;
