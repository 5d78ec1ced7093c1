// The menus and tool bars as the automation server reads and changes them. Every handle a client
// may keep is looked up in the model before it is used: an item deleted since (a group unloaded,
// a transient menu taken away) is simply not found, so nothing reads freed memory.
#include "CFxUIImpl.h"

#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/CFxToolBarImpl.h"

#include <QAction>
#include <algorithm>

namespace {

// Nesting deeper than this is not searched: no customisation file nests menus that deep, and
// the walk stays bounded whatever a file holds.
constexpr int kMaxDepth = 64;

// Depth-first search by address. The wanted pointer is compared and never dereferenced, which is
// what lets a client pass a stale handle; keep it so.
CFxUIMenuItemImpl* findIn(const CFxUIMenuItemCollectionImpl& items, const CFxUIMenuItem* wanted, int depth)
{
  // The top level is depth 0, so items down to depth 64 are compared and their children at 65 are
  // not.
  if (depth > kMaxDepth)
    return nullptr;
  for (int i = 0; i < items.GetCount(); ++i) {
    CFxUIMenuItemImpl* item = items.ItemAt(i);
    if (!item)
      continue;
    if (item == wanted)
      return item;
    if (CFxUIMenuItemImpl* found = findIn(item->GetItems(), wanted, depth + 1))
      return found;
  }
  return nullptr;
}

// The same search for tool bars and their buttons, under the same rule that the wanted pointer is
// just compared.
CFxUIToolbarItemImpl* findIn(const CFxUIToolbarItemCollectionImpl& items, const CFxUIToolbarItem* wanted, int depth)
{
  if (depth > kMaxDepth)
    return nullptr;
  for (int i = 0; i < items.GetCount(); ++i) {
    CFxUIToolbarItemImpl* item = items.ItemAt(i);
    if (!item)
      continue;
    if (item == wanted)
      return item;
    if (CFxUIToolbarItemImpl* found = findIn(item->GetItems(), wanted, depth + 1))
      return found;
  }
  return nullptr;
}

// Compares addresses, not UIDs, so two items with equal UIDs are told apart; -1 if the collection
// does not hold the item.
template <class Collection, class Item>
int positionIn(const Collection& items, const Item* item)
{
  for (int i = 0; i < items.GetCount(); ++i)
    if (items.ItemAt(i) == item)
      return i;
  return -1;
}

// An item without a definition, such as a separator added by a client, keeps the blank texts that
// fillInfo has just set.
void fillDefinition(const CFxUIItemDefinitionImpl* definition, CFxUIItemInfo& info)
{
  if (!definition)
    return;
  info.macro = definition->GetMacro();
  info.helpString = definition->GetDescription();
  info.smallIcon = definition->GetSmallIconName();
  info.largeIcon = definition->GetLargeIconName();
}

// What menu entries and tool-bar buttons alike tell of themselves.
template <class Item>
void fillInfo(const Item& held, CFxUIItemInfo& info)
{
  // Reset first, so a caller that reuses one info for several items sees nothing left over from
  // the previous one.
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
    // The parent may no longer list an item that was taken out. It is then given the place after
    // the last: 3 when three items remain, never -1.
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
    definition->SetMacro(text);
  else if (which == CFxUIItemText::HelpString)
    definition->SetDescription(text);
}

// Name and UID belong to the item itself; the other texts are written to its definition, so they
// change for whatever else uses that definition.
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

// Turns a client's handle into the live item, or null. The handle is looked for in the menus and
// context menus of the groups, the start-up group included, and then among the entries
// RemoveMenuEntry took out, so a removed entry can still be read or changed.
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
  // The removed entry is compared here and its children are searched from depth 1, as they would
  // be if it were still in a collection at depth 0.
  for (const auto& removed : m_removedMenuEntries) {
    if (removed.get() == item)
      return removed.get();
    if (CFxUIMenuItemImpl* found = findIn(removed->GetItems(), item, 1))
      return found;
  }
  return nullptr;
}

