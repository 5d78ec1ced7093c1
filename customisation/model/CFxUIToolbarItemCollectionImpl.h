#pragma once
// CFxUIToolbarItemCollectionImpl: an ordered list of tool-bar items. It serves as a group's
// tool bars and as the buttons of a tool bar (both owning: they delete their items, except
// transient ones, which belong to whoever made them), and as a list that only refers to items.
#include "CFxUIGroupCast.h"
#include "CFxUIItems.h"

#include <QDomElement>
#include <QSet>
#include <QString>
#include <vector>

class CFxSettings;
class CFxUIGroupImpl;
class CFxUIToolbarItemImpl;

class CFxUIToolbarItemCollectionImpl : public CFxUIToolbarItemCollection
{
public:
  explicit CFxUIToolbarItemCollectionImpl(CFxUIToolbarItemImpl* owner = nullptr, bool owning = false)
      : m_owner(owner), m_owning(owning)
  {
  }
  ~CFxUIToolbarItemCollectionImpl() override;
  CFxUIToolbarItemCollectionImpl(const CFxUIToolbarItemCollectionImpl&) = delete;
  CFxUIToolbarItemCollectionImpl& operator=(const CFxUIToolbarItemCollectionImpl&) = delete;

  // Takes the item at the index (clamped); false for null or an item already held. In an
  // owning collection an item that is not a separator and has no UID gets a new one.
  bool InsertAt(CFxUIToolbarItemImpl* item, int index);
  // After the anchor (at the front without one); false for an anchor not held.
  bool Insert(CFxUIToolbarItemImpl* anchor, CFxUIToolbarItemImpl* item);
  bool Add(CFxUIToolbarItemImpl* item) { return InsertAt(item, GetCount()); }
  // Hands the item back to the caller (its definition dropped, its parent cleared); false when
  // it is not held.
  bool Remove(CFxUIToolbarItemImpl* item);
  // Unlinks every item; with deleteItems an owning collection deletes the non-transient ones.
  void Clear(bool deleteItems) override;
  int GetCount() const override { return int(m_items.size()); }
  // Null outside the list.
  CFxUIToolbarItemImpl* ItemAt(int index) const;
  // The same through the kernel: null outside the list too.
  CFxUIToolbarItem* GetAt(int index) const override;
  bool Contains(const CFxUIToolbarItemImpl* item) const { return m_held.contains(item); }
  void SetGroup(CFxUIGroupImpl* group);
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  void SetOwning(bool owning) { m_owning = owning; }
  bool IsOwning() const { return m_owning; }
  CFxString GetPrefix() const override { return CFxString(u"TTB"); }

  // The same through the kernel's handles: items this customisation did not make are refused.
  bool Add(CFxUIToolbarItem* item) override;
  bool Remove(CFxUIToolbarItem* item) override;
  bool Contains(const CFxUIToolbarItem* item) const override;
  bool Insert(CFxUIToolbarItem* anchor, CFxUIToolbarItem* item) override;
  void SetGroup(CFxUIGroup* group) override { SetGroup(GroupImplOf(group)); }

  CFxUIToolbarItemImpl* FindByUID(const QString& uid) const;
  CFxUIToolbarItemImpl* FindByName(const QString& name) const;
  QString NewUID() const;
  void EnsureUID(CFxUIToolbarItemImpl* item) const;

  // The "toolbar" children of the element, in order; obsolete items are dropped at once.
  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group, bool topLevel, CFxSettings* matrixSettings);
  void WriteXml(QDomElement& parent, bool topLevel, CFxSettings* matrixSettings) const;
  // Change records of the override document's "toolbars" section (and of a tool bar's
  // buttons inside its "changed" record); true when it wrote any.
  bool WriteOverrides(QDomElement& element, const CFxUIToolbarItemCollectionImpl& base, bool topLevel) const;
  void ApplyOverrides(const QDomElement& element, bool topLevel);
  // Moves a held item to the index (clamped), keeping its definition; false when not held.
  bool MoveTo(CFxUIToolbarItemImpl* item, int index);
  // The "Toolbar" elements under a foreign group's "ToolbarRoot", each a new tool bar of the
  // group; namespaces do not matter (elements are matched by their local names).
  void ImportForeign(const QDomElement& root, CFxUIGroupImpl* group);

private:
  CFxUIGroupImpl* m_group = nullptr;
  CFxUIToolbarItemImpl* m_owner;
  bool m_owning;
  std::vector<CFxUIToolbarItemImpl*> m_items;
  QSet<const CFxUIToolbarItemImpl*> m_held;
};
