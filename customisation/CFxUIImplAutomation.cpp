// The menus and tool bars as the automation server reads them. Every handle a client may keep
// is looked up in the model before it is used: an item deleted since (a group unloaded, a
// transient menu taken away) is simply not found, so nothing reads freed memory.
#include "CFxUIImpl.h"

#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

namespace {

// Nesting deeper than this is not searched: no customisation file nests menus that deep, and
// the walk stays bounded whatever a file holds.
constexpr int kMaxDepth = 64;

CFxUIMenuItemImpl* findIn(const CFxUIMenuItemCollectionImpl& items, const CFxUIMenuItem* wanted, int depth)
{
  if (depth > kMaxDepth)
    return nullptr;
  for (int i = 0; i < items.GetCount(); ++i) {
    CFxUIMenuItemImpl* item = items.GetAt(i);
    if (!item)
      continue;
    if (item == wanted)
      return item;
    if (CFxUIMenuItemImpl* found = findIn(item->GetItems(), wanted, depth + 1))
      return found;
  }
  return nullptr;
}

CFxUIToolbarItemImpl* findIn(const CFxUIToolbarItemCollectionImpl& items, const CFxUIToolbarItem* wanted, int depth)
{
  if (depth > kMaxDepth)
    return nullptr;
  for (int i = 0; i < items.GetCount(); ++i) {
    CFxUIToolbarItemImpl* item = items.GetAt(i);
    if (!item)
      continue;
    if (item == wanted)
      return item;
    if (CFxUIToolbarItemImpl* found = findIn(item->GetItems(), wanted, depth + 1))
      return found;
  }
  return nullptr;
}

template <class Collection, class Item>
int positionIn(const Collection& items, const Item* item)
{
  for (int i = 0; i < items.GetCount(); ++i)
    if (items.GetAt(i) == item)
      return i;
  return -1;
}

void fillDefinition(const CFxUIItemDefinitionImpl* definition, CFxUIItemInfo& info)
{
  if (!definition)
    return;
  info.macro = definition->GetCommand();
  info.helpString = definition->GetDescription();
  info.smallIcon = definition->GetSmallIconName();
  info.largeIcon = definition->GetLargeIconName();
}

// What menu entries and tool-bar buttons alike tell of themselves.
template <class Item>
void fillInfo(const Item& held, CFxUIItemInfo& info)
{
  info = CFxUIItemInfo();
  info.name = held.GetName();
  info.uid = held.GetUID();
  info.type = held.GetType();
  info.separator = held.IsSeparator();
  info.hasItems = held.GetItems().GetCount() > 0;
  fillDefinition(held.GetDefinition(), info);
  if (const Item* parent = held.GetParent()) {
    info.inList = true;
    info.index = positionIn(parent->GetItems(), &held);
    if (info.index < 0)
      info.index = parent->GetItems().GetCount();
  }
}

// The definition's part of a text change; an item without a definition changes nothing.
void setDefinitionText(CFxUIItemDefinitionImpl* definition, CFxUIItemText which, const QString& text)
{
  if (!definition)
    return;
  if (which == CFxUIItemText::Macro)
    definition->SetCommand(text);
  else if (which == CFxUIItemText::HelpString)
    definition->SetDescription(text);
}

template <class Item>
void setItemText(Item& item, CFxUIItemText which, const QString& text)
{
  switch (which) {
  case CFxUIItemText::Name: item.SetName(text); break;
  case CFxUIItemText::UID: item.SetUID(text); break;
  default: setDefinitionText(item.GetDefinition(), which, text); break;
  }
}

} // namespace

CFxUIMenuItemImpl* CFxUIImpl::FindHeldMenuItem(const CFxUIMenuItem* item) const
{
  if (!item)
    return nullptr;
  std::vector<CFxUIGroupImpl*> groups = GetGroups();
  if (CFxUIGroupImpl* startup = GetStartupGroup())
    groups.push_back(startup);
  for (CFxUIGroupImpl* group : groups) {
    if (CFxUIMenuItemImpl* found = findIn(group->GetMenus(), item, 0))
      return found;
    if (CFxUIMenuItemImpl* found = findIn(group->GetContextMenus(), item, 0))
      return found;
  }
  return nullptr;
}

