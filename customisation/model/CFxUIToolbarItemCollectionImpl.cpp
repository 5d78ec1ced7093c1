/*
 * Keeps an ordered list of tool-bar items in which an item appears at most once. The order lives
 * in m_items and a set, m_held, mirrors it for quick membership tests, so both must change
 * together. Insertions end in InsertAt, which gives the item what it lacks (a UID, a group) and,
 * in an owning list, its parent. The overloads taking kernel handles convert the handle and pass
 * it on to the ones that do the work.
 */
#include "CFxUIToolbarItemCollectionImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemFactory.h"
#include "CFxUIImpl.h"
#include "CFxSystemServices.h"
#include "CFxUIToolbarItemImpl.h"

#include <algorithm>

CFxUIToolbarItemCollectionImpl::~CFxUIToolbarItemCollectionImpl() { Clear(true); }

bool CFxUIToolbarItemCollectionImpl::InsertAt(CFxUIToolbarItemImpl* item, int index)
{
  if (!item || Contains(item))
    return false;
  if (m_owning && !item->IsSeparator())
    EnsureUID(item);
  // An item that already has a group keeps it here, whereas SetGroup below overwrites the group of
  // the items held.
  if (!item->GetGroup() && m_group)
    item->SetGroup(m_group);
  // In a list of three, index 10 becomes 3 (the end) and -1 becomes 0 (the front).
  index = std::clamp(index, 0, GetCount());
  m_items.insert(m_items.begin() + index, item);
  m_held.insert(item);
  // A list that only refers to items leaves their parent as it is.
  if (m_owning)
    item->SetParent(m_owner);
  return true;
}

bool CFxUIToolbarItemCollectionImpl::Insert(CFxUIToolbarItemImpl* anchor, CFxUIToolbarItemImpl* item)
{
  if (!anchor)
    return InsertAt(item, 0);
  const auto it = std::find(m_items.begin(), m_items.end(), anchor);
  if (it == m_items.end())
    return false;
  return InsertAt(item, int(it - m_items.begin()) + 1);
}

bool CFxUIToolbarItemCollectionImpl::Remove(CFxUIToolbarItemImpl* item)
{
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end())
    return false;
  m_items.erase(it);
  // Left in the set, the item would count as held and could not be inserted again.
  m_held.remove(item);
  if (m_owning) {
    item->SetDefinition(nullptr);
    item->SetParent(nullptr);
  }
  return true;
}

// Unlike Remove followed by InsertAt, this leaves the definition, the parent and m_held alone. The
// index counts places after the item is taken out: moving A to 1 in A, B, C gives B, A, C.
bool CFxUIToolbarItemCollectionImpl::MoveTo(CFxUIToolbarItemImpl* item, int index)
{
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end())
    return false;
  m_items.erase(it);
  m_items.insert(m_items.begin() + std::clamp(index, 0, GetCount()), item);
  return true;
}

void CFxUIToolbarItemCollectionImpl::Clear(bool deleteItems)
{
  // The items are moved to a local list first, so this list is already empty while they are being
  // unlinked and deleted.
  const std::vector<CFxUIToolbarItemImpl*> items = std::move(m_items);
  m_items.clear();
  m_held.clear();
  if (!m_owning)
    return;
  for (CFxUIToolbarItemImpl* item : items) {
    item->SetParent(nullptr);
    // Items made at run time belong to whoever made them: they are only unlinked.
    if (deleteItems && !item->IsTransient()) {
      // The item's destructor does not drop its definition, so that is done before the deletion.
      item->SetDefinition(nullptr);
      CFxUIItemFactory::Delete(item);
    }
  }
}

CFxUIToolbarItemImpl* CFxUIToolbarItemCollectionImpl::ItemAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_items[size_t(index)] : nullptr;
}

bool CFxUIToolbarItemCollectionImpl::Add(CFxUIToolbarItem* item)
{
  return Add(dynamic_cast<CFxUIToolbarItemImpl*>(item));
}

bool CFxUIToolbarItemCollectionImpl::Remove(CFxUIToolbarItem* item)
{
  auto* held = dynamic_cast<CFxUIToolbarItemImpl*>(item);
  CFxUIGroupImpl* group = m_group;
  // A handle that does not convert is null here and is not found, because InsertAt lets no null
  // into the list.
  if (!Remove(held))
    return false;
  // A tool bar out of its group's list is shown by no workspace and has no Qt tool bar.
  CFxSystemServices* services = GetFxSystemServices();
  // Applies to a group's own list of tool bars, not to the buttons of a tool bar. The overload
  // taking a CFxUIToolbarItemImpl does not do this step.
  if (auto* manager = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr;
      manager && group && this == &group->GetToolbars())
    manager->ForgetRemovedRootItem(group, held);
  return true;
}

