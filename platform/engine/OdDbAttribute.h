/*
 * Gives a text the tag and flags that make it an attribute. The getters answer from m_fields,
 * which also does the filing of this data; the value is the inherited text.
 */
#pragma once
// An attribute of a block reference: tag and value (its text).
#include "OdDbAttributeFields.h"
#include "OdDbText.h"

class OdDbAttribute : public OdDbText
{
public:
  ODRX_DECLARE_MEMBERS(OdDbAttribute);
  OdDbAttribute();

  OdString tag() const { return m_fields.tag; }
  void setTag(const OdString& tag);
  bool isInvisible() const { return m_fields.hasFlag(1); }
  void setInvisible(bool invisible);
  bool isConstant() const { return m_fields.hasFlag(2); }
  void setConstant(bool constant);
  bool isVerifiable() const { return m_fields.hasFlag(4); }
  bool isPreset() const { return m_fields.hasFlag(8); }
  // The whole flag word: 5, for example, means invisible (1) and verifiable (4).
  OdInt16 attributeFlags() const { return m_fields.flags; }
  OdInt16 fieldLength() const { return m_fields.fieldLength; }
  bool lockPositionInBlock() const { return m_fields.lock; }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

private:
  // Holds a prompt too, which goes to DWG but is left out of an attribute's DXF.
  OdDbAttributeFields m_fields;
};

typedef OdSmartPtr<OdDbAttribute> OdDbAttributePtr;
