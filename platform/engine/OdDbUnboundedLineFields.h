#pragma once
// The fields of a line that is unbounded on one side (RAY) or both (XLINE): its base point and
// direction. Both classes hold one and file it the same way; only their subclass marker differs.
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdResult.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

class OdDbUnboundedLineFields
{
public:
  void dwgOut(OdDbDwgFiler* f) const;
  void dwgIn(OdDbDwgFiler* f);
  void dxfOut(OdDbDxfFiler* f) const;
  // True when the group code is one of the line's own.
  bool dxfIn(OdDbDxfFiler* f, int code);

  OdGePoint3d base{0.0, 0.0, 0.0};
  OdGeVector3d dir{1.0, 0.0, 0.0};
};
