#pragma once
// A dimension (DIMENSION). Its fields are the tags of its file, kept and written back as read;
// the accessors read them. What it shows is its anonymous block, when the file gives one; a
// dimension without one shows what its definition points and style make (graphicsFromPoints),
// and is given that as its block when the drawing is written (makeMissingBlocks).
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <array>
#include <vector>

class OdDbDimension : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDimension);
  OdDbDimension();

  // The box of what the view draws of it.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

  enum Type { kRotated = 0, kAligned = 1, kAngular = 2, kDiameter = 3, kRadius = 4, kAngular3Point = 5, kOrdinate = 6 };

  Type dimensionType() const;
  // The block that draws it; null when the file names none or a block it does not hold.
  OdDbObjectId dimBlockId() const;
  // Names the block that draws it (code 2).
  void setDimBlockName(const OdString& name);
  OdDbObjectId dimensionStyle() const;
  // A dimension style of its drawing (code 3); OdError(eInvalidInput) for any other object.
  void setDimensionStyle(const OdDbObjectId& style);
  // Definition points by their group code: 10 (the dimension line's point), 11 (the text's
  // middle), 13, 14, 15, 16; the origin when absent.
  OdGePoint3d definitionPoint(int code) const;
  bool hasDefinitionPoint(int code) const;
  double rotation() const;          // radians, of a rotated dimension's line
  double measurement() const;       // as written; negative when not given
  OdString dimensionText() const;   // the override ("" the measurement, "<>" stands for it)
  double textRotation() const;      // radians
  OdGeVector3d normal() const;

  // The sizes a dimension style gives (the drawing's values where the style has none), each
  // finite and in range.
  struct Sizes
  {
    double scale = 1.0, arrow = 2.5, text = 2.5, extOffset = 0.625, extBeyond = 1.25, gap = 0.625;
    int decimals = 4;
  };
  static Sizes styleSizes(const OdDbObjectId& style, OdDbDatabase* db);
  // A closed arrowhead with its tip at tip, pointing away from from, size long; false (and
  // nothing set) when either is not a finite length above zero.
  static bool arrowHead(const OdGePoint3d& tip, const OdGePoint3d& from, double size, std::array<OdGePoint3d, 3>& out);

  // What it shows, made from its definition points and its style, in its own coordinates
  // (x and y of its points, at the elevation of its point 10).
  struct Graphics
  {
    std::vector<std::vector<OdGePoint3d>> lines;
    std::vector<std::array<OdGePoint3d, 3>> arrows;   // filled
    OdString text;                                    // empty: none
    OdGePoint3d textAt;                               // the text's middle
    double textAngle = 0.0;                           // radians, read from below or the right
    double textHeight = 0.0;
  };
  Graphics graphicsFromPoints() const;

  // Gives each dimension of the drawing that has no block one, made by graphicsFromPoints
  // (an anonymous block "*D<n>" on layer 0 in ByBlock colour); returns how many were given.
  static int makeMissingBlocks(OdDbDatabase* db);
};

typedef OdSmartPtr<OdDbDimension> OdDbDimensionPtr;
