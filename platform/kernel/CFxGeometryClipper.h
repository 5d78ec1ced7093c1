#pragma once
// CFxGeometryClipper: cuts plane geometry to a boundary, an outline in the plane: open
// polylines into the pieces of them that lie within it, areas into the areas they share with
// it. An inverted boundary keeps what lies outside it instead. Without a boundary everything
// is kept as given. The service object makes one (CFxSystemServices::CreateGeometryClipper).
#include "OdGePoint2d.h"
#include "OdRxObject.h"

#include <vector>

class CFxGeometryClipper : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CFxGeometryClipper);

  using Points = std::vector<OdGePoint2d>;
  // An area: its outer outline and the outlines of its holes, each closed (the last point
  // repeats the first), the outer one counterclockwise and the holes clockwise.
  struct Area
  {
    Points outer;
    std::vector<Points> holes;
  };

  // Sets the boundary: three points or more, in either direction, closed or not (the last
  // joins the first). False, leaving the clipper without a boundary, for fewer points, points
  // that are not finite, an outline that crosses itself or encloses nothing.
  virtual bool SetBoundary(const Points& outline, bool inverted = false) = 0;
  virtual void ClearBoundary() = 0;
  virtual bool HasBoundary() const = 0;

  // The pieces of an open polyline that are kept, each in the polyline's direction. A polyline
  // of fewer than two points, or of points that are not finite, gives no piece.
  virtual std::vector<Points> ClipPolyline(const Points& polyline) const = 0;
  // The areas of an outline (as the boundary's) that are kept; none for an outline the
  // boundary would refuse.
  virtual std::vector<Area> ClipArea(const Points& outline) const = 0;
};

typedef OdSmartPtr<CFxGeometryClipper> CFxGeometryClipperPtr;
