#pragma once
// The base of the curves (lines, arcs, circles, ellipses, polylines, splines, rays).
#include "OdDbEntity.h"

class OdDbCurve : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbCurve);

protected:
  OdDbCurve();
};

typedef OdSmartPtr<OdDbCurve> OdDbCurvePtr;
