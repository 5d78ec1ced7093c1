#pragma once
// A dimension (DIMENSION). Its fields are the tags of its file, kept and written back as read;
// the accessors read them. What it shows is its anonymous block, when the file gives one.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbDimension : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDimension);
  OdDbDimension();

  enum Type { kRotated = 0, kAligned = 1, kAngular = 2, kDiameter = 3, kRadius = 4, kAngular3Point = 5, kOrdinate = 6 };

  Type dimensionType() const;
  // The block that draws it; null when the file names none or a block it does not hold.
  OdDbObjectId dimBlockId() const;
  OdDbObjectId dimensionStyle() const;
  // Definition points by their group code: 10 (the dimension line's point), 11 (the text's
  // middle), 13, 14, 15, 16; the origin when absent.
  OdGePoint3d definitionPoint(int code) const;
  bool hasDefinitionPoint(int code) const;
  double rotation() const;          // radians, of a rotated dimension's line
  double measurement() const;       // as written; negative when not given
  OdString dimensionText() const;   // the override ("" the measurement, "<>" stands for it)
  double textRotation() const;      // radians
  OdGeVector3d normal() const;
};

typedef OdSmartPtr<OdDbDimension> OdDbDimensionPtr;
