#pragma once
// The menu bar and the tool bars of one workspace as collections of the kernel: views over the
// workspace's reference lists (group id, UID), resolved against the loaded groups at every
// call. They own nothing; a change goes to the reference list, so the workspace's file keeps
// it, and to the frame when the workspace is the one it shows (CFxUIImpl::GetRootMenus,
// GetRootToolbars). References that no loaded group resolves are neither reported nor lost.
#include "CFxUIItems.h"

#include <utility>
#include <vector>

class CFxUIImpl;
class CFxUIMenuItemImpl;
class CFxUIToolbarItemImpl;
class CFxUIWorkspaceImpl;

// What a root list needs of its kind: the kernel's item and collection, the model's item, and
// how the workspace and the frame keep that kind (defined beside the lists).
struct CFxUIRootMenuKind
{
  using Handle = CFxUIMenuItem;
  using Impl = CFxUIMenuItemImpl;
  using Collection = CFxUIMenuItemCollection;
};

struct CFxUIRootToolbarKind
{
  using Handle = CFxUIToolbarItem;
  using Impl = CFxUIToolbarItemImpl;
  using Collection = CFxUIToolbarItemCollection;
};

template <class Kind>
class CFxUIRootList : public Kind::Collection
{
public:
  using Handle = typename Kind::Handle;
  using Impl = typename Kind::Impl;

  explicit CFxUIRootList(CFxUIWorkspaceImpl& workspace) : m_workspace(workspace) {}
  CFxUIRootList(const CFxUIRootList&) = delete;
  CFxUIRootList& operator=(const CFxUIRootList&) = delete;
  // The manager whose groups resolve the references; set before the view is handed out.
  void Bind(CFxUIImpl* manager) { m_manager = manager; }

  // Only a menu or tool bar that a loaded group holds at the top of its own list joins, once;
  // entries of menus and buttons of tool bars are refused.
  bool Add(Handle* item) override;
  // Right after the anchor, or first without one; false for an anchor the list does not hold.
  bool Insert(Handle* anchor, Handle* item) override;
  bool Remove(Handle* item) override;
  // Empties the list of what the loaded groups hold; the items are the groups' and stay.
  void Clear(bool deleteItems) override;
  int GetCount() const override;
  Handle* GetAt(int index) const override;
  bool Contains(const Handle* item) const override;
  // A workspace's list belongs to no group.
  void SetGroup(CFxUIGroup*) override {}
  CFxString GetPrefix() const override;

private:
  std::vector<Impl*> Shown() const;
  bool Put(Impl* held, const Handle* anchor, bool atEnd);

  CFxUIWorkspaceImpl& m_workspace;
  CFxUIImpl* m_manager = nullptr;
};

using CFxUIRootMenusImpl = CFxUIRootList<CFxUIRootMenuKind>;
using CFxUIRootToolbarsImpl = CFxUIRootList<CFxUIRootToolbarKind>;

extern template class CFxUIRootList<CFxUIRootMenuKind>;
extern template class CFxUIRootList<CFxUIRootToolbarKind>;
