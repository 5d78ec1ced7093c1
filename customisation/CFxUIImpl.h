#pragma once
// CFxUIImpl: the customisation manager. It keeps the customisation groups (the start-up menu,
// the main group and its partial groups) and the workspaces, reads them from their files and
// writes back, at the end, only those that were read whole. It realises them on the main
// window: the menu bar, the keyboard shortcuts, the docks and status bar of the current
// workspace, and the window layout. While no drawing is open the frame shows the start-up
// menu; the first drawing switches it to the current workspace and closing the last one
// switches it back (it is a document-manager reactor from start-up to shutdown).
#include "CFxDocumentManagerReactor.h"
#include "CFxUI.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIWorkspaceImpl.h"
#include "realisation/CFxUIShortcutTable.h"
#include "realisation/CFxUIWindowLayout.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class CFxProfile;
class QMainWindow;
class QMenuBar;
class QWidget;

class CFxUIImpl : public CFxUI, public CFxDocumentManagerReactor
{
public:
  CFxUIImpl();
  ~CFxUIImpl() override;

  // Which model the frame shows: undecided before the main window exists, the start-up menu
  // while no drawing is open, the current workspace while drawings are open.
  enum State { Undecided = -1, StartupState = 0, DrawingState = 1 };

  bool IsWindowGeometryEmpty() const override { return m_layout.IsGeometryEmpty(); }
  std::vector<CFxString> GetGroupFilePaths() const override;

  // Loads everything: the start-up menu of the language ("../Default Files/StartupMenu/"
  // beside the program, english when the language has none), the current profile's main
  // customisation file with its partial files, the workspaces of the profile's workspace
  // folders, and picks the current workspace (the profile's, else the first by name, else a
  // new "Classic Default"). Then the shortcuts are realised on the main window.
  void LoadStartupMenu();
  // The same from given places (an empty main file loads the start-up menu alone).
  void LoadCustomization(const QString& startupMenu, const QString& mainFile, const QStringList& workspaceFolders,
                         const QString& workspaceName);
  // Puts the root menus on the bar; false without a bar.
  bool FillMenuBar(QMenuBar* bar);
  // Clears the main window's menu bar and fills it again.
  void RebuildMenuBar();
  // Switches the frame to the start-up menu (true) or to the current workspace (false).
  void SwitchStartupMode(bool startup);
  State GetState() const { return m_state; }
  // Realises the loaded customisation again: menu bar, shortcuts and, in the drawing state,
  // the current workspace's docks and status bar. With reload everything is first saved,
  // freed and read again: from the current profile's places, or, when no profile gives them,
  // from the places of the last load.
  void ApplyCustomization(bool reload);
  // The root menus the menu bar shows now.
  std::vector<CFxUIMenuItemImpl*> GetRootMenus() const;
  CFxUIWorkspaceImpl* GetStartupWorkspace() const { return m_startupWorkspace.get(); }
  // Makes the workspace current and shows it (in the drawing state); the profile remembers
  // it. False when no workspace has that name.
  bool SwitchWorkspace(const QString& name);
  // A further window on which the accelerators work.
  void InstallShortcuts(QWidget* host);
  CFxUIShortcutTable& GetShortcuts() { return m_shortcuts; }
  // The window layout: geometry and dock state, kept in the current profile.
  void StoreWindowLayout();
  void RestoreWindowLayout();
  CFxUIWindowLayout& GetWindowLayout() { return m_layout; }
  // Clean screen: the window fills the screen and only the command window stays among the
  // docks; switching it off gives the docks back as they were. While it is on, the layout
  // taken before is kept.
  void SetCleanScreen(bool on);
  bool IsCleanScreen() const { return m_cleanScreen; }
  // Popup area 0 of menu macros. The menu is handed out only while a loaded group still holds
  // it; other areas hold nothing.
  void SetPopupAreaMenu(int area, CFxUIMenuItemImpl* menu);
  CFxUIMenuItemImpl* GetPopupAreaMenu(int area) const;
  void AssignPopupArea(int area, const CFxString& alias) override;
  bool ShowPopupArea(int area) override;
  // The add-on programs' menu-item state commands (5100 done, 5000 nothing, -5001 error).
  int MenuCommand(const CFxString& command, CFxString& result);

  // Document-manager notifications that switch the frame.
  void DocumentCreateStarted(CFxDocument* document) override;
  void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
  void DocumentCreateCanceled(CFxDocument* document) override;

  // Reads the start-up menu group; it replaces an earlier one. False when it does not load.
  bool LoadStartupGroup(const QString& path);
  CFxUIGroupImpl* GetStartupGroup() const { return m_startup.get(); }
  // Reads the main group and then each partial file it lists (relative names are taken from
  // the main file's folder, else from the support folders). False when the main file does not load whole; what did load is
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
  // Makes the workspace of that name current and stores its name in the current profile;
  // nothing changes on the screen (SwitchWorkspace shows it).
  bool SetCurrentWorkspace(const QString& name);
  std::vector<CFxUIWorkspaceImpl*> GetWorkspaces() const;

  // Writes every group and workspace that was read whole (or made this session) back to its
  // own file. A group or workspace whose file did not load whole is left alone. False when a
  // write failed; GetReport says which.
  bool SaveCustomization();
  void ClearCustomization();

  const QStringList& GetReport() const { return m_report; }

private:
  static QMainWindow* MainWindow();
  static CFxProfile* CurrentProfile();
  void StartupSteps();
  void DrawingSteps();
  void ApplyWorkspace();
  void RealiseShortcuts();

  std::unique_ptr<CFxUIGroupImpl> m_startup;
  std::unique_ptr<CFxUIWorkspaceImpl> m_startupWorkspace;
  std::vector<std::unique_ptr<CFxUIGroupImpl>> m_groups;
  std::vector<std::unique_ptr<CFxUIWorkspaceImpl>> m_workspaces;
  CFxUIWorkspaceImpl* m_current = nullptr;
  // Groups and workspaces that may not replace their files, because they were not read whole.
  std::vector<const void*> m_doNotWrite;
  QStringList m_report;
  State m_state = Undecided;
  CFxUIMenuItemImpl* m_popupArea = nullptr;
  bool m_cleanScreen = false;
  // The places of the last load.
  QString m_startupMenu;
  QString m_mainFile;
  QStringList m_workspaceFolders;
  // Docks the start-up state hid, shown again in the drawing state.
  std::vector<QPointer<QWidget>> m_hiddenDocks;
  CFxUIShortcutTable m_shortcuts;
  CFxUIWindowLayout m_layout;
};
