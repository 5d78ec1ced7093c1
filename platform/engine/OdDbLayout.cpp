/*
 * Sets a layout's own data and files it after the page-setup data of its base class. The DWG
 * methods depend on identical order on both sides. The DXF methods depend on the AcDbLayout
 * subclass marker, which separates the layout's group codes from those of the base. The setters
 * check write access and then store what they are given, without adjusting other objects.
 */
#include "OdDbLayout.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings, "LAYOUT")

OdDbLayout::OdDbLayout() = default;

void OdDbLayout::setLayoutName(const OdString& name)
{
  assertWriteEnabled();
  // Only this field changes: whatever else refers to the layout by name has to be updated by the
  // caller.
  m_layoutName = name;
}

void OdDbLayout::setTabOrder(int order)
{
  assertWriteEnabled();
  m_tabOrder = order;
}

void OdDbLayout::setBlockTableRecordId(const OdDbObjectId& id)
{
  assertWriteEnabled();
  // Sets one side of the link; the block table record is not told of its layout here.
  m_block = id;
}

void OdDbLayout::setActiveViewportId(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_lastViewport = id;
}

void OdDbLayout::setLimits(const OdGePoint2d& min, const OdGePoint2d& max)
{
  assertWriteEnabled();
  // The corners are stored as passed, neither compared nor swapped, so the caller must give the
  // lower one first.
  m_limMin = min;
  m_limMax = max;
}

void OdDbLayout::setExtents(const OdGePoint3d& min, const OdGePoint3d& max)
{
  assertWriteEnabled();
  m_extMin = min;
  m_extMax = max;
}

void OdDbLayout::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbPlotSettings::dwgOutFields(f);
  // The values are untagged and follow the base's, so any change of order or type here must be
  // mirrored in dwgInFields.
  f->wrString(m_layoutName);
  f->wrInt16(m_layoutFlags);
  f->wrInt32(m_tabOrder);
  f->wrPoint2d(m_limMin);
  f->wrPoint2d(m_limMax);
  f->wrPoint3d(m_insBase);
  f->wrPoint3d(m_extMin);
  f->wrPoint3d(m_extMax);
  f->wrDouble(m_elevation);
  f->wrPoint3d(m_ucsOrigin);
  f->wrVector3d(m_ucsX);
  f->wrVector3d(m_ucsY);
  f->wrInt16(m_orthoType);
  // Soft pointers, since the layout refers to its block and viewport without owning them.
  f->wrSoftPointerId(m_block);
  f->wrSoftPointerId(m_lastViewport);
}

OdResult OdDbLayout::dwgInFields(OdDbDwgFiler* f)
{
  OdDbPlotSettings::dwgInFields(f);
  m_layoutName = f->rdString();
  m_layoutFlags = f->rdInt16();
  m_tabOrder = f->rdInt32();
  m_limMin = f->rdPoint2d();
  m_limMax = f->rdPoint2d();
  m_insBase = f->rdPoint3d();
  m_extMin = f->rdPoint3d();
  m_extMax = f->rdPoint3d();
  m_elevation = f->rdDouble();
  m_ucsOrigin = f->rdPoint3d();
  m_ucsX = f->rdVector3d();
  m_ucsY = f->rdVector3d();
  m_orthoType = f->rdInt16();
  m_block = f->rdSoftPointerId();
  m_lastViewport = f->rdSoftPointerId();
  return eOk;
}

void OdDbLayout::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbPlotSettings::dxfOutFields(f);
  // Has to stand between the base's fields and the layout's, because dxfInField assigns a code to
  // the layout only under this marker.
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbLayout"));
  f->wrString(1, m_layoutName);
  f->wrInt16(70, m_layoutFlags);
  // Group 71 carries 16 bits, whereas the DWG form keeps 32, so a tab order has to stay within
  // 32767 to come back from DXF unchanged.
  f->wrInt16(71, static_cast<OdInt16>(m_tabOrder));
  f->wrPoint2d(10, m_limMin);
  f->wrPoint2d(11, m_limMax);
  f->wrPoint3d(12, m_insBase);
  f->wrPoint3d(14, m_extMin);
  f->wrPoint3d(15, m_extMax);
  f->wrDouble(146, m_elevation);
  // The codes do not follow numeric order: 14 and 15 are the extents and 13 is the UCS origin. The
  // pairing with dxfInField is by code, so the code matters and the position does not.
  f->wrPoint3d(13, m_ucsOrigin);
  f->wrVector3d(16, m_ucsX);
  f->wrVector3d(17, m_ucsY);
  f->wrInt16(76, m_orthoType);
  f->wrObjectId(330, m_block);
  f->wrObjectIdOpt(331, m_lastViewport);
}

bool OdDbLayout::dxfInField(OdDbDxfFiler* f, int code)
{
  // The same number can mean different things in each section. A 330 ahead of the layout's marker
  // goes to the base and is not taken for the block.
  if (!f->atSubclass("AcDbLayout"))
    return OdDbPlotSettings::dxfInField(f, code);
  switch (code)
  {
  case 1:
    m_layoutName = f->rdString();
    return true;
  case 70:
    m_layoutFlags = f->rdInt16();
    return true;
  case 71:
    m_tabOrder = f->rdInt16();
    return true;
  case 10:
    // The point is read as a whole, which is why the codes of its y value have no case of their
    // own.
    m_limMin = f->rdPoint2d();
    return true;
  case 11:
    m_limMax = f->rdPoint2d();
    return true;
  case 12:
    m_insBase = f->rdPoint3d();
    return true;
  case 14:
    m_extMin = f->rdPoint3d();
    return true;
  case 15:
    m_extMax = f->rdPoint3d();
    return true;
  case 146:
    m_elevation = f->rdDouble();
    return true;
  case 13:
    m_ucsOrigin = f->rdPoint3d();
    return true;
  case 16:
    m_ucsX = f->rdVector3d();
    return true;
  case 17:
    m_ucsY = f->rdVector3d();
    return true;
  case 76:
    m_orthoType = f->rdInt16();
    return true;
  case 330:
    m_block = f->rdObjectId();
    return true;
  case 331:
    m_lastViewport = f->rdObjectId();
    return true;
  default:
    // Codes the layout does not know are offered to the base, whose answer tells the filer whether
    // they were used.
    return OdDbPlotSettings::dxfInField(f, code);
  }
}
