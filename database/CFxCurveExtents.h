#pragma once
// CFxCurveExtents: exact extents of the pieces curves are made of: elliptical and circular
// arcs in any plane, polyline segments with a bulge, and the widening of extents by a
// thickness along a normal.
#include "OdGeExtents3d.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class CFxCurveExtents
{
public:
  // The arc center + a·cos t + b·sin t for t from start over sweep (radians, sweep >= 0):
  // the end points and, in each coordinate, the extreme points the sweep passes.
  static void addEllipticalArc(OdGeExtents3d& extents, const OdGePoint3d& center, const OdGeVector3d& a,
                               const OdGeVector3d& b, double start, double sweep);
  // A circular arc of the given radius in the plane of the normal, its center given in that
  // plane's coordinates, as drawing files keep arcs and circles (angles from the plane's x axis,
  // counter-clockwise about the normal).
  static void addCircularArc(OdGeExtents3d& extents, const OdGePoint3d& center, const OdGeVector3d& normal,
                             double radius, double start, double sweep);
  // The segment from a to b with the bulge (tan of a quarter of the included angle; 0 for a
  // straight segment), the points in the plane of the normal at the elevation. False when the
  // segment's values are not finite.
  static bool addBulgeSegment(OdGeExtents3d& extents, const OdGePoint2d& a, const OdGePoint2d& b, double bulge,
                              double elevation, const OdGeVector3d& normal);
  // Both corners moved by normal × thickness, when the thickness is larger than the point
  // tolerance scaled to the size of the extents.
  static void addThickness(OdGeExtents3d& extents, const OdGeVector3d& normal, double thickness);
};
