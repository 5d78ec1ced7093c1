/*
 * Declares a text that also carries a tag, a prompt and a word of flags. Invisible, constant,
 * verifiable and preset are each one bit of that word, and only the first two have setters of
 * their own.
 */
#pragma once
// An attribute definition of a block: tag, prompt and default value (its text).
#include "OdDbText.h"

class OdDbAttributeDefinition : public OdDbText
{
public:
  ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition);
  OdDbAttributeDefinition();

  OdString tag() const { return m_tag; }
  void setTag(const OdString& tag);
  OdString prompt() const { return m_prompt; }
  void setPrompt(const OdString& prompt);
  bool isInvisible() const { return (m_flags & 1) != 0; }
  void setInvisible(bool invisible);
  bool isConstant() const { return (m_flags & 2) != 0; }
  void setConstant(bool constant);
  bool isVerifiable() const { return (m_flags & 4) != 0; }
  bool isPreset() const { return (m_flags & 8) != 0; }
  // All bits together: 10 means constant (2) and preset (8).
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
  // Bits 1, 2, 4 and 8 stand for invisible, constant, verifiable and preset; a new definition has
  // none of them.
  OdInt16 m_flags = 0;
  OdInt16 m_fieldLength = 0;
  bool m_lock = false;
};

typedef OdSmartPtr<OdDbAttributeDefinition> OdDbAttributeDefinitionPtr;
