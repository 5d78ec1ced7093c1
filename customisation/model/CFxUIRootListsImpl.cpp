#include "CFxUIRootListsImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIItemImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "CFxUIWorkspaceImpl.h"

#include <algorithm>

namespace {

using Reference = CFxUIWorkspaceImpl::Reference;

Reference referenceOf(const CFxUIMenuItemImpl* item)
{
  return { item->GetGroup() ? item->GetGroup()->GetId() : QString(), item->GetUID() };
}

Reference referenceOf(const CFxUIToolbarItemImpl* item)
{
  return { item->GetGroup() ? item->GetGroup()->GetId() : QString(), item->GetUID() };
}

// A menu or a tool bar that a loaded group holds in its own list (not an entry of a menu or a
// button of a tool bar), which a workspace can refer to; null for anything else.
CFxUIMenuItemImpl* rootItemOf(const CFxUIImpl& manager, const CFxUIMenuItem* item)
{
  CFxUIMenuItemImpl* held = manager.FindHeldMenuItem(item);
  CFxUIGroupImpl* group = held ? held->GetGroup() : nullptr;
  if (!group || held->GetParent() || held->GetUID().isEmpty() || manager.FindGroupById(group->GetId()) != group
      || !group->GetMenus().Contains(held))
    return nullptr;
  return held;
}

CFxUIToolbarItemImpl* rootItemOf(const CFxUIImpl& manager, const CFxUIToolbarItem* item)
{
  CFxUIToolbarItemImpl* held = manager.FindHeldToolbarItem(item);
  CFxUIGroupImpl* group = held ? held->GetGroup() : nullptr;
  if (!group || held->GetParent() || held->GetUID().isEmpty() || manager.FindGroupById(group->GetId()) != group
      || !group->GetToolbars().Contains(held))
    return nullptr;
  return held;
}

// Compared as handles: an item's handle need not have the item's own address.
template <class Impl, class Handle>
bool holds(const std::vector<Impl*>& shown, const Handle* item)
{
  return item && std::any_of(shown.begin(), shown.end(), [item](const Impl* i) { return i == item; });
}

// Puts the item's reference into the list: at the end, first (no anchor), or right after the
// anchor's reference. False for an item no loaded group holds at the top of its list, one the
// list holds already and an anchor it does not hold.
template <class Impl, class Handle>
bool insertReference(std::vector<Reference>& references, const std::vector<Impl*>& shown,
                     Impl* held, const Handle* anchor, bool atEnd)
{
  if (!held || holds(shown, held))
    return false;
  const Reference reference = referenceOf(held);
  if (std::find(references.begin(), references.end(), reference) != references.end())
    return false;
  auto at = references.end();
  if (!atEnd && !anchor) {
    at = references.begin();
  } else if (!atEnd) {
    const auto a = std::find_if(shown.begin(), shown.end(), [anchor](const Impl* i) { return i == anchor; });
    if (a == shown.end())
      return false;
    at = std::find(references.begin(), references.end(), referenceOf(*a));
    at = at == references.end() ? at : at + 1;
  }
  references.insert(at, reference);
  return true;
}

void eraseReference(std::vector<Reference>& references, const Reference& reference)
{
  std::erase(references, reference);
}

} // namespace

// ---- the menu bar

bool CFxUIRootMenusImpl::Add(CFxUIMenuItem* item)
{
  if (!m_manager)
    return false;
  if (!insertReference(m_workspace.GetRootMenuReferences(), m_workspace.GetRootMenus(*m_manager),
                       rootItemOf(*m_manager, item), static_cast<const CFxUIMenuItem*>(nullptr), true))
    return false;
  m_manager->RebuildMenuBarOf(m_workspace);
  return true;
}

bool CFxUIRootMenusImpl::Insert(CFxUIMenuItem* anchor, CFxUIMenuItem* item)
{
  if (!m_manager)
    return false;
  if (!insertReference(m_workspace.GetRootMenuReferences(), m_workspace.GetRootMenus(*m_manager),
                       rootItemOf(*m_manager, item), anchor, false))
    return false;
  m_manager->RebuildMenuBarOf(m_workspace);
  return true;
}

