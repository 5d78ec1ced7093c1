#pragma once
// A named group of entities, kept in the drawing's group dictionary under its name: a
// description, whether it is anonymous and selectable as a whole, and its entities in order.
#include "OdDbObject.h"

#include <vector>

class OdDbGroup : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbGroup);
  OdDbGroup();

  OdString description() const { return m_description; }
  void setDescription(const OdString& description);
  bool isSelectable() const { return m_selectable; }
  void setSelectable(bool selectable);
  // An anonymous group is named "*A<n>" by whoever adds it to the dictionary.
  bool isAnonymous() const { return m_anonymous; }
  void setAnonymous(bool anonymous);

  // The member ids as kept (an erased entity stays a member until it is removed).
  const std::vector<OdDbObjectId>& allEntityIds() const { return m_members; }
  OdUInt32 numEntities() const { return static_cast<OdUInt32>(m_members.size()); }
  bool has(const OdDbObjectId& id) const;
  // Appends an entity of the group's drawing; OdError(eInvalidInput) for a null id or a member.
  void append(const OdDbObjectId& id);
  void remove(const OdDbObjectId& id);
  void clear();

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // Filing in replaces the members with those filed.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

private:
  OdString m_description;
  bool m_selectable = true;
  bool m_anonymous = false;
  std::vector<OdDbObjectId> m_members;
};

typedef OdSmartPtr<OdDbGroup> OdDbGroupPtr;
