/*
 * Keeps the ordered, owning list of the items of one menu level, with insertion, moving, copying,
 * lookup and XML. InsertAt refuses duplicates and completes identifier, group and parent before
 * the list owns the item; Remove undoes the ownership and hands the item back, while Clear
 * deletes. Once the list is long, m_held mirrors the pointers in m_items, so code that adds or
 * drops an item must update both. The overloads on CFxUIMenuItem cast to the implementation class
 * and forward to the ones that do the work.
 */
#include "CFxUIMenuItemCollectionImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxSystemServices.h"
#include "CFxUIMenuItemImpl.h"

#include <algorithm>
#include <utility>

namespace {
// From this many items a collection keeps a set of them for Contains; below, a scan is as
// quick and costs no memory.
constexpr size_t kSetFrom = 32;
} // namespace

// Clear has to run rather than the vector's own destructor, which would also delete the items made
// at run time.
CFxUIMenuItemCollectionImpl::~CFxUIMenuItemCollectionImpl() { Clear(); }

// On false the caller still owns the item.
bool CFxUIMenuItemCollectionImpl::InsertAt(CFxUIMenuItemImpl* item, int position)
{
  if (!item || Contains(item))
    return false;
  // Separators may stay without an identifier.
  if (!item->IsSeparator())
    EnsureUID(item);
  if (!item->GetGroup() && m_group)
    item->SetGroup(m_group);
  // A position outside the list is moved to its nearer end: in a list of 4, -1 inserts at the
  // front and 99 appends.
  position = std::clamp(position, 0, GetCount());
  m_items.emplace(m_items.begin() + position, item);
  // The set is either empty or holds exactly the items of the list. The 32nd item fills it with
  // all 32, and later ones are added singly. It stays in use if the list shrinks below 32 again,
  // until the last item goes.
  if (!m_held.isEmpty())
    m_held.insert(item);
  else if (m_items.size() >= kSetFrom)
    for (const auto& held : m_items)
      m_held.insert(held.get());
  item->SetParent(m_parentItem);
  return true;
}

// No anchor means the front; an anchor that is not in this list is refused. An item already held
// is refused too, so reordering needs MoveTo.
bool CFxUIMenuItemCollectionImpl::InsertAfter(const CFxUIMenuItemImpl* anchor, CFxUIMenuItemImpl* item)
{
  if (!anchor)
    return InsertAt(item, 0);
  auto it = std::find_if(m_items.begin(), m_items.end(), [anchor](const auto& p) { return p.get() == anchor; });
  if (it == m_items.end())
    return false;
  return InsertAt(item, int(it - m_items.begin()) + 1);
}

void CFxUIMenuItemCollectionImpl::EnsureUID(CFxUIMenuItemImpl* item) const
{
  if (!item || !item->GetUID().isEmpty())
    return;
  QString uid;
  // Checks this level only, not the submenus below it.
  do
    uid = NewUID();
  while (FindByUID(uid));
  item->SetUID(uid);
}

bool CFxUIMenuItemCollectionImpl::Remove(CFxUIMenuItemImpl* item)
{
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end())
    return false;
  // Emptied first, so that the erase does not delete the item being handed back.
  it->release();
  m_items.erase(it);
  m_held.remove(item);
  item->SetParent(nullptr);
  return true;
}

bool CFxUIMenuItemCollectionImpl::MoveTo(CFxUIMenuItemImpl* item, int index)
{
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end())
    return false;
  CFxUIItemFactory::Ptr<CFxUIMenuItemImpl> held = std::move(*it);
  m_items.erase(it);
  // The index counts in the list without the item: moving A in A, B, C, D to 2 leaves B, C, D and
  // gives B, C, A, D. Parent and m_held need no change, as the item never leaves the collection
  // for good.
  m_items.emplace(m_items.begin() + std::clamp(index, 0, GetCount()), std::move(held));
  return true;
}

