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

// Where each kind lives: the workspace's reference list and what it resolves to, the group's
// own list, and how the frame shows a change when the workspace is the one on screen.
template <class Kind> struct RootKind;

template <> struct RootKind<CFxUIRootMenuKind>
{
  static constexpr const char16_t* prefix = u"PMI";
  static std::vector<Reference>& References(CFxUIWorkspaceImpl& w) { return w.GetRootMenuReferences(); }
  static std::vector<CFxUIMenuItemImpl*> Resolved(const CFxUIWorkspaceImpl& w, const CFxUIImpl& manager)
  {
    return w.GetRootMenus(manager);
  }
  static CFxUIMenuItemImpl* Held(const CFxUIImpl& manager, const CFxUIMenuItem* item)
  {
    return manager.FindHeldMenuItem(item);
  }
  static bool InGroupList(CFxUIGroupImpl& group, const CFxUIMenuItemImpl* item) { return group.GetMenus().Contains(item); }
  // The menu bar is built again once, whatever changed.
  static void Show(CFxUIImpl& manager, const CFxUIWorkspaceImpl& w, const std::vector<CFxUIMenuItemImpl*>&, bool)
  {
    manager.RebuildMenuBarOf(w);
  }
};

template <> struct RootKind<CFxUIRootToolbarKind>
{
  static constexpr const char16_t* prefix = u"TTB";
  static std::vector<Reference>& References(CFxUIWorkspaceImpl& w) { return w.GetRootToolbarReferences(); }
  static std::vector<CFxUIToolbarItemImpl*> Resolved(const CFxUIWorkspaceImpl& w, const CFxUIImpl& manager)
  {
    return w.GetRootToolbars(manager);
  }
  static CFxUIToolbarItemImpl* Held(const CFxUIImpl& manager, const CFxUIToolbarItem* item)
  {
    return manager.FindHeldToolbarItem(item);
  }
  static bool InGroupList(CFxUIGroupImpl& group, const CFxUIToolbarItemImpl* item)
  {
    return group.GetToolbars().Contains(item);
  }
  // Each tool bar that joined or left is shown or hidden.
  static void Show(CFxUIImpl& manager, const CFxUIWorkspaceImpl& w, const std::vector<CFxUIToolbarItemImpl*>& items,
                   bool show)
  {
    for (CFxUIToolbarItemImpl* item : items)
      manager.ShowRootToolbarOf(w, item, show);
  }
};

template <class Impl> Reference RootReferenceOf(const Impl* item)
{
  return { item->GetGroup() ? item->GetGroup()->GetId() : QString(), item->GetUID() };
}

// Compared as handles: an item's handle need not have the item's own address.
template <class Impl, class Handle> auto FindShown(const std::vector<Impl*>& shown, const Handle* item)
{
  return std::find_if(shown.begin(), shown.end(), [item](const Impl* i) { return item && i == item; });
}

} // namespace

template <class Kind> std::vector<typename Kind::Impl*> CFxUIRootList<Kind>::Shown() const
{
  return m_manager ? RootKind<Kind>::Resolved(m_workspace, *m_manager) : std::vector<Impl*>();
}

// Puts the item's reference into the list: at the end, first (no anchor), or right after the
// anchor's reference. False for an item no loaded group holds at the top of its own list, one
// the list holds already, and an anchor it does not hold.
template <class Kind> bool CFxUIRootList<Kind>::Put(Impl* held, const Handle* anchor, bool atEnd)
{
  CFxUIGroupImpl* group = held ? held->GetGroup() : nullptr;
  if (!group || held->GetParent() || held->GetUID().isEmpty() || m_manager->FindGroupById(group->GetId()) != group
      || !RootKind<Kind>::InGroupList(*group, held))
    return false;
  const std::vector<Impl*> shown = Shown();
  if (FindShown(shown, held) != shown.end())
    return false;
  std::vector<Reference>& references = RootKind<Kind>::References(m_workspace);
  const Reference reference = RootReferenceOf(held);
  if (std::find(references.begin(), references.end(), reference) != references.end())
    return false;
  auto at = references.end();
  if (!atEnd && !anchor) {
    at = references.begin();
  } else if (!atEnd) {
    const auto a = FindShown(shown, anchor);
    if (a == shown.end())
      return false;
    at = std::find(references.begin(), references.end(), RootReferenceOf(*a));
    at = at == references.end() ? at : at + 1;
  }
  references.insert(at, reference);
  RootKind<Kind>::Show(*m_manager, m_workspace, { held }, true);
  return true;
}

template <class Kind> bool CFxUIRootList<Kind>::Add(Handle* item)
{
  return m_manager && Put(RootKind<Kind>::Held(*m_manager, item), nullptr, true);
}

template <class Kind> bool CFxUIRootList<Kind>::Insert(Handle* anchor, Handle* item)
{
  return m_manager && Put(RootKind<Kind>::Held(*m_manager, item), anchor, false);
}

template <class Kind> bool CFxUIRootList<Kind>::Remove(Handle* item)
{
  const std::vector<Impl*> shown = Shown();
  const auto it = FindShown(shown, item);
  if (it == shown.end())
    return false;
  std::erase(RootKind<Kind>::References(m_workspace), RootReferenceOf(*it));
  RootKind<Kind>::Show(*m_manager, m_workspace, { *it }, false);
  return true;
}

template <class Kind> void CFxUIRootList<Kind>::Clear(bool)
{
  if (!m_manager)
    return;
  // What the loaded groups hold leaves; references that none resolves stay in the file.
  const std::vector<Impl*> shown = Shown();
  for (const Impl* item : shown)
    std::erase(RootKind<Kind>::References(m_workspace), RootReferenceOf(item));
  RootKind<Kind>::Show(*m_manager, m_workspace, shown, false);
}

template <class Kind> int CFxUIRootList<Kind>::GetCount() const
{
  return int(Shown().size());
}

template <class Kind> typename Kind::Handle* CFxUIRootList<Kind>::GetAt(int index) const
{
  const std::vector<Impl*> shown = Shown();
  return index >= 0 && size_t(index) < shown.size() ? shown[size_t(index)] : nullptr;
}

template <class Kind> bool CFxUIRootList<Kind>::Contains(const Handle* item) const
{
  const std::vector<Impl*> shown = Shown();
  return FindShown(shown, item) != shown.end();
}

template <class Kind> CFxString CFxUIRootList<Kind>::GetPrefix() const
{
  return CFxString(RootKind<Kind>::prefix);
}

template class CFxUIRootList<CFxUIRootMenuKind>;
template class CFxUIRootList<CFxUIRootToolbarKind>;
