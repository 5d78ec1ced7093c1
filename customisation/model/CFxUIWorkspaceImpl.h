#pragma once
// CFxUIWorkspaceImpl: one workspace: its name, description, status-bar setting, the root menus
// and root tool bars it shows (each referred to by the pair group id and item UID) and its
// dockable-window placements. References are kept whether or not a loaded group holds them,
// so a menu of a group that is missing this session is not lost from the file.
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxUIItems.h"
#include "CFxUIRootListsImpl.h"

#include <QDomDocument>
#include <QStringList>
#include <utility>
#include <vector>

class CFxUIImpl;
class CFxUIMenuItemImpl;
class CFxUIToolbarItemImpl;

class CFxUIWorkspaceImpl : public CFxUIWorkspace
{
public:
  using Reference = std::pair<QString, QString>; // group id, item UID

  CFxUIWorkspaceImpl(QString name = QString(), QString path = QString())
      : m_name(std::move(name)), m_path(std::move(path)) {}
  CFxUIWorkspaceImpl(const CFxUIWorkspaceImpl&) = delete;
  CFxUIWorkspaceImpl& operator=(const CFxUIWorkspaceImpl&) = delete;

  // Reads the workspace file; false when it cannot be parsed (GetReport says why).
  bool Load(const QString& path);
  bool Save(const QString& path, QString& error) const;
  bool Store(QString& error) const { return Save(m_path, error); }
  // The pristine copy beside the file (its complete base name and ".bak"), written from the
  // workspace as read when none exists; never replaced. Profile migration compares the
  // user's file against it.
  void MakeBackup() const;
  // Deletes the workspace's file (when it has one); false when a file there stays.
  bool RemoveFile() const;
  bool LoadedCleanly() const { return m_loadedCleanly; }
  const QStringList& GetReport() const { return m_report; }

  void ReadXml(const QDomElement& root);
  void WriteXml(QDomElement& parent) const;

  // A foreign "Workspace": its description and the pop menus it names (by group name and
  // menu UID) as root-menu references; those not found are skipped.
  bool ImportForeign(const QDomElement& element, const CFxUIImpl& manager);

  // Override documents, which carry a user's changes onto a new version of a workspace file:
  // the name, description and status-bar setting where they differ, the dockable windows'
  // records and the records of the root-menu and root-tool-bar reference lists. Both work on
  // the reference lists, never on bound items. False, with why in error, when the document
  // cannot be written or read; a document that does not parse changes nothing.
  bool WriteOverrides(CFxUIWorkspaceImpl& base, const QString& path, QString& error) const;
  bool ApplyOverrides(const QString& path, QString& error);
  // The records of one reference list against the base list ("added" with "index", "moved"
  // with "new_index", "removed"); true when it wrote any.
  static bool WriteReferenceChanges(QDomElement& section, const std::vector<Reference>& list,
                                    const std::vector<Reference>& base);
  // Applies them: removals first, then the added and moved pairs in ascending order of
  // position; two for one position stand side by side, one past the end is appended.
  static void ApplyReferenceChanges(const QDomElement& section, std::vector<Reference>& list);

  const QString& GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  const QString& GetDescription() const override { return m_description; }
  void SetDescription(const QString& text) override { m_description = text; }
  const QString& GetPath() const { return m_path; }
  bool IsStatusBarVisible() const override { return m_statusBar; }
  void SetStatusBarVisible(bool on) override { m_statusBar = on; }
  // The reference lists as the kernel's collections, resolved by the manager that made or
  // registered the workspace (none before that: they resolve nothing).
  CFxUIRootMenusImpl& GetRootMenus() override { return m_rootMenuList; }
  CFxUIRootToolbarsImpl& GetRootToolbars() override { return m_rootToolbarList; }

  std::vector<Reference>& GetRootMenuReferences() { return m_rootMenus; }
  std::vector<Reference>& GetRootToolbarReferences() { return m_rootToolbars; }
  // The root menus that loaded groups hold, in reference order, each once.
  std::vector<CFxUIMenuItemImpl*> GetRootMenus(const CFxUIImpl& manager) const;
  // The root tool bars that the loaded groups still hold, in order.
  std::vector<CFxUIToolbarItemImpl*> GetRootToolbars(const CFxUIImpl& manager) const;
  // The two reference lists as the kernel's collections of the items they resolve to, bound
  // to the manager whose groups resolve them.
  CFxUIRootMenusImpl& GetRootMenuList(CFxUIImpl* manager)
  {
    m_rootMenuList.Bind(manager);
    return m_rootMenuList;
  }
  CFxUIRootToolbarsImpl& GetRootToolbarList(CFxUIImpl* manager)
  {
    m_rootToolbarList.Bind(manager);
    return m_rootToolbarList;
  }
  // The dockable windows, first bound to the main window's docks (new docks are added).
  CFxUIDockableWindowCollectionImpl& GetDockableWindows() override;
  // The entries as they are, without binding.
  const CFxUIDockableWindowCollectionImpl& GetDockableWindowEntries() const { return m_dockableWindows; }

private:
  QString m_name;
  QString m_description;
  QString m_path;
  bool m_statusBar = true;
  std::vector<Reference> m_rootMenus;
  std::vector<Reference> m_rootToolbars;
  CFxUIDockableWindowCollectionImpl m_dockableWindows;
  CFxUIRootMenusImpl m_rootMenuList{ *this };
  CFxUIRootToolbarsImpl m_rootToolbarList{ *this };
  QStringList m_report;
  bool m_loadedCleanly = false;
};