void CFxUIMenuItemCollectionImpl::Clear()
{
  // Taken out first: the manager's delete looks for each item in the collection that holds it.
  std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> items = std::exchange(m_items, {});
  m_held.clear();
  // Items made at run time belong to whoever made them: they are only unlinked.
  for (auto& p : items) {
    p->SetParent(nullptr);
    if (p->IsTransient())
      p.release();
  }
  items.clear();
}

std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> CFxUIMenuItemCollectionImpl::CopiesOf(const CFxUIMenuItemCollectionImpl& source)
{
  std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> copies;
  copies.reserve(size_t(source.GetCount()));
  for (const auto& from : source.m_items) {
    const int type = from->GetType();
    // A type other than Plain is created with a new global identifier. A Plain one starts with an
    // empty string, and if it is still empty on insertion, EnsureUID numbers it in the receiving
    // collection.
    CFxUIItemFactory::Ptr<CFxUIMenuItemImpl> copy(CFxUIItemFactory::NewMenuItem(
        type, from->GetObjectClass(), from->GetCommandName(),
        type != CFxUIMenuItemImpl::Plain ? CFxUIGroupImpl::NewGlobalUID() : QString()));
    copy->CopyFrom(*from);
    copy->SetPopupReference(from->GetPopupReference());
    copies.push_back(std::move(copy));
  }
  return copies;
}

void CFxUIMenuItemCollectionImpl::Append(std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> copies)
{
  // A copy that is refused stays in the vector and is deleted with it.
  for (auto& copy : copies)
    if (Add(copy.get()))
      copy.release();
}

void CFxUIMenuItemCollectionImpl::Assign(const CFxUIMenuItemCollectionImpl& source)
{
  // Copied before anything is cleared: source may be held below this collection.
  std::vector<CFxUIItemFactory::Ptr<CFxUIMenuItemImpl>> copies = CopiesOf(source);
  Clear();
  Append(std::move(copies));
}

void CFxUIMenuItemCollectionImpl::AppendCopiesOf(const CFxUIMenuItemCollectionImpl& source)
{
  // All copies exist before the first is added, so source may be this very collection: 2 items
  // become 4.
  Append(CopiesOf(source));
}

CFxUIMenuItemImpl* CFxUIMenuItemCollectionImpl::ItemAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_items[size_t(index)].get() : nullptr;
}