bool CFxUIToolbarItemCollectionImpl::Contains(const CFxUIToolbarItem* item) const
{
  return Contains(dynamic_cast<const CFxUIToolbarItemImpl*>(item));
}

void CFxUIToolbarItemCollectionImpl::SetGroup(CFxUIGroupImpl* group)
{
  m_group = group;
  for (CFxUIToolbarItemImpl* item : m_items)
    item->SetGroup(group);
}

CFxUIToolbarItemImpl* CFxUIToolbarItemCollectionImpl::FindByUID(const QString& uid) const
{
  for (CFxUIToolbarItemImpl* item : m_items)
    if (item->GetUID() == uid)
      return item;
  return nullptr;
}

CFxUIToolbarItemImpl* CFxUIToolbarItemCollectionImpl::FindByName(const QString& name) const
{
  for (CFxUIToolbarItemImpl* item : m_items)
    if (item->GetName() == name)
      return item;
  return nullptr;
}

// With counter value 12 a group's list gives "TTB_12"; a list without a group takes a global UID
// instead.
QString CFxUIToolbarItemCollectionImpl::NewUID() const
{
  return m_group ? GetPrefix().toQString() + QLatin1Char('_') + QString::number(m_group->NextCounter(GetPrefix()))
                 : CFxUIGroupImpl::NewGlobalUID();
}

void CFxUIToolbarItemCollectionImpl::EnsureUID(CFxUIToolbarItemImpl* item) const
{
  if (!item || !item->GetUID().isEmpty())
    return;
  QString uid;
  // The counter may return a UID that was read from a file, so it is asked again until the UID is
  // free in this list. Other lists are not searched.
  do
    uid = NewUID();
  while (FindByUID(uid));
  item->SetUID(uid);
}

void CFxUIToolbarItemCollectionImpl::ReadXml(const QDomElement& element, CFxUIGroupImpl* group, bool topLevel,
                                             CFxSettings* matrixSettings)
{
  if (element.isNull())
    return;
  for (QDomElement e = element.firstChildElement(QStringLiteral("toolbar")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("toolbar"))) {
    CFxUIToolbarItemImpl* item = CFxUIItemFactory::NewToolbarItem();
    // Set before reading, because it makes the item's own list an owning one; buttons added before
    // that would get no parent from the list and would not be deleted with it.
    item->SetGroup(group);
    item->ReadXml(e, group, topLevel, matrixSettings);
    if (item->IsObsolete() || !Add(item)) {
      item->SetDefinition(nullptr);
      CFxUIItemFactory::Delete(item);
    }
  }
}

void CFxUIToolbarItemCollectionImpl::WriteXml(QDomElement& parent, bool topLevel, CFxSettings* matrixSettings) const
{
  for (CFxUIToolbarItemImpl* item : m_items)
    item->WriteXml(parent, topLevel, matrixSettings);
}

void CFxUIToolbarItemCollectionImpl::ImportForeign(const QDomElement& root, CFxUIGroupImpl* group)
{
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    // A document parsed without namespace processing has no local names, so the prefix is cut off
    // by hand: "x:Toolbar" gives "Toolbar".
    const QString local = e.localName().isEmpty() ? e.tagName().section(QLatin1Char(':'), -1) : e.localName();
    if (local != QLatin1String("Toolbar"))
      continue;
    CFxUIToolbarItemImpl* item = CFxUIItemFactory::NewToolbarItem(CFxUIToolbarItemImpl::Button);
    item->SetGroup(group);
    item->ReadForeign(e, group);
    if (!Add(item))
      CFxUIItemFactory::Delete(item);
  }
}

bool CFxUIToolbarItemCollectionImpl::Insert(CFxUIToolbarItem* anchor, CFxUIToolbarItem* item)
{
  auto* held = dynamic_cast<CFxUIToolbarItemImpl*>(anchor);
  // Without this test an anchor of another making would turn into null, which means no anchor, and
  // the item would land at the front.
  if (anchor && !held)
    return false;
  return Insert(held, dynamic_cast<CFxUIToolbarItemImpl*>(item));
}

CFxUIToolbarItem* CFxUIToolbarItemCollectionImpl::GetAt(int index) const
{
  return ItemAt(index);
}
