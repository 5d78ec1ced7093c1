#pragma once
// CFxUIWorkspaceImpl: one workspace: its name, description, status-bar setting, the root menus
// and root tool bars it shows (each referred to by the pair group id and item UID) and its
// dockable-window placements. References are kept whether or not a loaded group holds them,
// so a menu of a group that is missing this session is not lost from the file.
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxUIItems.h"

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

  // Reads the workspace file; false when it cannot be parsed (GetReport says why).
  bool Load(const QString& path);
  bool Save(const QString& path, QString& error) const;
  bool Store(QString& error) const { return Save(m_path, error); }
  // Deletes the workspace's file (when it has one); false when a file there stays.
  bool RemoveFile() const;
  bool LoadedCleanly() const { return m_loadedCleanly; }
  const QStringList& GetReport() const { return m_report; }

  void ReadXml(const QDomElement& root);
  void WriteXml(QDomElement& parent) const;

  const QString& GetName() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  const QString& GetDescription() const { return m_description; }
  void SetDescription(const QString& text) { m_description = text; }
  const QString& GetPath() const { return m_path; }
  bool IsStatusBarVisible() const { return m_statusBar; }
  void SetStatusBarVisible(bool on) { m_statusBar = on; }

  std::vector<Reference>& GetRootMenuReferences() { return m_rootMenus; }
  std::vector<Reference>& GetRootToolbarReferences() { return m_rootToolbars; }
  // The root menus that loaded groups hold, in reference order, each once.
  std::vector<CFxUIMenuItemImpl*> GetRootMenus(const CFxUIImpl& manager) const;
  // The root tool bars that the loaded groups still hold, in order.
  std::vector<CFxUIToolbarItemImpl*> GetRootToolbars(const CFxUIImpl& manager) const;
  // The dockable windows, first bound to the main window's docks (new docks are added).
  CFxUIDockableWindowCollectionImpl& GetDockableWindows();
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
  QStringList m_report;
  bool m_loadedCleanly = false;
};