// Counterpart of FindHeldMenuItem for tool bars and buttons; m_removedToolbarItems keeps what
// RemoveToolbarItem took out reachable.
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
  for (const auto& removed : m_removedToolbarItems) {
    if (removed.get() == item)
      return removed.get();
    if (CFxUIToolbarItemImpl* found = findIn(removed->GetItems(), item, 1))
      return found;
  }
  return nullptr;
}

// The menus the current workspace shows, in its order; empty when there is no current workspace.
std::vector<CFxUIMenuItem*> CFxUIImpl::GetMenuBarMenus() const
{
  std::vector<CFxUIMenuItem*> out;
  if (CFxUIWorkspaceImpl* workspace = GetCurrentWorkspace())
    for (CFxUIMenuItemImpl* menu : workspace->GetRootMenus(*this))
      out.push_back(menu);
  return out;
}

// The group handle is just compared with the groups there are, so an unknown or null one gives an
// empty list.
std::vector<CFxUIMenuItem*> CFxUIImpl::GetGroupMenus(const CFxUIGroup* group) const
{
  std::vector<CFxUIMenuItem*> out;
  for (CFxUIGroupImpl* g : GetGroups()) {
    if (g != group)
      continue;
    const CFxUIMenuItemCollectionImpl& menus = g->GetMenus();
    for (int i = 0; i < menus.GetCount(); ++i)
      out.push_back(menus.ItemAt(i));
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
      out.push_back(toolbars.ItemAt(i));
  }
  return out;
}

// An unknown handle and a menu without entries both give an empty list; GetMenuItemInfo tells the
// two apart.
std::vector<CFxUIMenuItem*> CFxUIImpl::GetMenuEntries(const CFxUIMenuItem* menu) const
{
  std::vector<CFxUIMenuItem*> out;
  if (CFxUIMenuItemImpl* held = FindHeldMenuItem(menu)) {
    const CFxUIMenuItemCollectionImpl& items = held->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
      out.push_back(items.ItemAt(i));
  }
  return out;
}

std::vector<CFxUIToolbarItem*> CFxUIImpl::GetToolbarButtons(const CFxUIToolbarItem* toolbar) const
{
  std::vector<CFxUIToolbarItem*> out;
  if (CFxUIToolbarItemImpl* held = FindHeldToolbarItem(toolbar)) {
    const CFxUIToolbarItemCollectionImpl& items = held->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
      out.push_back(items.ItemAt(i));
  }
  return out;
}

// If the item is not found, info is left as the caller passed it.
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
  // These three apply to tool-bar items alone, so they are set after fillInfo, which resets info
  // and would wipe them.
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
  // Matched by UID among the groups' context menus, which is why an item without a UID is turned
  // away above.
  for (CFxUIGroupImpl* group : GetGroups())
    if (group->GetContextMenus().FindByUID(held->GetUID()))
      return true;
  return false;
}

// True means that the item was found. Setting the macro or help string of an item without a
// definition changes nothing and still returns true.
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

// ---- changes made through automation

CFxUIGroupImpl* CFxUIImpl::HeldGroup(const CFxUIGroup* group) const
{
  // Compares the handle without reading through it, so a group unloaded since yields null.
  for (CFxUIGroupImpl* g : GetGroups())
    if (g == group)
      return g;
  return nullptr;
}

// Makes the definition that carries a client's macro and help string. With both texts empty there
// is nothing to carry and the result is null, so callers must test it before they use it.
CFxUIItemDefinitionImpl* CFxUIImpl::ClientDefinition(CFxUIGroupImpl* group, const QString& macro,
                                                      const QString& helpString)
{
  if (!group || (macro.isEmpty() && helpString.isEmpty()))
    return nullptr;
  QString id;
  // The counter is never wound back, and an id the group already has is passed over: with the
  // counter at 4, ID_Client_5 is tried first, then ID_Client_6 if the group holds that one.
  do
    id = QStringLiteral("ID_Client_%1").arg(++m_clientDefinitions);
  while (group->GetDefinitions().FindById(id));
  CFxUIItemDefinitionImpl* definition = CreateTransientDefinition(id);
  definition->SetMacro(macro);
  definition->SetDescription(helpString);
  return definition;
}

