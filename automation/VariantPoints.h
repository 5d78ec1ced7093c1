#pragma once
// Points, vectors and point lists as automation values: a VARIANT of type VT_ARRAY | VT_R8
// holding one array of doubles from index 0 (x, y for 2D; x, y, z for 3D; x, y, z of each
// point one after another for a list). Every function answers an HRESULT: S_OK,
// E_INVALIDARG for a variant of the wrong kind, E_FAIL when no array can be made, or the
// failing array call's result.
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OleAuto.h"

#include <vector>

// Exactly VT_ARRAY | VT_R8 with an array; elements 0 and 1.
HRESULT VariantToPoint2d(const VARIANT& value, OdGePoint2d& point);
// Exactly VT_ARRAY | VT_R8 with an array; elements 0, 1 and 2.
HRESULT VariantToPoint3dArray(const VARIANT& value, OdGePoint3d& point);
// Also text ("x,y,z", missing parts 0), VT_EMPTY (the origin) and references; an array must
// have one dimension and at least three elements.
HRESULT VariantToPoint3d(const VARIANT& value, OdGePoint3d& point);
// Exactly VT_ARRAY | VT_R8: each whole triple becomes a point, one or two values left over
// are ignored.
HRESULT VariantToPoint3dList(const VARIANT& value, std::vector<OdGePoint3d>& points);
// The variant becomes a new array of two or three doubles; its former content is not freed.
HRESULT Point2dToVariant(VARIANT& value, const OdGePoint2d& point);
HRESULT Point3dToVariant(VARIANT& value, const OdGePoint3d& point);
HRESULT Vector3dToVariant(VARIANT& value, const OdGeVector3d& vector);
