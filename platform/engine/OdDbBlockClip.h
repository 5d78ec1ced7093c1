#pragma once
// OdDbBlockClip: the clip boundary of a block reference (XCLIP) as its drawing keeps it. The
// reference's extension dictionary holds an ACAD_FILTER dictionary whose SPATIAL entry is a
// SPATIAL_FILTER object; the engine keeps that object as read (its tags are written back
// unchanged) and this reads its boundary from them:
//
//   70 vertex count, then that many 10/20 vertices in the filter's plane (two: the opposite
//   corners of a rectangle); 210 the plane's normal and 11 its origin; 71 0 when the clip is
//   switched off; 72 and 73 whether a front (40) and a back (41) clipping distance follow; then
//   twelve 40 values of the reference's inverse transformation at clipping time and twelve of
//   the boundary's transformation, each a 3x4 matrix row by row.
//
// A vertex of the plane goes through the boundary's transformation and then through the
// inverse one into the block's own coordinates, where the boundary stays as the reference is
// moved, turned or scaled. An inverted clip (what lies inside the boundary is hidden) is
// marked by the filter's own extension dictionary: its ACAD_XREC_ROUNDTRIP record holds 102
// ACAD_INVERTEDCLIP_ROUNDTRIP followed by the boundary's vertices (10), which then stand for the
// filter's.
//
// Every number is checked: a filter whose data makes no boundary (too few or too many
// vertices, values that are no finite numbers, a transformation that cannot be inverted)
// clips nothing, as if it were not there.
#include "OdGePoint3d.h"

#include <vector>

class OdDbEntity;

class OdDbBlockClip
{
public:
  // The most vertices a boundary may have.
  static const std::size_t kMaxVertices = 100000;

  // The boundary's vertices in the coordinates of the reference's block (three or more, a
  // closed polygon), and whether the clip hides what lies inside it rather than outside.
  std::vector<OdGePoint3d> boundary;
  bool inverted = false;

  // The clip of a block reference; false when it has none that is switched on and sound.
  static bool of(const OdDbEntity* reference, OdDbBlockClip& clip);
};
