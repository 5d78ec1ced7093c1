/*
 * Builds a plane's frame from a normal or from two axes, refusing a direction no longer than the
 * default vector tolerance, since normal() would hand that back unscaled.
 */
#include "OdGePlane.h"
#include "OdError.h"

const OdGePlane OdGePlane::kXYPlane;

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) : m_origin(origin)
{
  if (normal.isZeroLength())
    throw OdError(eInvalidNormal);
  m_normal = normal.normal();
  m_uAxis = m_normal.perpVector();
  m_vAxis = m_normal.crossProduct(m_uAxis).normal();
}

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
  : m_origin(origin), m_uAxis(uAxis), m_vAxis(vAxis)
{
  const OdGeVector3d n = uAxis.crossProduct(vAxis);
  // Parallel axes end here; others stay as given, neither scaled nor made perpendicular.
  if (n.isZeroLength())
    throw OdError(eInvalidNormal);
  m_normal = n.normal();
}

void OdGePlane::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const
{
  origin = m_origin;
  axis1 = m_uAxis;
  axis2 = m_vAxis;
}
