#pragma once
// CFxUIMenuItemCollectionImpl: an ordered list of menu items that it owns; the menus and the
// context menus of a group, and the sub-items of a popup.
#include "CFxUIGroupCast.h"
#include "CFxUIItems.h"

#include <QSet>
#include <QDomElement>
#include <QStringList>
#include "CFxUIItemFactory.h"

#include <memory>
#include <vector>

class CFxUIGroupImpl;
class CFxUIMenuItemImpl;

class CFxUIMenuItemCollectionImpl : public CFxUIMenuItemCollection
{
public:
  explicit CFxUIMenuItemCollectionImpl(CFxUIMenuItemImpl* parentItem = nullptr) : m_parentItem(parentItem) {}
  ~CFxUIMenuItemCollectionImpl() override;
  CFxUIMenuItemCollectionImpl(const CFxUIMenuItemCollectionImpl&) = delete;
  CFxUIMenuItemCollectionImpl& operator=(const CFxUIMenuItemCollectionImpl&) = delete;

  // Takes the item; false (the caller keeps it) for null or an item already held. An item
  // that is not a separator and has no UID gets a new one, unique in this collection.
  bool InsertAt(CFxUIMenuItemImpl* item, int position);
  bool Add(CFxUIMenuItemImpl* item) { return InsertAt(item, GetCount()); }
  // Right after the anchor, or first without one; false for an anchor not held (and as
  // InsertAt says).
  bool InsertAfter(const CFxUIMenuItemImpl* anchor, CFxUIMenuItemImpl* item);
  // Hands the item back to the caller; false when it is not held.
  bool Remove(CFxUIMenuItemImpl* item);
  void Clear();
  int GetCount() const override { return int(m_items.size()); }
  // Null outside the list.
  CFxUIMenuItemImpl* ItemAt(int index) const;
  // The same through the kernel: null outside the list too.
  CFxUIMenuItem* GetAt(int index) const override;
  bool Contains(const CFxUIMenuItemImpl* item) const;
  void SetGroup(CFxUIGroupImpl* group);
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  CFxString GetPrefix() const override { return CFxString(u"PMI"); }

  // The same through the kernel's handles: items this customisation did not make are refused.
  bool Add(CFxUIMenuItem* item) override;
  bool Remove(CFxUIMenuItem* item) override;
  bool Contains(const CFxUIMenuItem* item) const override;
  bool Insert(CFxUIMenuItem* anchor, CFxUIMenuItem* item) override;
  void Clear(bool deleteItems) override;
  void SetGroup(CFxUIGroup* group) override { SetGroup(GroupImplOf(group)); }

  CFxUIMenuItemImpl* FindByUID(const QString& uid) const;
  CFxUIMenuItemImpl* FindByName(const QString& name) const;
  CFxUIMenuItemImpl* FindByKind(int type, const QString& objectClass, const QString& commandName) const;
  // The item of this tree (any depth) registered last under the alias, or null.
  CFxUIMenuItemImpl* FindByAlias(const QString& alias) const;

  void ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped);
  void WriteXml(QDomElement& section) const;
  // Change records of the override document's "menus" and "context_menus" sections (and of a
  // popup's sub-items inside its "changed" record); true when it wrote any.
  bool WriteChanges(QDomElement& section, const CFxUIMenuItemCollectionImpl& base) const;
  void ApplyChanges(const QDomElement& section);
  // Moves a held item to the index (clamped); false when it is not held.
  bool MoveTo(CFxUIMenuItemImpl* item, int index);

  // The collection becomes a copy of source: its items are deleted (those made at run time
  // only let go) and a copy of every source item, with copies of its sub-items at any depth,
  // is appended in order. Each copy is new (a UID of its own when its kind is not a plain
  // item), takes the source item's popup reference and joins as Add says, so that a copy in
  // a group's tree belongs to that group. Source may lie inside this collection's tree.
  void Assign(const CFxUIMenuItemCollectionImpl& source);
  // Appends copies of the source items, as Assign does, keeping what is held.
  void AppendCopiesOf(const CFxUIMenuItemCollectionImpl& source);

  // Gives an item without a UID a new one that no item of this collection has.
  void EnsureUID(CFxUIMenuItemImpl* item) const;

private:
  QString NewUID() const;
  static std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> CopiesOf(const CFxUIMenuItemCollectionImpl& source);
  void Append(std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> copies);

  CFxUIGroupImpl* m_group = nullptr;
  CFxUIMenuItemImpl* m_parentItem;
  std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> m_items;
  // Every held item once the collection is large (a short one is scanned): empty until then.
  QSet<const CFxUIMenuItemImpl*> m_held;
};
