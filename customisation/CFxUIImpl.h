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
#include "CFxUIEventHandler.h"
#include "OdDbObjectId.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIWorkspaceImpl.h"
#include "realisation/CFxUIContextImpl.h"
#include "realisation/CFxUIShortcutTable.h"
#include "realisation/CFxUIWindowLayout.h"

#include <functional>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CFxProfile;
class CFxProfileCustomisationImpl;
struct CFxContextMenuState;
class CFxSettings;
class CFxToolBarImpl;
class QAction;
class QMainWindow;
class QToolBar;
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
  void LoadStartupMenu() override;
  // Starts reading the files LoadStartupMenu reads first (the start-up menu, the main
  // customisation file, the workspaces) on a worker thread, once the current profile is known,
  // so that their parsing goes on beside the making of the main window.
  void PrefetchStartupMenu();
  // The same from given places (an empty main file loads the start-up menu alone).
  void LoadCustomization(const QString& startupMenu, const QString& mainFile, const QStringList& workspaceFolders,
                         const QString& workspaceName);
  // Puts the root menus on the bar; false without a bar.
  bool FillMenuBar(QMenuBar* bar);
  // Clears the main window's menu bar and fills it again.
  void RebuildMenuBar() override;
  // Switches the frame to the start-up menu (true) or to the current workspace (false).
  void SwitchStartupMode(bool startup);
  State GetState() const { return m_state; }
  // Realises the loaded customisation again: menu bar, shortcuts and, in the drawing state,
  // the current workspace's docks and status bar. With reload everything is first saved,
  // freed and read again: from the current profile's places, or, when no profile gives them,
  // from the places of the last load.
  void ApplyCustomization(bool reload) override;
  // The workspace whose root menus the menu bar shows: the current one in the drawing state,
  // else the start-up menu's (the current one when there is no start-up menu); null for none.
  CFxUIWorkspaceImpl* GetMenuBarWorkspace() const;
  // The root menus the menu bar shows now.
  std::vector<CFxUIMenuItemImpl*> ShownRootMenus() const;
  // The same as a collection of the kernel, over the workspace's list (null without one).
  CFxUIMenuItemCollection* GetRootMenus() override;
  // After a workspace's root menus changed: the menu bar is rebuilt when it shows them.
  void RebuildMenuBarOf(const CFxUIWorkspaceImpl& workspace);
  CFxUIWorkspaceImpl* GetStartupWorkspace() const override { return m_startupWorkspace.get(); }
  // Makes the workspace current and shows it (in the drawing state); the profile remembers
  // it. False when no workspace has that name.
  bool SwitchWorkspace(const QString& name);
  // A further window on which the accelerators work.
  void InstallShortcuts(QWidget* host) override;
  CFxUIShortcutTable& GetShortcuts() { return m_shortcuts; }
  // The window layout: geometry and dock state, kept in the current profile.
  void StoreWindowLayout() override;
  void RestoreWindowLayout() override;
  bool RestoreDockWidgetState(QWidget* dock) override;
  void StoreDockableWindowVisibility(const CFxString& objectName, bool visible) override;
  CFxUIWindowLayout& GetWindowLayout() { return m_layout; }
  // The layout in a settings store (the current profile's when given none): the main-window
  // state for a main customisation file (the profile's when the path is empty) and as the
  // general default; the settings add the window's geometry.
  void StoreLayoutBytes(CFxSettings* settings, const QString& menuFile);
  void LoadLayoutBytes(const CFxSettings* settings, const QString& menuFile);
  void StoreLayoutSettings(CFxSettings* settings);
  void LoadLayoutSettings(const CFxSettings* settings);
  // The layout a profile's settings keep (the one of menuFile first, the profile's when it is
  // empty), read and given to the main window: what a profile brings when it becomes current
  // or is reset. What the settings do not hold stays as it is.
  void RestoreWindowLayoutFrom(const CFxSettings* settings, const QString& menuFile);
  // Clean screen: the window fills the screen, the tool bars are put away and only the command
  // window stays among the docks; switching it off gives the layout back as it was. While it
  // is on, the layout taken before is kept.
  void SetCleanScreen(bool on) override;
  bool IsCleanScreen() const override { return m_cleanScreen; }
  // Popup area 0 of menu macros. The menu is handed out only while a loaded group still holds
  // it; other areas hold nothing.
  void SetPopupAreaMenu(int area, CFxUIMenuItemImpl* menu);
  CFxUIMenuItemImpl* GetPopupAreaMenu(int area) const;
  void AssignPopupArea(int area, const CFxString& alias) override;
  bool ShowPopupArea(int area) override;
  // The add-on programs' menu-item state commands (5100 done, 5000 nothing, -5001 error).
  int MenuCommand(const CFxString& command, CFxString& result) override;

  // Document-manager notifications that switch the frame.
  void DocumentCreateStarted(CFxDocument* document) override;
  void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
  void DocumentCreateCanceled(CFxDocument* document) override;

  // Reads the start-up menu group; it replaces an earlier one. False when it does not load.
  bool LoadStartupGroup(const QString& path);
  CFxUIGroupImpl* GetStartupGroup() const override { return m_startup.get(); }
  // Reads the main group and then each partial file it lists (relative names are taken from
  // the main file's folder, else from the support folders). False when the main file does not load whole; what did load is
  // still registered. GetReport gathers every fault met.
  bool LoadMainGroup(const QString& path);
  // Registers a group. A group whose name a registered group has, or a partial group with the
  // main group's name or id, is refused (false, the caller keeps it). A partial group that is
  // not transient is listed among the main group's partial files (by its name when it lies
  // beside the main file, else by its whole path), unless listed says the main file lists it
  // already. The form with the owner's pointer takes it from the owner only when registered.
  bool AddGroup(CFxUIGroup* group) override { return RegisterGroup(GroupImplOf(group), false); }
  bool AddGroup(std::unique_ptr<CFxUIGroupImpl>& group, bool listed = false);
  // Reports each shortcut of the group whose key an accelerator of another registered group
  // has: the group's shortcut takes it.
  void ReportTakenKeys(CFxUIGroupImpl& group);
  // A group file named as given, found by the support-file search or beside the main file.
  QString ResolveGroupFile(const QString& path) const;
  // A group other than the main group that has the main group's name or id.
  bool IsMainGroupAgain(const CFxUIGroupImpl& group) const;
  static QString SameAsMainReport(const QString& path);
  // The entry of the main group's partial-file list that names the group's file.
  QString PartialFileEntry(const CFxUIGroupImpl& group) const;
  // Takes the group out; the caller gets it back.
  std::unique_ptr<CFxUIGroupImpl> TakeGroup(CFxUIGroupImpl* group);
  // Unregisters and deletes the partial group of that name: its menus leave the root menus of
  // every workspace, the menu bar is built again and its file leaves the main group's list of
  // partial files. False for the main group and for a name no group has.
  bool RemoveGroup(const CFxString& name) override;
  // Imports a whole foreign customisation file: its partial files, one group per
  // "MenuGroup" (marked main when main is set; a name taken already is reported and the group
  // freed) and its workspaces. True when it read a group or a workspace.
  bool ImportForeignFile(const QString& path, bool main);
  // Reads a partial customisation file as a new registered group; false (and nothing
  // registered) when it does not load or its name is taken. The group is given in loaded.
  bool LoadGroup(const CFxString& path, CFxUIGroup** loaded = nullptr) override;
  // MENULOAD and MENUUNLOAD: LoadGroup whose menus join the current workspace's root menus
  // and the menu bar at once; RemoveGroup by name.
  bool LoadMenuGroup(const CFxString& path, QStringList& report) override;
  bool LoadGroupFile(const CFxString& path, QStringList& report) override;
  bool UnloadMenuGroup(const CFxString& name) override { return RemoveGroup(name); }
  // A new identifier: a newly made UUID's text, in braces (a new group's id, the identifier of
  // an item added to a collection of no group).
  CFxString NewUID() const override;
  // A new group, not registered. A transient one is never saved nor listed as a partial file.
  CFxUIGroupImpl* CreateGroup(const CFxString& name, const CFxString& path) const override;
  CFxUIGroupImpl* CreateTransientGroup(const CFxString& name) const override;
  // Exact lookup by name in the registered groups.
  CFxUIGroupImpl* FindGroup(const CFxString& name) const override;
  int GetGroupCount() const { return int(m_groups.size()); }
  CFxUIIterator<CFxUIGroup>* GetGroupIterator() const override;
  CFxUIIterator<CFxUIWorkspace>* GetWorkspaceIterator() const override;
  CFxUIGroupImpl* GetMainGroup() const override;
  CFxUIGroupImpl* FindGroupById(const QString& id) const;
  CFxUIGroupImpl* FindGroupByName(const QString& name) const;
  std::vector<CFxUIGroupImpl*> GetGroups() const;

  // The add-on programs' tool bars (CFxUIImplAddOnToolbars.cpp).
  std::vector<CFxUIToolbarEntry> ListToolbars(bool matrixOnly) const override;
  bool LoadToolbarGroup(const QString& path, QStringList& report) override;
  bool UnloadToolbarGroup(const QString& name) override;
  int ShowToolbars(const QString& name, bool show) override;
  void ShowAllToolbars(bool show) override;
  bool ToolbarExists(const QString& name) const override;
  int AddToolbarToMatrix(const QString& name, int index) override;
  int RemoveToolbarFromMatrix(const QString& name) override;
  int GetMatrixToolbarExpanded(const QString& name, int& expanded) const override;
  int ExpandMatrixToolbar(const QString& name, bool expand) override;
  int GetToolbarPosition(const QString& name, int& position) const override;
  int PlaceToolbar(const QString& name, int position, int x, int y) override;
  int GetMatrixDockState(int& state) const override;
  int SetMatrixDockState(int state) override;
  // The tool bars of every group whose name or UID equals the text without regard to case, in
  // group order.
  std::vector<CFxUIToolbarItemImpl*> FindToolbarsByName(const QString& name) const;

  // The automation server's view of the menus and tool bars (CFxUIImplAutomation.cpp).
  std::vector<CFxUIMenuItem*> GetMenuBarMenus() const override;
  std::vector<CFxUIMenuItem*> GetGroupMenus(const CFxUIGroup* group) const override;
  std::vector<CFxUIToolbarItem*> GetGroupToolbars(const CFxUIGroup* group) const override;
  std::vector<CFxUIMenuItem*> GetMenuEntries(const CFxUIMenuItem* menu) const override;
  std::vector<CFxUIToolbarItem*> GetToolbarButtons(const CFxUIToolbarItem* toolbar) const override;
  bool GetMenuItemInfo(const CFxUIMenuItem* item, CFxUIItemInfo& info) const override;
  bool GetToolbarItemInfo(const CFxUIToolbarItem* item, CFxUIItemInfo& info) const override;
  bool IsContextMenu(const CFxUIMenuItem* menu) const override;
  bool SetMenuItemText(const CFxUIMenuItem* item, CFxUIItemText which, const QString& text) override;
  bool SetToolbarItemText(const CFxUIToolbarItem* item, CFxUIItemText which, const QString& text) override;
  CFxUIMenuItem* AddGroupMenu(const CFxUIGroup* group, const QString& name) override;
  CFxUIMenuItem* AddMenuEntry(const CFxUIMenuItem* menu, int index, CFxUIEntryKind kind, const QString& label,
                              const QString& macro) override;
  bool InsertInMenuBar(const CFxUIMenuItem* menu, int index) override;
  bool RemoveFromMenuBar(const CFxUIMenuItem* menu) override;
  bool RemoveMenuEntry(const CFxUIMenuItem* entry) override;
  CFxUIToolbarItem* AddGroupToolbar(const CFxUIGroup* group, const QString& name) override;
  CFxUIToolbarItem* AddToolbarButton(const CFxUIToolbarItem* toolbar, int index, const QString& name,
                                     const QString& helpString, const QString& macro, bool separator) override;
  bool SetToolbarVisible(const CFxUIToolbarItem* toolbar, bool visible) override;
  bool RemoveToolbarItem(const CFxUIToolbarItem* item) override;
  bool SetToolbarButtonImages(const CFxUIToolbarItem* button, const QString& small, const QString& large) override;
  // The model's item behind a handle, when a loaded group (or the start-up group) still
  // holds it at any depth, or when automation took it out of its list; null otherwise.
  CFxUIMenuItemImpl* FindHeldMenuItem(const CFxUIMenuItem* item) const;
  CFxUIToolbarItemImpl* FindHeldToolbarItem(const CFxUIToolbarItem* item) const;

  // Whether the file lies in one of the current profile's workspace folders: only there does
  // the first clean load leave the pristine copy migration compares against (never beside
  // the installation's default files).
  static bool IsUserWorkspaceFile(const QString& path);
  // Reads a workspace file and registers it; the first becomes current.
  CFxUIWorkspaceImpl* LoadWorkspace(const QString& path);
  // Registers the workspace; the first becomes current. False (the caller keeps it) for a name
  // that a registered workspace has. The form with the owner's pointer takes it from the owner
  // only when registered and gives the registered workspace (null when refused).
  bool AddWorkspace(CFxUIWorkspace* workspace) override;
  CFxUIWorkspaceImpl* AddWorkspace(std::unique_ptr<CFxUIWorkspaceImpl> workspace);
  CFxUIWorkspaceImpl* CreateWorkspace(const CFxString& name, const CFxString& path) const override;
  // Takes the workspace out of the registered ones and deletes its file; false when it is not
  // registered. The current workspace stays current (and shown) until another one is made
  // current: the manager keeps it meanwhile. Any other goes back to the caller.
  bool RemoveWorkspace(CFxUIWorkspace* workspace) override;
  CFxUIWorkspaceImpl* FindWorkspace(const CFxString& name) const override;
  CFxUIWorkspaceImpl* GetCurrentWorkspace() const override { return m_current; }
  // Makes a registered workspace (or none) current and stores its name in the current profile;
  // nothing changes on the screen (SwitchWorkspace shows it).
  void SetCurrentWorkspace(CFxUIWorkspace* workspace) override;
  std::vector<CFxUIWorkspaceImpl*> GetWorkspaces() const;

  // Writes every group and workspace that was read whole (or made this session) back to its
  // own file. A group or workspace whose file did not load whole is left alone. False when a
  // write failed; GetReport says which.
  bool SaveCustomization();
  void ClearCustomization();
  // The same two, by the names the shutdown sequence uses.
  bool SaveGroupsAndWorkspaces() { return SaveCustomization(); }
  bool SaveAll() override { return SaveCustomization(); }
  void ReleaseGroups() { ClearCustomization(); }

  const QStringList& GetReport() const { return m_report; }
  // Where the faults met while the customisation is loaded go for the user, one line each;
  // without one they go to the log.
  void SetReportSink(std::function<void(const QString&)> sink) { m_reportSink = std::move(sink); }

  // Listeners, told in registration order of items made and deleted, of popup menus about to
  // show and around a reload. One listener is registered once.
  void AddEventHandler(CFxUIEventHandler* handler) override;
  void RemoveEventHandler(CFxUIEventHandler* handler) override;
  template <class F> void Notify(F&& call) const
  {
    // A listener may register or remove listeners while it is told: the pass goes over a copy,
    // and a listener removed meanwhile (its owner may have freed it) is not told any more.
    // One added meanwhile is told from the next notification on. Items are made and deleted by
    // the thousand while files are read: with no listener nothing is copied.
    if (m_listeners.empty())
      return;
    const std::vector<CFxUIEventHandler*> pass = m_listeners;
    for (CFxUIEventHandler* handler : pass)
      if (handler && std::find(m_listeners.begin(), m_listeners.end(), handler) != m_listeners.end())
        call(handler);
  }

  // The items' factory. A made item belongs to the caller until a collection takes it; the
  // listeners hear of it once it exists. Deleting tells them first, takes the item out of the
  // collection that holds it and deletes it; null is ignored.
  CFxUIItemDefinitionImpl* CreateDefinition(const CFxString& id, CFxUIContext* context = nullptr) override;
  CFxUIItemDefinitionImpl* CreateTransientDefinition(const CFxString& id, CFxUIContext* context = nullptr) override;
  // A definition that items still refer to is not deleted (false): they would point nowhere.
  bool DeleteDefinition(CFxUIItemDefinition* definition) override;
  CFxUIMenuItemImpl* CreateMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                    const CFxString& uid) override;
  CFxUIMenuItemImpl* CreateTransientMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                             const CFxString& uid) override;
  void DeleteMenuItem(CFxUIMenuItem* item) override;
  CFxUIAcceleratorImpl* CreateAccelerator(CFxUIItemDefinition* definition, const CFxString& uid) override;
  void DeleteAccelerator(CFxUIAccelerator* accelerator) override;
  // Buttons, double-click actions and tablet menus: made free (a collection takes them);
  // deleting takes one out of the collection of its group that holds it first.
  CFxUIButtonImpl* CreateButton(CFxUIItemDefinition* definition, int number, const CFxString& text) override;
  void DeleteButton(CFxUIButton* button) override;
  CFxUIDoubleClickActionImpl* CreateDoubleClickAction(const CFxString& objectClass, int unused) override;
  void DeleteDoubleClickAction(CFxUIDoubleClickAction* action) override;
  CFxUITabletMenuImpl* CreateTabletMenu() override { return new CFxUITabletMenuImpl(); }
  void DeleteTabletMenu(CFxUITabletMenu* menu) override;
  // An override key with that identifier and every other field empty; deleting takes it out
  // of its group's collection first.
  CFxUITempOverrideKeyImpl* CreateTempOverrideKey(const CFxString& uid) override;
  void DeleteTempOverrideKey(CFxUITempOverrideKey* key) override;
  CFxUIContextImpl* GetDefaultContext() { return &m_defaultContext; }

  // Definitions across the groups: with an empty group name every group is asked in name
  // order; null for an empty UID.
  CFxUIItemDefinitionImpl* FindDefinition(const CFxString& groupName, const CFxString& uid) const override;
  bool RunDefinition(const CFxUIItemDefinition* definition) override;
  // Takes a definition that nothing refers to out of the group that holds it (the caller
  // keeps it); false when it is used or no group holds it.
  bool RemoveDefinition(CFxUIItemDefinition* definition) override;
  // Appends the group's menus to the workspace's root menus.
  void FillWorkspace(CFxUIGroupImpl* group, CFxUIWorkspaceImpl* workspace) const;

  // Providers of extra context-menu entries: for every context menu, by object class and by
  // command name (in upper case). The manager never deletes them.
  void AddContextMenuExtension(CFxUIContextMenuExtension* extension) override;
  int RemoveContextMenuExtension(CFxUIContextMenuExtension* extension) override;
  void AddObjectContextMenuExtension(const CFxString& className, CFxUIContextMenuExtension* extension) override;
  int RemoveObjectContextMenuExtension(const CFxString& className, CFxUIContextMenuExtension* extension) override;
  void AddCommandContextMenuExtension(const CFxString& command, CFxUIContextMenuExtension* extension) override;
  void RemoveCommandContextMenuExtension(const CFxString& command, CFxUIContextMenuExtension* extension) override;
  const std::set<CFxUIContextMenuExtension*>& GetContextMenuExtensions() const { return m_extensions; }
  CFxUIContextMenuExtension* GetObjectContextMenuExtension(const QString& className) const;
  CFxUIContextMenuExtension* GetCommandContextMenuExtension(const QString& command) const;
  // Whether the extension is registered, of any kind.
  bool IsContextMenuExtension(const CFxUIContextMenuExtension* extension) const;

  // The right button: the context menu of the active drawing's state (CFxContextMenuChoice),
  // popped up at the cursor; true when the click was consumed.
  bool ShowCommandContextMenu() override;
  // The state of the active drawing as a right click sees it.
  CFxContextMenuState ContextMenuState() const;
  // A new transient menu item of the kind holding copies of the items of the first context
  // menu of that kind in every group (for the object kind, the one of the object name, without
  // regard to case), then each answering extension's item between two separators (each
  // extension asked is given the object name and the ids of the selected objects); null when
  // nothing was gathered.
  CFxUIMenuItemImpl* GatherContextMenu(int kind, const QString& objectName, const QString& commandName,
                                       const std::vector<OdDbObjectId>& ids);
  // The name the object menus of selected objects are found under: the DXF name of their
  // shared class, the viewports' in a layout when only viewports are selected, and for block
  // references "CLOUD", "VNOTE", "ATTBLOCKREF" or "XREF" when the first one is such.
  static QString SelectionObjectName(const std::vector<OdDbObjectId>& ids);
  // The keyword entries of the prompt that waits in the active drawing.
  bool BuildKeywordActions(QList<QAction*>& actions, bool keywordBar) override;
  // The groups in the order of their names, the manager's group order (its iterator, lookups of
  // definitions, context menus, buttons, double-click actions and shortcut texts go so).
  std::vector<CFxUIGroupImpl*> GetGroupsByName() const;
  // A button press: a plain one where SHORTCUTMENU leaves the state's menu off is Enter (the
  // typed text and a blank); otherwise the first group by name that assigns the number under
  // the modifier set runs its definition (nothing when that button is obsolete).
  void RunMouseButton(int button, int modifiers) override;
  // The double-click action of the object: the first group by name with an action for one of
  // the object's keys (a block reference's "VNOTE", "ATTBLOCKREF", "XREF", "CLOUD", then the
  // class's DXF name).
  CFxUIDoubleClickActionImpl* FindDoubleClickAction(const OdDbObjectId& id) const;
  // With exactly one object selected and no command running, its action runs.
  void RunDoubleClickAction() override;
  void RunMiddleButtonDoubleClick() override;
  // The context menu shown last, while it is open.
  QMenu* GetShownContextMenu() const { return m_contextMenu; }
  // The shown context menu lets its gathered copies go and closes: they count uses of the
  // groups' definitions, so they go before any group does.
  void DropShownContextMenu();

  // Whether the user acted since the last reset: the pointer moved (when mouse buttons or
  // moves are asked), or the input hooks saw input of an asked kind.
  bool HasPendingInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard) override;
  void ResetPendingInput() override;
  bool CheckUserInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard) override;
  CFxUIImplEventHandler* GetInputHooks() const { return m_inputHooks.get(); }
  bool IsCollectingPendingInput() const override { return m_inputHooks && m_inputHooks->IsCollectingPendingInput(); }

  // Icon resource files of the definitions, registered with Qt's resource system once each;
  // a name that is no file is looked up in the profile's custom icon folder.
  void RegisterResourceFile(const QString& path);
  void UnregisterResourceFiles();
  const std::map<QString, QString>& GetResourceFiles() const { return m_resourceFiles; }

  // ---- tool bars
  // Items of the tool-bar kind. Deleting one also takes its realised tool bar down.
  CFxUIToolbarItemImpl* CreateToolbarItem(int type, const CFxString& uid) override;
  CFxUIToolbarItemImpl* CreateTransientToolbarItem(int type) override;
  void DeleteToolbarItem(CFxUIToolbarItem* item) override;
  // Deletes the item of the realised tool bar with that object name (taken out of the main
  // group's tool bars first); a name no tool bar has changes nothing.
  void DeleteToolbarByObjectName(const CFxString& objectName) override;
  // Realises every tool bar of every loaded group, then of the start-up group.
  bool CreateAllToolbars();
  // Makes, places and fills the realised tool bar of the item (its object name is the group's
  // id, "_" and the UID); null without a main window.
  CFxToolBarImpl* CreateToolbar(CFxUIGroupImpl* group, CFxUIToolbarItemImpl* item);
  // One entry per button: an action, a control box (horizontal tool bars only), a flyout
  // button or a separator.
  bool FillToolBar(QToolBar* bar, CFxUIToolbarItemCollectionImpl& buttons);
  // Refills the realised tool bars in place after the customisation changed; makes missing ones.
  void RefreshToolbars();
  // The same, for the display preferences: a new icon size reaches every realised tool bar.
  void RebuildToolbars() override { RefreshToolbars(); }
  // Shows the current workspace's root tool bars and hides the other realised ones.
  void ShowWorkspaceToolbars();
  // The workspace whose root tool bars the frame shows: none with the clean screen on; the
  // current workspace in the drawing state, else the start-up workspace.
  CFxUIWorkspaceImpl* GetToolbarWorkspace() const;
  // The root tool bars the frame shows now (those of GetToolbarWorkspace).
  std::vector<CFxUIToolbarItemImpl*> ShownRootToolbars() const;
  // The same as a collection of the kernel, over the workspace's list (null without one).
  CFxUIToolbarItemCollection* GetRootToolbars() override;
  // A tool bar joined or left a workspace's root tool bars: when the frame shows that
  // workspace's tool bars it is shown (realised first when it has no Qt tool bar yet) or
  // hidden; no workspace's list changes here.
  void ShowRootToolbarOf(const CFxUIWorkspaceImpl& workspace, CFxUIToolbarItemImpl* item, bool show);
  // Hides every shown tool bar, then shows the root tool bars (ShownRootToolbars), with the main
  // window's signals blocked meanwhile (the dockable windows are left as they are).
  void ShowRootToolbars();
  // Hides every realised tool bar that is not one of the start-up group's.
  void HideNonStartupToolbars();
  void ShowToolbar(CFxUIToolbarItemImpl* item, bool show);
  void DeleteRealisedToolbar(CFxUIToolbarItemImpl* item);
  // A tool bar was shown or hidden (its item's SetVisible): it joins or leaves the shown tool
  // bars and the root tool bars of GetToolbarWorkspace, so that the workspace remembers what the
  // user chose. Nothing while the stored layout is restored; the root tool bars are left alone
  // while tool bars are made or the frame shows the root tool bars itself.
  void SetToolbarShown(CFxUIToolbarItemImpl* item, bool shown);
  const std::set<CFxUIToolbarItemImpl*>& GetShownToolbars() const { return m_shownToolbars; }
  // Hides the tool bar, forgets it as shown, takes it out of the root tool bars of every
  // workspace (the start-up one too) and deletes it.
  void RemoveToolbar(CFxUIToolbarItem* item) override;
  // LOCKUI: bit 1 locks docked tool bars (floating ones cannot dock), bit 4 floating ones.
  void ApplyToolbarLocks() override;
  QWidget* CreateMatrixToolbar(QWidget* parent) override;
  CFxToolBarImpl* FindRealisedToolbar(const QString& objectName) const;
  // A new tool bar of that name in the main group (of no group without one), realised; its Qt
  // object name.
  CFxString RealiseTransientToolbar(const CFxString& name) override;
  // A new transient tool bar of that name in the group of that name (the start-up group when no
  // loaded group has the name and the start-up group does), not realised; null (nothing made)
  // for a group name no group has.
  CFxUIToolbarItemImpl* AddTransientToolbar(const CFxString& name, const CFxString& groupName) override;
  // Whether the tool bar of that object name floated when the window layout was last stored.
  bool IsFloatingInStoredLayout(const QString& objectName) const;
  // The size of tool-bar icons from the current profile's display options.
  static QSize GetToolbarIconSize();
  // The large-buttons display option.
  static bool UsesLargeButtons();
  // Writes the place of every realised tool bar back into its item.
  void StoreToolbarPlaces();
  // A menu or tool bar that a client took out of its group's own list (the kernel's Remove)
  // goes back to the client: it leaves the lists of every workspace and the frame (the menu
  // bar is rebuilt; the tool bar's Qt tool bar goes, so that nothing keeps the item).
  void ForgetRemovedRootItem(CFxUIGroupImpl* group, CFxUIMenuItemImpl* menu);
  void ForgetRemovedRootItem(CFxUIGroupImpl* group, CFxUIToolbarItemImpl* toolbar);