CFxUIMenuItem* CFxUIImpl::AddGroupMenu(const CFxUIGroup* group, const QString& name)
{
  CFxUIGroupImpl* held = HeldGroup(group);
  if (!held)
    return nullptr;
  CFxUIMenuItemImpl* menu = CreateTransientMenuItem(CFxUIMenuItemImpl::Plain, QString(), QString(), QString());
  menu->SetName(name);
  // Until a collection accepts it the new menu belongs to nobody, so it has to be deleted here
  // when it is refused.
  if (!held->GetMenus().Add(menu)) {
    DeleteMenuItem(menu);
    return nullptr;
  }
  return menu;
}

CFxUIMenuItem* CFxUIImpl::AddMenuEntry(const CFxUIMenuItem* menu, int index, CFxUIEntryKind kind, const QString& label,
                                       const QString& macro)
{
  CFxUIMenuItemImpl* held = FindHeldMenuItem(menu);
  if (!held)
    return nullptr;
  CFxUIMenuItemImpl* entry = CreateTransientMenuItem(CFxUIMenuItemImpl::Plain, QString(), QString(), QString());
  // A separator is an entry left without a name; the label passed for it is ignored.
  if (kind != CFxUIEntryKind::Separator)
    entry->SetName(label);
  // At the index; last when the index is at or past the end.
  if (!held->GetItems().InsertAt(entry, index)) {
    DeleteMenuItem(entry);
    return nullptr;
  }
  // After it joined the menu: an entry with neither label nor macro stays a separator there.
  if (kind == CFxUIEntryKind::Item)
    if (CFxUIItemDefinitionImpl* definition = ClientDefinition(held->GetGroup(), macro, QString())) {
      // The definition takes the label as its name too. Entries of a kind other than Item get no
      // definition, so a macro passed for them is ignored.
      definition->SetName(label);
      entry->SetDefinition(definition);
    }
  return entry;
}

// Puts a reference to the menu in the current workspace; the menu itself stays in its group. A
// menu already shown is not added again or moved, yet the bar is rebuilt and the result is true.
bool CFxUIImpl::InsertInMenuBar(const CFxUIMenuItem* menu, int index)
{
  CFxUIMenuItemImpl* held = FindHeldMenuItem(menu);
  if (!held)
    return false;
  CFxUIWorkspaceImpl* workspace = GetCurrentWorkspace();
  CFxUIGroupImpl* group = held->GetGroup();
  if (workspace && group && !held->GetUID().isEmpty()) {
    const std::vector<CFxUIMenuItemImpl*> shown = workspace->GetRootMenus(*this);
    if (std::find(shown.begin(), shown.end(), held) == shown.end()) {
      std::vector<CFxUIWorkspaceImpl::Reference>& references = workspace->GetRootMenuReferences();
      // At the index among the menus shown, that is right before the reference of the menu
      // there (the list may hold references no group has now); last when the index is at or
      // past the end.
      auto at = references.end();
      // Shown menus and references are numbered differently. With references A, X, C, where X
      // belongs to no group, the bar shows A and C; index 1 means C, so the new reference goes
      // right before C and the list becomes A, X, new, C.
      if (index >= 0 && size_t(index) < shown.size()) {
        const CFxUIMenuItemImpl* there = shown[size_t(index)];
        at = std::find_if(references.begin(), references.end(), [&](const CFxUIWorkspaceImpl::Reference& r) {
          return there->GetGroup() && r.first == there->GetGroup()->GetId() && r.second == there->GetUID();
        });
      }
      // If the reference of the menu there is not found, at is the end and the new one goes last.
      references.insert(at, { group->GetId(), held->GetUID() });
    }
  }
  RebuildMenuBar();
  return true;
}