bool CFxUIRootMenusImpl::Remove(CFxUIMenuItem* item)
{
  if (!m_manager)
    return false;
  const std::vector<CFxUIMenuItemImpl*> shown = m_workspace.GetRootMenus(*m_manager);
  const auto it = std::find_if(shown.begin(), shown.end(), [item](const CFxUIMenuItemImpl* i) { return i == item; });
  if (!item || it == shown.end())
    return false;
  eraseReference(m_workspace.GetRootMenuReferences(), referenceOf(*it));
  m_manager->RebuildMenuBarOf(m_workspace);
  return true;
}

void CFxUIRootMenusImpl::Clear(bool)
{
  if (!m_manager)
    return;
  // The menus leave the bar; references that no loaded group resolves stay in the file.
  for (const CFxUIMenuItemImpl* menu : m_workspace.GetRootMenus(*m_manager))
    eraseReference(m_workspace.GetRootMenuReferences(), referenceOf(menu));
  m_manager->RebuildMenuBarOf(m_workspace);
}

int CFxUIRootMenusImpl::GetCount() const
{
  return m_manager ? int(m_workspace.GetRootMenus(*m_manager).size()) : 0;
}

CFxUIMenuItem* CFxUIRootMenusImpl::GetAt(int index) const
{
  const std::vector<CFxUIMenuItemImpl*> shown =
      m_manager ? m_workspace.GetRootMenus(*m_manager) : std::vector<CFxUIMenuItemImpl*>();
  if (index < 0 || size_t(index) >= shown.size())
    ThrowInvalidIndex();
  return shown[size_t(index)];
}

bool CFxUIRootMenusImpl::Contains(const CFxUIMenuItem* item) const
{
  return m_manager && holds(m_workspace.GetRootMenus(*m_manager), item);
}

// ---- the tool bars

bool CFxUIRootToolbarsImpl::Add(CFxUIToolbarItem* item)
{
  if (!m_manager)
    return false;
  CFxUIToolbarItemImpl* held = rootItemOf(*m_manager, item);
  if (!insertReference(m_workspace.GetRootToolbarReferences(), m_workspace.GetRootToolbars(*m_manager),
                       held, static_cast<const CFxUIToolbarItem*>(nullptr), true))
    return false;
  m_manager->ShowRootToolbarOf(m_workspace, held, true);
  return true;
}

bool CFxUIRootToolbarsImpl::Insert(CFxUIToolbarItem* anchor, CFxUIToolbarItem* item)
{
  if (!m_manager)
    return false;
  CFxUIToolbarItemImpl* held = rootItemOf(*m_manager, item);
  if (!insertReference(m_workspace.GetRootToolbarReferences(), m_workspace.GetRootToolbars(*m_manager),
                       held, anchor, false))
    return false;
  m_manager->ShowRootToolbarOf(m_workspace, held, true);
  return true;
}

bool CFxUIRootToolbarsImpl::Remove(CFxUIToolbarItem* item)
{
  if (!m_manager)
    return false;
  const std::vector<CFxUIToolbarItemImpl*> shown = m_workspace.GetRootToolbars(*m_manager);
  const auto it = std::find_if(shown.begin(), shown.end(), [item](const CFxUIToolbarItemImpl* i) { return i == item; });
  if (!item || it == shown.end())
    return false;
  eraseReference(m_workspace.GetRootToolbarReferences(), referenceOf(*it));
  m_manager->ShowRootToolbarOf(m_workspace, *it, false);
  return true;
}

void CFxUIRootToolbarsImpl::Clear(bool)
{
  if (!m_manager)
    return;
  for (CFxUIToolbarItemImpl* toolbar : m_workspace.GetRootToolbars(*m_manager)) {
    eraseReference(m_workspace.GetRootToolbarReferences(), referenceOf(toolbar));
    m_manager->ShowRootToolbarOf(m_workspace, toolbar, false);
  }
}

int CFxUIRootToolbarsImpl::GetCount() const
{
  return m_manager ? int(m_workspace.GetRootToolbars(*m_manager).size()) : 0;
}

CFxUIToolbarItem* CFxUIRootToolbarsImpl::GetAt(int index) const
{
  const std::vector<CFxUIToolbarItemImpl*> shown =
      m_manager ? m_workspace.GetRootToolbars(*m_manager) : std::vector<CFxUIToolbarItemImpl*>();
  if (index < 0 || size_t(index) >= shown.size())
    ThrowInvalidIndex();
  return shown[size_t(index)];
}

bool CFxUIRootToolbarsImpl::Contains(const CFxUIToolbarItem* item) const
{
  return m_manager && holds(m_workspace.GetRootToolbars(*m_manager), item);
}