private:
  // Frees the workspaces, the groups and what refers to them (the model, not what is realised).
  void FreeModel();
  // AddGroup's work: the group is taken (owned) when registered.
  bool RegisterGroup(CFxUIGroupImpl* group, bool listed);
  // A root menu (or tool bar) taken out of its group for good leaves the root menus (tool bars)
  // of every workspace, the start-up one's too, unless another item of the group has its UID.
  void ForgetRootReference(CFxUIGroupImpl* group, const QString& uid, bool menu);
  // Where LoadStartupMenu loads from.
  struct StartupFiles
  {
    QString startupMenu;
    QString mainFile;
    QStringList workspaceFolders;
    QString workspaceName;
  };
  StartupFiles FindStartupFiles() const;
  static QMainWindow* MainWindow();
  static CFxProfile* CurrentProfile();
  void StartupSteps();
  void DrawingSteps();
  // Gives the held layout to the main window (only its geometry in the start-up state).
  void ApplyWindowLayout();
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
  std::function<void(const QString&)> m_reportSink;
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
  CFxUIContextImpl m_defaultContext;
  std::vector<CFxUIEventHandler*> m_listeners;
  std::set<CFxUIContextMenuExtension*> m_extensions;
  std::map<QString, CFxUIContextMenuExtension*> m_commandExtensions;
  std::map<QString, CFxUIContextMenuExtension*> m_objectExtensions;
  std::unique_ptr<CFxUIImplEventHandler> m_inputHooks;
  QPoint m_lastCursor;
  std::map<QString, QString> m_resourceFiles;
  // The current workspace after it was taken out of the registered ones.
  std::unique_ptr<CFxUIWorkspaceImpl> m_removedCurrent;
  QPointer<QMenu> m_contextMenu;
  // The tool bars shown now; set while the stored layout is restored; counts the passes that
  // show or make tool bars without changing the workspace's root tool bars.
  std::set<CFxUIToolbarItemImpl*> m_shownToolbars;
  bool m_restoring = false;
  int m_keepRootToolbars = 0;
  // Registered for the profiles while the manager exists.
  std::unique_ptr<CFxProfileCustomisationImpl> m_profileCustomisation;
  // What automation took out of its list (RemoveMenuEntry, RemoveToolbarItem): kept readable
  // until the manager or the item's group goes; declared last, so they go before the groups.
  std::vector<std::unique_ptr<CFxUIMenuItemImpl>> m_removedMenuEntries;
  std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> m_removedToolbarItems;
  // Counts the command definitions made for automation's entries and buttons.
  int m_clientDefinitions = 0;
  // The registered group behind a handle, or null.
  CFxUIGroupImpl* HeldGroup(const CFxUIGroup* group) const;
  // A transient definition of the group running the macro, or null when both texts are empty.
  CFxUIItemDefinitionImpl* ClientDefinition(CFxUIGroupImpl* group, const QString& macro, const QString& helpString);
  // The realised tool bar of the item shows its buttons as the model has them (refilled in place).
  void RefillRealisedToolbar(CFxUIToolbarItemImpl* toolbar);
  // Forgets what automation took out of the group's lists (before the group goes).
  void DropRemovedItemsOf(const CFxUIGroupImpl* group);
};
