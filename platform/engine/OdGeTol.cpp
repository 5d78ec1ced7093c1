/*
 * Defines the shared tolerances and the constant vectors and points of the geometry classes.
 */
#include "OdGeTol.h"
#include "OdGePoint3d.h"

// Default arguments read this object at each call, so changing it affects later comparisons that
// pass no tolerance.
OdGeTol OdGeContext::gTol(1.0e-10, 1.0e-10);
OdGeTol OdGeContext::gZeroTol(0.0, 0.0);

const OdGeVector2d OdGeVector2d::kIdentity(1.0, 1.0);
const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);
const OdGeVector3d OdGeVector3d::kIdentity(1.0, 1.0, 1.0);
const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);
const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);
const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);
