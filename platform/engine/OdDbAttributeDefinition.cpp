/*
 * Edits and files an attribute definition, a text with tag, prompt and flags. The setters check
 * write access before they change anything. DWG filing runs through OdDbText and then m_fields, in
 * the same order both ways, while a DXF group is offered to m_fields first.
 */
#include "OdDbAttributeDefinition.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, "ATTDEF")

OdDbAttributeDefinition::OdDbAttributeDefinition() = default;

void OdDbAttributeDefinition::setTag(const OdString& tag)
{
  assertWriteEnabled();
  m_fields.tag = tag;
}

void OdDbAttributeDefinition::setPrompt(const OdString& prompt)
{
  assertWriteEnabled();
  m_fields.prompt = prompt;
}

void OdDbAttributeDefinition::setInvisible(bool invisible)
{
  assertWriteEnabled();
  m_fields.setFlag(1, invisible);
}

void OdDbAttributeDefinition::setConstant(bool constant)
{
  assertWriteEnabled();
  m_fields.setFlag(2, constant);
}

void OdDbAttributeDefinition::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbText::dwgOutFields(f);
  m_fields.dwgOut(f);
}

OdResult OdDbAttributeDefinition::dwgInFields(OdDbDwgFiler* f)
{
  OdDbText::dwgInFields(f);
  m_fields.dwgIn(f);
  return eOk;
}

void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* f) const
{
  dxfOutTextFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbAttributeDefinition"));
  // True adds the prompt, which an attribute's DXF record lacks.
  m_fields.dxfOut(f, true, m_vmode);
}

bool OdDbAttributeDefinition::dxfInField(OdDbDxfFiler* f, int code)
{
  // The fields refuse codes from the text's own subclasses without reading them, and these then
  // reach OdDbText.
  return m_fields.dxfIn(f, code, m_vmode) || OdDbText::dxfInField(f, code);
}
