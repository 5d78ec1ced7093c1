#pragma once
// An attribute of a block reference: tag and value (its text).
#include "OdDbText.h"

class OdDbAttribute : public OdDbText
{
public:
  ODRX_DECLARE_MEMBERS(OdDbAttribute);
  OdDbAttribute();

  OdString tag() const { return m_tag; }
  void setTag(const OdString& tag);

  bool isInvisible() const { return (m_flags & 1) != 0; }
  void setInvisible(bool invisible);
  bool isConstant() const { return (m_flags & 2) != 0; }
  void setConstant(bool constant);
  bool isVerifiable() const { return (m_flags & 4) != 0; }
  bool isPreset() const { return (m_flags & 8) != 0; }
  OdInt16 attributeFlags() const { return m_flags; }
  OdInt16 fieldLength() const { return m_fieldLength; }
  bool lockPositionInBlock() const { return m_lock; }

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

private:
  OdString m_tag;
  OdString m_prompt;
  OdInt16 m_flags = 0;
  OdInt16 m_fieldLength = 0;
  bool m_lock = false;
};

typedef OdSmartPtr<OdDbAttribute> OdDbAttributePtr;
