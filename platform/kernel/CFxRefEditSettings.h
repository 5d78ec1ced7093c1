#pragma once
// CFxRefEditSettings: the record an in-place reference edit keeps on its drawing's "REFEDIT"
// history stack: whether the reference being edited is an external drawing or a block, the
// block (and, for an external drawing, its block in the host drawing) being edited, the
// translation of the edit's base point, whether the external drawing is locked while edited,
// and the working set: the objects that belong to the edit (those picked for it and those
// made while it is open).
#include "CFxHistoryStack.h"
#include "OdDbObjectId.h"
#include "OdGeVector3d.h"

#include <set>

class OdDbObject;

class CFxRefEditSettings : public CFxHistoryItem
{
public:
  explicit CFxRefEditSettings(bool xref = false) : m_xref(xref) {}
  bool IsXref() const { return m_xref; }
  void SetXref(bool xref) { m_xref = xref; }

  // The working set. AppendObject adds the object's id (flag: the object was made while the
  // edit is open, as opposed to picked for it); RemoveObject and ObjectUnAppended take it
  // out; an erased object leaves the set and comes back when its erasure is undone.
  void AppendObject(const OdDbObject* object, bool made);
  void RemoveObject(const OdDbObjectId& id);
  void ObjectUnAppended(const OdDbObject* object);
  void ObjectErased(const OdDbObject* object, bool erased);
  // A modified member of the working set is remembered as changed by the edit.
  void ObjectModified(const OdDbObject* object);
  bool Contains(const OdDbObjectId& id) const { return m_objects.count(id) != 0; }
  bool IsMadeInEdit(const OdDbObjectId& id) const { return m_made.count(id) != 0; }
  bool IsModifiedInEdit(const OdDbObjectId& id) const { return m_modified.count(id) != 0; }
  std::size_t ObjectCount() const { return m_objects.size(); }

  // The external drawing stays locked against other edits while the edit is open.
  void LockXRef(bool lock) { m_locked = lock; }
  bool IsXRefLocked() const { return m_locked; }

  OdDbObjectId GetBlockId() const { return m_blockId; }
  void SetBlockId(const OdDbObjectId& id) { m_blockId = id; }
  OdDbObjectId GetXrefBlockId() const { return m_xrefBlockId; }
  void SetXrefBlockId(const OdDbObjectId& id) { m_xrefBlockId = id; }
  OdGeVector3d GetBaseTranslation() const { return m_baseTranslation; }
  void SetBaseTranslation(const OdGeVector3d& translation) { m_baseTranslation = translation; }

  CFxHistoryItem* clone() const override { return new CFxRefEditSettings(*this); }
  bool isEqualTo(const CFxHistoryItem& other) const override
  {
    const auto* o = dynamic_cast<const CFxRefEditSettings*>(&other);
    return o && o->m_xref == m_xref && o->m_blockId == m_blockId && o->m_xrefBlockId == m_xrefBlockId
           && o->m_baseTranslation == m_baseTranslation && o->m_locked == m_locked && o->m_objects == m_objects;
  }

private:
  bool m_xref;
  bool m_locked = false;
  OdDbObjectId m_blockId;
  OdDbObjectId m_xrefBlockId;
  OdGeVector3d m_baseTranslation;
  std::set<OdDbObjectId> m_objects;
  std::set<OdDbObjectId> m_made;
  std::set<OdDbObjectId> m_modified;
};
