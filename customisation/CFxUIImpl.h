#pragma once
// CFxUIImpl: the customisation manager. It keeps the customisation groups (the start-up menu,
// the main group and its partial groups) and the workspaces, reads them from their files and
// writes back, at the end, only those that were read whole. Realising the model on the main
// window (menu bar, shortcuts, docks, window layout) is not done yet: those operations leave
// the window as it is. It is a document-manager reactor from start-up to shutdown.
#include "CFxDocumentManagerReactor.h"
#include "CFxUI.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIWorkspaceImpl.h"

#include <QStringList>
#include <memory>
#include <vector>

class QMenuBar;
class QWidget;

class CFxUIImpl : public CFxUI, public CFxDocumentManagerReactor
{
public:
  CFxUIImpl();
  ~CFxUIImpl() override;

  bool IsWindowGeometryEmpty() const override { return true; }

  void LoadStartupMenu() {}
  void FillMenuBar(QMenuBar*) {}
  void RealizeGroups(QWidget*) {}
  void SetLayoutMode(bool) {}
  void RestoreWindowLayout() {}
  void StoreWindowLayout() {}
  void SaveGroupsAndWorkspaces() {}
  void ReleaseGroups() {}

  // Reads the start-up menu group; it replaces an earlier one. False when it does not load.
  bool LoadStartupGroup(const QString& path);
  CFxUIGroupImpl* GetStartupGroup() const { return m_startup.get(); }
  // Reads the main group and then each partial file it lists (relative names are taken from
  // the main file's folder). False when the main file does not load whole; what did load is
  // still registered. GetReport gathers every fault met.
  bool LoadMainGroup(const QString& path);
  // Registers a group. A group other than the main one whose name or id equals the main
  // group's is refused (false, the caller keeps it).
  bool AddGroup(std::unique_ptr<CFxUIGroupImpl>& group);
  // Takes the group out; the caller gets it back.
  std::unique_ptr<CFxUIGroupImpl> RemoveGroup(CFxUIGroupImpl* group);
  CFxUIGroupImpl* GetMainGroup() const;
  CFxUIGroupImpl* FindGroupById(const QString& id) const;
  CFxUIGroupImpl* FindGroupByName(const QString& name) const;
  std::vector<CFxUIGroupImpl*> GetGroups() const;

  // Reads a workspace file and registers it; the first becomes current.
  CFxUIWorkspaceImpl* LoadWorkspace(const QString& path);
  CFxUIWorkspaceImpl* AddWorkspace(std::unique_ptr<CFxUIWorkspaceImpl> workspace);
  // Takes the workspace out (clearing the current one when it was); the caller gets it back.
  std::unique_ptr<CFxUIWorkspaceImpl> RemoveWorkspace(CFxUIWorkspaceImpl* workspace);
  CFxUIWorkspaceImpl* FindWorkspace(const QString& name) const;
  CFxUIWorkspaceImpl* GetCurrentWorkspace() const { return m_current; }
  bool SetCurrentWorkspace(const QString& name);
  std::vector<CFxUIWorkspaceImpl*> GetWorkspaces() const;

  // Writes every group and workspace that was read whole (or made this session) back to its
  // own file. A group or workspace whose file did not load whole is left alone. False when a
  // write failed; GetReport says which.
  bool SaveCustomization();
  void ClearCustomization();

  const QStringList& GetReport() const { return m_report; }

private:
  std::unique_ptr<CFxUIGroupImpl> m_startup;
  std::vector<std::unique_ptr<CFxUIGroupImpl>> m_groups;
  std::vector<std::unique_ptr<CFxUIWorkspaceImpl>> m_workspaces;
  CFxUIWorkspaceImpl* m_current = nullptr;
  // Groups and workspaces that may not replace their files, because they were not read whole.
  std::vector<const void*> m_doNotWrite;
  QStringList m_report;
};