// Removes the references alone, so the menu stays in its group and can be put back with
// InsertInMenuBar.
bool CFxUIImpl::RemoveFromMenuBar(const CFxUIMenuItem* menu)
{
  CFxUIMenuItemImpl* held = FindHeldMenuItem(menu);
  if (!held)
    return false;
  if (CFxUIGroupImpl* group = held->GetGroup(); group && !held->GetUID().isEmpty()) {
    auto same = [&](const CFxUIWorkspaceImpl::Reference& r) {
      return r.first == group->GetId() && r.second == held->GetUID();
    };
    // Goes through the workspaces and not just the current one, so the menu does not return when
    // another is made current. The start-up workspace is held separately and handled after them.
    for (CFxUIWorkspaceImpl* workspace : GetWorkspaces())
      std::erase_if(workspace->GetRootMenuReferences(), same);
    if (m_startupWorkspace)
      std::erase_if(m_startupWorkspace->GetRootMenuReferences(), same);
  }
  RebuildMenuBar();
  return true;
}

bool CFxUIImpl::RemoveMenuEntry(const CFxUIMenuItem* entry)
{
  CFxUIMenuItemImpl* held = FindHeldMenuItem(entry);
  CFxUIMenuItemImpl* parent = held ? held->GetParent() : nullptr;
  // An entry needs a parent to be removed here: a top-level menu has none and gives false.
  if (!parent || !parent->GetItems().Remove(held))
    return false;
  // The popup area must not go on pointing at an entry that has left its menu.
  if (m_popupArea == held)
    m_popupArea = nullptr;
  // The list takes over the entry that the menu gave up. It is kept rather than deleted, so a
  // handle the client still has is found by FindHeldMenuItem until DropRemovedItemsOf clears it.
  m_removedMenuEntries.emplace_back(held);
  return true;
}

CFxUIToolbarItem* CFxUIImpl::AddGroupToolbar(const CFxUIGroup* group, const QString& name)
{
  CFxUIGroupImpl* held = HeldGroup(group);
  if (!held)
    return nullptr;
  // A tool bar made for the run, as a module makes one: never saved.
  CFxUIToolbarItemImpl* toolbar = AddTransientToolbar(CFxString(name), CFxString(held->GetName()));
  // The group is passed by name, so the tool bar could land in another group than the one the
  // handle stands for. It is then deleted and the call fails.
  if (toolbar && toolbar->GetGroup() != held) {
    DeleteToolbarItem(toolbar);
    return nullptr;
  }
  return toolbar;
}

// A separator ignores the name, help string and macro. The button joins the tool bar before its
// definition is made, and the realised bar is refilled last.
CFxUIToolbarItem* CFxUIImpl::AddToolbarButton(const CFxUIToolbarItem* toolbar, int index, const QString& name,
                                              const QString& helpString, const QString& macro, bool separator)
{
  CFxUIToolbarItemImpl* held = FindHeldToolbarItem(toolbar);
  if (!held)
    return nullptr;
  CFxUIToolbarItemImpl* button = CreateTransientToolbarItem(CFxUIToolbarItemImpl::Button);
  if (!separator)
    button->SetName(name);
  // At the index; last when the index is at or past the end.
  if (!held->GetItems().InsertAt(button, index)) {
    DeleteToolbarItem(button);
    return nullptr;
  }
  // The button runs its macro through a definition of its own, which its group keeps.
  if (!separator)
    if (CFxUIItemDefinitionImpl* definition = ClientDefinition(held->GetGroup(), macro, helpString)) {
      definition->SetName(name);
      button->SetDefinition(definition);
    }
  // Comes after the definition is set, because the refill builds the bar from the items as they
  // are at that moment.
  RefillRealisedToolbar(held);
  return button;
}