CFxUIToolbarItemImpl* CFxUIImpl::FindHeldToolbarItem(const CFxUIToolbarItem* item) const
{
  if (!item)
    return nullptr;
  std::vector<CFxUIGroupImpl*> groups = GetGroups();
  if (CFxUIGroupImpl* startup = GetStartupGroup())
    groups.push_back(startup);
  for (CFxUIGroupImpl* group : groups)
    if (CFxUIToolbarItemImpl* found = findIn(group->GetToolbars(), item, 0))
      return found;
  return nullptr;
}

std::vector<CFxUIMenuItem*> CFxUIImpl::GetMenuBarMenus() const
{
  std::vector<CFxUIMenuItem*> out;
  if (CFxUIWorkspaceImpl* workspace = GetCurrentWorkspace())
    for (CFxUIMenuItemImpl* menu : workspace->GetRootMenus(*this))
      out.push_back(menu);
  return out;
}

std::vector<CFxUIMenuItem*> CFxUIImpl::GetGroupMenus(const CFxUIGroup* group) const
{
  std::vector<CFxUIMenuItem*> out;
  for (CFxUIGroupImpl* g : GetGroups()) {
    if (g != group)
      continue;
    const CFxUIMenuItemCollectionImpl& menus = g->GetMenus();
    for (int i = 0; i < menus.GetCount(); ++i)
      out.push_back(menus.GetAt(i));
  }
  return out;
}

std::vector<CFxUIToolbarItem*> CFxUIImpl::GetGroupToolbars(const CFxUIGroup* group) const
{
  std::vector<CFxUIToolbarItem*> out;
  for (CFxUIGroupImpl* g : GetGroups()) {
    if (g != group)
      continue;
    const CFxUIToolbarItemCollectionImpl& toolbars = g->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i)
      out.push_back(toolbars.GetAt(i));
  }
  return out;
}

std::vector<CFxUIMenuItem*> CFxUIImpl::GetMenuEntries(const CFxUIMenuItem* menu) const
{
  std::vector<CFxUIMenuItem*> out;
  if (CFxUIMenuItemImpl* held = FindHeldMenuItem(menu)) {
    const CFxUIMenuItemCollectionImpl& items = held->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
      out.push_back(items.GetAt(i));
  }
  return out;
}

std::vector<CFxUIToolbarItem*> CFxUIImpl::GetToolbarButtons(const CFxUIToolbarItem* toolbar) const
{
  std::vector<CFxUIToolbarItem*> out;
  if (CFxUIToolbarItemImpl* held = FindHeldToolbarItem(toolbar)) {
    const CFxUIToolbarItemCollectionImpl& items = held->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
      out.push_back(items.GetAt(i));
  }
  return out;
}

bool CFxUIImpl::GetMenuItemInfo(const CFxUIMenuItem* item, CFxUIItemInfo& info) const
{
  const CFxUIMenuItemImpl* held = FindHeldMenuItem(item);
  if (held)
    fillInfo(*held, info);
  return held != nullptr;
}

bool CFxUIImpl::GetToolbarItemInfo(const CFxUIToolbarItem* item, CFxUIItemInfo& info) const
{
  const CFxUIToolbarItemImpl* held = FindHeldToolbarItem(item);
  if (!held)
    return false;
  fillInfo(*held, info);
  info.visible = held->IsVisible();
  info.objectName = held->GetObjectName();
  info.obsolete = held->IsObsolete();
  return true;
}

bool CFxUIImpl::IsContextMenu(const CFxUIMenuItem* menu) const
{
  const CFxUIMenuItemImpl* held = FindHeldMenuItem(menu);
  if (!held || held->GetUID().isEmpty())
    return false;
  for (CFxUIGroupImpl* group : GetGroups())
    if (group->GetContextMenus().FindByUID(held->GetUID()))
      return true;
  return false;
}

bool CFxUIImpl::SetMenuItemText(const CFxUIMenuItem* item, CFxUIItemText which, const QString& text)
{
  CFxUIMenuItemImpl* held = FindHeldMenuItem(item);
  if (!held)
    return false;
  setItemText(*held, which, text);
  return true;
}

bool CFxUIImpl::SetToolbarItemText(const CFxUIToolbarItem* item, CFxUIItemText which, const QString& text)
{
  CFxUIToolbarItemImpl* held = FindHeldToolbarItem(item);
  if (!held)
    return false;
  setItemText(*held, which, text);
  return true;
}
