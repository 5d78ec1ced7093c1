/*
 * Stores a point entity's position, thickness, normal and rotation, and files them in DWG and DXF
 * form. The setters call assertWriteEnabled before they change a field, while the two readers
 * assign the fields directly. DXF output leaves out default values, so a reader that meets no such
 * group keeps what the object already holds.
 */
#include "OdDbPoint.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, "POINT")

OdDbPoint::OdDbPoint() = default;

void OdDbPoint::setPosition(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_position = value;
}

void OdDbPoint::setThickness(double value)
{
  assertWriteEnabled();
  m_thickness = value;
}

void OdDbPoint::setNormal(const OdGeVector3d& value)
{
  assertWriteEnabled();
  m_normal = value;
}

void OdDbPoint::setEcsRotation(double value)
{
  assertWriteEnabled();
  m_ecsRotation = value;
}

void OdDbPoint::dwgOutFields(OdDbDwgFiler* f) const
{
  // The base class's data comes first, and dwgInFields must read in exactly this order because the
  // calls carry no field codes.
  OdDbEntity::dwgOutFields(f);
  f->wrPoint3d(m_position);
  f->wrDouble(m_thickness);
  f->wrVector3d(m_normal);
  f->wrDouble(m_ecsRotation);
}

OdResult OdDbPoint::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_position = f->rdPoint3d();
  m_thickness = f->rdDouble();
  m_normal = f->rdVector3d();
  m_ecsRotation = f->rdDouble();
  return eOk;
}

void OdDbPoint::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbPoint"));
  f->wrPoint3d(10, m_position);
  if (!(m_thickness == 0.0))
    f->wrDouble(39, m_thickness);
  if (!(m_normal.isEqualTo(OdGeVector3d(0.0, 0.0, 1.0))))
    f->wrVector3d(210, m_normal);
  // The angle is held in radians and filed in degrees, so pi/2 is written as 90 and case 50 below
  // turns it back.
  if (!(m_ecsRotation == 0.0))
    f->wrDouble(50, m_ecsRotation * 180.0 / OdaPI);
}

bool OdDbPoint::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_position = f->rdPoint3d();
    return true;
  case 39:
    m_thickness = f->rdDouble();
    return true;
  case 210:
    m_normal = f->rdVector3d();
    return true;
  case 50:
    m_ecsRotation = f->rdDouble() * OdaPI / 180.0;
    return true;
  default:
    // Codes not handled here go to the base class, whose answer tells whether the group was taken.
    return OdDbEntity::dxfInField(f, code);
  }
}

OdResult OdDbPoint::getGeomExtents(OdGeExtents3d& ext) const
{
  // Both corners are the position, which gives a valid box of zero size.
  ext = OdGeExtents3d(m_position, m_position);
  return eOk;
}