// Sets the flag in the model and brings the realised bar into line with it. True means that the
// handle was found, even if there is no bar on screen to show.
bool CFxUIImpl::SetToolbarVisible(const CFxUIToolbarItem* toolbar, bool visible)
{
  CFxUIToolbarItemImpl* held = FindHeldToolbarItem(toolbar);
  if (!held)
    return false;
  held->SetVisible(visible);
  CFxToolBarImpl* bar = FindRealisedToolbar(held->GetObjectName());
  // A tool bar of a group made at run time is realised when it is first shown.
  if (!bar && visible && !held->GetParent() && held->GetGroup() && MainWindow())
    bar = CreateToolbar(held->GetGroup(), held);
  // Bars are found by object name, so the one found may have been made for another item; it is
  // then left alone.
  if (bar && bar->GetItem() == held)
    ShowToolbar(held, visible);
  // Set once more, so the item ends with the visibility asked for whatever the creation or showing
  // of the bar did to it.
  held->SetVisible(visible);
  return true;
}

// Handles both levels: a button leaves its parent, whose bar is refilled, while a whole tool bar
// leaves its group, is hidden and loses its workspace references. Either way the item moves to
// m_removedToolbarItems, so the client's handle is still found.
bool CFxUIImpl::RemoveToolbarItem(const CFxUIToolbarItem* item)
{
  CFxUIToolbarItemImpl* held = FindHeldToolbarItem(item);
  if (!held)
    return false;
  if (CFxUIToolbarItemImpl* parent = held->GetParent()) {
    if (!parent->GetItems().Remove(held))
      return false;
    m_removedToolbarItems.emplace_back(held);
    RefillRealisedToolbar(parent);
    return true;
  }
  CFxUIGroupImpl* group = held->GetGroup();
  if (!group || !group->GetToolbars().Remove(held))
    return false;
  // Out of its group it is out of sight too: the tool bar no longer shows it, and no workspace
  // keeps it among its tool bars.
  if (CFxToolBarImpl* bar = FindRealisedToolbar(held->GetObjectName()); bar && bar->GetItem() == held)
    ShowToolbar(held, false);
  ForgetRootReference(group, held->GetUID(), false);
  m_removedToolbarItems.emplace_back(held);
  return true;
}

// The images belong to the definition, so a button without one is left unchanged and the call
// still returns true.
bool CFxUIImpl::SetToolbarButtonImages(const CFxUIToolbarItem* button, const QString& small, const QString& large)
{
  CFxUIToolbarItemImpl* held = FindHeldToolbarItem(button);
  if (!held)
    return false;
  if (CFxUIItemDefinitionImpl* definition = held->GetDefinition()) {
    definition->SetSmallImage(small, QString());
    definition->SetLargeImage(large, QString());
    if (CFxUIToolbarItemImpl* parent = held->GetParent())
      RefillRealisedToolbar(parent);
  }
  return true;
}

// Rebuilds the buttons of a bar on screen from the model. It does nothing if the tool bar is not
// realised or the bar of that object name shows another item.
void CFxUIImpl::RefillRealisedToolbar(CFxUIToolbarItemImpl* toolbar)
{
  CFxToolBarImpl* bar = toolbar ? FindRealisedToolbar(toolbar->GetObjectName()) : nullptr;
  if (!bar || bar->GetItem() != toolbar)
    return;
  // The list is copied before clear, which takes the actions off the bar without deleting them;
  // without the copy, those that do not come back could not be found again.
  const QList<QAction*> old = bar->actions();
  bar->clear();
  FillToolBar(bar, toolbar->GetItems());
  // The buttons' own actions come back on the refilled bar; only those it no longer shows go
  // (the boxes' and flyouts' holders, buttons taken out).
  const QList<QAction*> kept = bar->actions();
  // Actions with another parent are not the bar's to delete. deleteLater waits for the event loop,
  // so an action whose own trigger led here is not destroyed while it is still running.
  for (QAction* action : old)
    if (action->parent() == bar && !kept.contains(action))
      action->deleteLater();
}

// Discards the removed entries and tool-bar items that came from this group. Their handles are no
// longer found afterwards, while those removed from other groups stay valid.
void CFxUIImpl::DropRemovedItemsOf(const CFxUIGroupImpl* group)
{
  if (!group)
    return;
  std::erase_if(m_removedMenuEntries, [group](const auto& item) { return item->GetGroup() == group; });
  std::erase_if(m_removedToolbarItems, [group](const auto& item) { return item->GetGroup() == group; });
}
