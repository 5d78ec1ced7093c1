#pragma once
// The menu bar and the tool bars of one workspace as collections of the kernel: views over the
// workspace's reference lists (group id, UID), resolved against the loaded groups at every
// call. They own nothing; a change goes to the reference list, so the workspace's file keeps
// it, and to the frame when the workspace is the one it shows (CFxUIImpl::GetRootMenus,
// GetRootToolbars). References that no loaded group resolves are neither reported nor lost.
#include "CFxUIItems.h"

class CFxUIImpl;
class CFxUIWorkspaceImpl;

class CFxUIRootMenusImpl : public CFxUIMenuItemCollection
{
public:
  explicit CFxUIRootMenusImpl(CFxUIWorkspaceImpl& workspace) : m_workspace(workspace) {}
  CFxUIRootMenusImpl(const CFxUIRootMenusImpl&) = delete;
  CFxUIRootMenusImpl& operator=(const CFxUIRootMenusImpl&) = delete;
  // The manager whose groups resolve the references; set before the view is handed out.
  void Bind(CFxUIImpl* manager) { m_manager = manager; }

  bool Add(CFxUIMenuItem* item) override;
  bool Insert(CFxUIMenuItem* anchor, CFxUIMenuItem* item) override;
  bool Remove(CFxUIMenuItem* item) override;
  void Clear(bool deleteItems) override;
  int GetCount() const override;
  CFxUIMenuItem* GetAt(int index) const override;
  bool Contains(const CFxUIMenuItem* item) const override;
  // A workspace's list belongs to no group.
  void SetGroup(CFxUIGroup*) override {}
  CFxString GetPrefix() const override { return CFxString(u"PMI"); }

private:
  CFxUIWorkspaceImpl& m_workspace;
  CFxUIImpl* m_manager = nullptr;
};

class CFxUIRootToolbarsImpl : public CFxUIToolbarItemCollection
{
public:
  explicit CFxUIRootToolbarsImpl(CFxUIWorkspaceImpl& workspace) : m_workspace(workspace) {}
  CFxUIRootToolbarsImpl(const CFxUIRootToolbarsImpl&) = delete;
  CFxUIRootToolbarsImpl& operator=(const CFxUIRootToolbarsImpl&) = delete;
  void Bind(CFxUIImpl* manager) { m_manager = manager; }

  bool Add(CFxUIToolbarItem* item) override;
  bool Insert(CFxUIToolbarItem* anchor, CFxUIToolbarItem* item) override;
  bool Remove(CFxUIToolbarItem* item) override;
  void Clear(bool deleteItems) override;
  int GetCount() const override;
  CFxUIToolbarItem* GetAt(int index) const override;
  bool Contains(const CFxUIToolbarItem* item) const override;
  void SetGroup(CFxUIGroup*) override {}
  CFxString GetPrefix() const override { return CFxString(u"TTB"); }

private:
  CFxUIWorkspaceImpl& m_workspace;
  CFxUIImpl* m_manager = nullptr;
};
