/*
 * Joins the text of OdDbText with the attribute data in m_fields: the setters check write access
 * and change the fields, and DWG filing handles the text first, then the fields.
 */
#include "OdDbAttribute.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbAttribute, OdDbText, "ATTRIB")

OdDbAttribute::OdDbAttribute() = default;

void OdDbAttribute::setTag(const OdString& tag)
{
  assertWriteEnabled();
  m_fields.tag = tag;
}

void OdDbAttribute::setInvisible(bool invisible)
{
  assertWriteEnabled();
  m_fields.setFlag(1, invisible);
}

void OdDbAttribute::setConstant(bool constant)
{
  assertWriteEnabled();
  m_fields.setFlag(2, constant);
}

void OdDbAttribute::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbText::dwgOutFields(f);
  m_fields.dwgOut(f);
}

OdResult OdDbAttribute::dwgInFields(OdDbDwgFiler* f)
{
  OdDbText::dwgInFields(f);
  m_fields.dwgIn(f);
  return eOk;
}

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* f) const
{
  dxfOutTextFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbAttribute"));
  // False leaves out the prompt; the vertical mode is passed along because it is written among the
  // attribute's groups.
  m_fields.dxfOut(f, false, m_vmode);
}

bool OdDbAttribute::dxfInField(OdDbDxfFiler* f, int code)
{
  // The fields come first, so that inside the attribute's subclass codes 73 and 74 aren't taken by
  // the text.
  return m_fields.dxfIn(f, code, m_vmode) || OdDbText::dxfInField(f, code);
}