bool CFxUIMenuItemCollectionImpl::Contains(const CFxUIMenuItemImpl* item) const
{
  // A set, not a scan, once there are many: a menu of many entries is built in time in
  // proportion to them.
  if (!m_held.isEmpty())
    return m_held.contains(item);
  return std::any_of(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
}

bool CFxUIMenuItemCollectionImpl::Add(CFxUIMenuItem* item)
{
  return Add(dynamic_cast<CFxUIMenuItemImpl*>(item));
}

bool CFxUIMenuItemCollectionImpl::Remove(CFxUIMenuItem* item)
{
  auto* held = dynamic_cast<CFxUIMenuItemImpl*>(item);
  if (!Remove(held))
    return false;
  // A menu out of its group's list is on no menu bar either.
  CFxSystemServices* services = GetFxSystemServices();
  // Only the group's own list of menus concerns the menu bars, so removal from a submenu skips
  // this. The item is still alive here, because Remove released it instead of deleting it.
  if (auto* manager = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr;
      manager && m_group && this == &m_group->GetMenus())
    manager->ForgetRemovedRootItem(m_group, held);
  return true;
}

bool CFxUIMenuItemCollectionImpl::Contains(const CFxUIMenuItem* item) const
{
  return Contains(dynamic_cast<const CFxUIMenuItemImpl*>(item));
}

// Unlike InsertAt, this replaces a group that the items already have.
void CFxUIMenuItemCollectionImpl::SetGroup(CFxUIGroupImpl* group)
{
  m_group = group;
  for (auto& p : m_items)
    p->SetGroup(group);
}

QString CFxUIMenuItemCollectionImpl::NewUID() const
{
  // Every pass of EnsureUID's loop asks the counter anew, which is what lets it get past a taken
  // identifier.
  return m_group ? QStringLiteral("PMI_%1").arg(m_group->NextCounter(QStringLiteral("PMI"))) : CFxUIGroupImpl::NewGlobalUID();
}

// An empty uid finds the first item without one, for instance a separator.
CFxUIMenuItemImpl* CFxUIMenuItemCollectionImpl::FindByUID(const QString& uid) const
{
  for (auto& p : m_items)
    if (p->GetUID() == uid)
      return p.get();
  return nullptr;
}

CFxUIMenuItemImpl* CFxUIMenuItemCollectionImpl::FindByName(const QString& name) const
{
  for (auto& p : m_items)
    if (p->GetName() == name)
      return p.get();
  return nullptr;
}

CFxUIMenuItemImpl* CFxUIMenuItemCollectionImpl::FindByKind(int type, const QString& objectClass,
                                                           const QString& commandName) const
{
  // An empty class or command name identifies nothing, yet would match an item whose own is empty.
  // Other types are matched by type alone, the first in order winning.
  if ((type == CFxUIMenuItemImpl::ObjectContext && objectClass.isEmpty()) ||
      (type == CFxUIMenuItemImpl::CommandSpecificContext && commandName.isEmpty()))
    return nullptr;
  for (auto& p : m_items) {
    if (p->GetType() != type)
      continue;
    if (type == CFxUIMenuItemImpl::ObjectContext &&
        p->GetObjectClass().compare(objectClass, Qt::CaseInsensitive) != 0)
      continue;
    if (type == CFxUIMenuItemImpl::CommandSpecificContext &&
        p->GetCommandName().compare(commandName, Qt::CaseInsensitive) != 0)
      continue;
    return p.get();
  }
  return nullptr;
}

CFxUIMenuItemImpl* CFxUIMenuItemCollectionImpl::FindByAlias(const QString& alias) const
{
  // Searched in the live tree, so an alias never leads to an item that has been deleted.
  CFxUIMenuItemImpl* found = nullptr;
  // The search runs on after a match, so the last one wins: if item 1 and an entry in the submenu
  // of item 3 share an alias, the entry is returned. A match inside a submenu also beats the item
  // that holds it.
  for (auto& p : m_items) {
    if (p->GetAliases().contains(alias))
      found = p.get();
    if (CFxUIMenuItemImpl* inner = p->GetItems().FindByAlias(alias))
      found = inner;
  }
  return found;
}

void CFxUIMenuItemCollectionImpl::ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped)
{
  if (section.isNull())
    return;
  for (QDomElement e = section.firstChildElement(QStringLiteral("menu")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("menu"))) {
    auto item = CFxUIItemFactory::Make<CFxUIMenuItemImpl>();
    item->SetGroup(group);
    item->ReadXml(e, group, skipped);
    // An obsolete menu is deleted here by its pointer, together with what was read into it.
    if (item->IsObsolete())
      continue;
    if (Add(item.get()))
      item.release();
  }
}

void CFxUIMenuItemCollectionImpl::WriteXml(QDomElement& section) const
{
  for (auto& p : m_items)
    p->WriteXml(section);
}

bool CFxUIMenuItemCollectionImpl::Insert(CFxUIMenuItem* anchor, CFxUIMenuItem* item)
{
  auto* held = dynamic_cast<CFxUIMenuItemImpl*>(anchor);
  // An anchor of another class casts to null, which InsertAfter would take as a request for the
  // front.
  if (anchor && !held)
    return false;
  return InsertAfter(held, dynamic_cast<CFxUIMenuItemImpl*>(item));
}

void CFxUIMenuItemCollectionImpl::Clear(bool deleteItems)
{
  if (deleteItems) {
    Clear();
    return;
  }
  // The items go back to the caller, as Remove hands them.
  for (auto& p : m_items)
    p.release()->SetParent(nullptr);
  // The pointers were emptied by release, so this deletes nothing.
  m_items.clear();
  m_held.clear();
}

// An index outside the list gives null here, whereas the button and action collections throw.
CFxUIMenuItem* CFxUIMenuItemCollectionImpl::GetAt(int index) const
{
  return ItemAt(index);
}
