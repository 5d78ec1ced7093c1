/*
 * Stores one 2D polyline vertex and carries it to and from DWG and DXF. The setters check for
 * write access before they touch a member, while reading a file fills the members directly. The
 * vertex's kind has no member of its own but is worked out from bits of the flags, so
 * setVertexFlags can change it too. The tangent is held in radians and turned into degrees for
 * DXF.
 */
#include "OdDb2dVertex.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdGeExtents3d.h"
#include "OdGeTol.h"
#include "OdError.h"

#include <cmath>

ODDB_DXF_DEFINE_MEMBERS(OdDb2dVertex, OdDbEntity, "VERTEX")

OdDb2dVertex::OdDb2dVertex() = default;

void OdDb2dVertex::setPosition(const OdGePoint3d& value)
{
  assertWriteEnabled();
  m_position = value;
}

void OdDb2dVertex::setStartWidth(double value)
{
  assertWriteEnabled();
  m_startWidth = value;
}

void OdDb2dVertex::setEndWidth(double value)
{
  assertWriteEnabled();
  m_endWidth = value;
}

void OdDb2dVertex::setBulge(double value)
{
  assertWriteEnabled();
  m_bulge = value;
}

void OdDb2dVertex::setVertexFlags(OdInt16 value)
{
  assertWriteEnabled();
  m_flags = value;
}

OdDb2dVertex::Vertex2dType OdDb2dVertex::vertexType() const
{
  // The bits are tested in a fixed order, so if several are set the control point wins over the
  // spline fit, and that over the curve fit: flags 17 give k2dSplineCtlVertex.
  if (m_flags & 16)
    return k2dSplineCtlVertex;
  if (m_flags & 8)
    return k2dSplineFitVertex;
  if (m_flags & 1)
    return k2dCurveFitVertex;
  return k2dVertex;
}

void OdDb2dVertex::setVertexType(Vertex2dType type)
{
  assertWriteEnabled();
  // Just the three type bits are cleared and the others stay: flags 10 set to k2dCurveFitVertex
  // become 2 and then 3. k2dVertex adds no bit.
  OdInt16 flags = static_cast<OdInt16>(m_flags & ~(1 | 8 | 16));
  switch (type) {
  case k2dSplineCtlVertex: flags |= 16; break;
  case k2dSplineFitVertex: flags |= 8; break;
  case k2dCurveFitVertex: flags |= 1; break;
  default: break;
  }
  m_flags = flags;
}

void OdDb2dVertex::setTangent(double value)
{
  assertWriteEnabled();
  m_tangent = value;
}

void OdDb2dVertex::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  // The values carry no tags, so dwgInFields must read them in exactly this order.
  f->wrPoint3d(m_position);
  f->wrDouble(m_startWidth);
  f->wrDouble(m_endWidth);
  f->wrDouble(m_bulge);
  f->wrInt16(m_flags);
  f->wrDouble(m_tangent);
}

OdResult OdDb2dVertex::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_position = f->rdPoint3d();
  m_startWidth = f->rdDouble();
  m_endWidth = f->rdDouble();
  m_bulge = f->rdDouble();
  m_flags = f->rdInt16();
  m_tangent = f->rdDouble();
  return eOk;
}

void OdDb2dVertex::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbVertex"));
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDb2dVertex"));
  f->wrPoint3d(10, m_position);
  // Zero widths, bulge and tangent are left out; a new vertex already holds zero for them when it
  // is read back.
  if (!(m_startWidth == 0.0))
    f->wrDouble(40, m_startWidth);
  if (!(m_endWidth == 0.0))
    f->wrDouble(41, m_endWidth);
  if (!(m_bulge == 0.0))
    f->wrDouble(42, m_bulge);
  f->wrInt16(70, m_flags);
  if (!(m_tangent == 0.0))
    f->wrDouble(50, m_tangent * 180.0 / OdaPI);
}

bool OdDb2dVertex::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    m_position = f->rdPoint3d();
    return true;
  case 40:
    m_startWidth = f->rdDouble();
    return true;
  case 41:
    m_endWidth = f->rdDouble();
    return true;
  case 42:
    m_bulge = f->rdDouble();
    return true;
  case 70:
    m_flags = f->rdInt16();
    return true;
  case 50:
    m_tangent = f->rdDouble() * OdaPI / 180.0;
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}

OdResult OdDb2dVertex::getGeomExtents(OdGeExtents3d& ext) const
{
  // The box is the bare position; widths and bulge don't widen it.
  ext = OdGeExtents3d(m_position, m_position);
  return eOk;
}
