#pragma once
// CFxUI: the customisation manager (menus, tool bars, accelerators, window layout). The
// customisation subsystem implements it; the service object hands it out (GetUI).
#include "CFxString.h"
#include "CFxUIItems.h"

#include <QList>
#include <QStringList>
#include <vector>

class QAction;
class QWidget;
class CFxUIEventHandler;
class CFxUIContextMenuExtension;
class CFxUIContext;

// What the automation server reads of a menu, a menu entry, a tool bar or a tool-bar button
// (CFxUI::GetMenuItemInfo, GetToolbarItemInfo).
struct CFxUIItemInfo
{
  QString name;        // the label or name as kept ("&", DIESEL and label prefixes included)
  QString uid;         // the identifier; empty for a separator
  QString macro;       // the command definition's macro; empty without a definition
  QString helpString;  // the command definition's description; empty without a definition
  QString smallIcon;   // the definition's icon names (tool-bar buttons)
  QString largeIcon;
  int type = 0;        // the model's item type (tool bars: 0 button, 1 control, 2 flyout)
  bool separator = false;
  bool hasItems = false;  // sub-entries (menus) or buttons (tool bars)
  bool visible = false;   // a tool bar shown
  bool inList = false;    // the item belongs to a menu or a tool bar
  int index = -1;         // its position there
  QString objectName;     // a tool bar's realised object name (empty before it was realised)
  bool obsolete = false;
};

// A tool bar as add-on programs list it: its UID, its name and its group's name.
struct CFxUIToolbarEntry
{
  QString uid;
  QString name;
  QString group;
};

// The texts of a menu entry or a tool-bar button that automation changes
// (CFxUI::SetMenuItemText, SetToolbarItemText).
enum class CFxUIItemText { Name, UID, Macro, HelpString };

// What CFxUI::AddMenuEntry makes: a command entry, an empty sub-menu or a separator.
enum class CFxUIEntryKind { Item, SubMenu, Separator };

class CFxUI
{
public:
  virtual ~CFxUI() = default;
  // True when no main-window geometry has been saved.
  virtual bool IsWindowGeometryEmpty() const = 0;
  // The clean-screen flag: tool bars and palettes put away to give the drawing the screen.
  virtual bool IsCleanScreen() const { return false; }
  // Turns the clean screen on (the window full screen, tool bars and palettes put away, the
  // command window kept) or off (the layout as it was); nothing when it already is so.
  virtual void SetCleanScreen(bool on) { (void)on; }
  // The files of the loaded customisation groups, in the order of the groups.
  virtual std::vector<CFxString> GetGroupFilePaths() const { return {}; }
  // Popup areas of menu macros ("$P0=alias", "$P0=*"); only area 0 exists. Assigning looks the
  // menu up by alias in the groups, in their order (a group name before the last "." is
  // ignored); when no group has it the area is left without a menu. Other areas are ignored.
  virtual void AssignPopupArea(int /*area*/, const CFxString& /*alias*/) {}
  // Shows the menu of the area at the pointer; false when the area has none (or no window).
  virtual bool ShowPopupArea(int /*area*/) { return false; }
  // Makes the keyboard accelerators work in a further top-level window (the command window's
  // text window, a floating frame) as they do in the main window.
  virtual void InstallShortcuts(QWidget* /*host*/) {}

  // Listeners of items made and deleted (see CFxUIEventHandler); one is registered once.
  virtual void AddEventHandler(CFxUIEventHandler* /*handler*/) {}
  virtual void RemoveEventHandler(CFxUIEventHandler* /*handler*/) {}
  // The registered group of that name, or null.
  virtual CFxUIGroup* FindGroup(const CFxString& /*name*/) const { return nullptr; }
  // A command definition by UID, in the named group or (empty name) in any group.
  virtual CFxUIItemDefinition* FindDefinition(const CFxString& /*group*/, const CFxString& /*uid*/) const
  {
    return nullptr;
  }
  // Runs a command definition as its menu entries and accelerators do: through the context it
  // was made with, or, with the manager's own, its macro goes to the active drawing (behind a
  // running command). False when nothing ran: no definition, an obsolete one, one that needs a
  // drawing while none is open, or one its context declined.
  virtual bool RunDefinition(const CFxUIItemDefinition* /*definition*/) { return false; }
  // New iterators over the groups and the workspaces, in name order; the caller deletes them.
  virtual CFxUIIterator<CFxUIGroup>* GetGroupIterator() const { return nullptr; }
  virtual CFxUIIterator<CFxUIWorkspace>* GetWorkspaceIterator() const { return nullptr; }
  // The group of the main customisation file, and the start-up menu's group (which no lookup
  // by name finds and no iterator lists); null while none is loaded.
  virtual CFxUIGroup* GetMainGroup() const { return nullptr; }
  virtual CFxUIGroup* GetStartupGroup() const { return nullptr; }
  // The workspace the frame shows while drawings are open, and the start-up menu's workspace
  // "StartUP" shown while none is; null when there is none.
  virtual CFxUIWorkspace* GetCurrentWorkspace() const { return nullptr; }
  virtual CFxUIWorkspace* GetStartupWorkspace() const { return nullptr; }
  // The menus of the menu bar and the tool bars the frame shows: the current workspace's while
  // a drawing is open, else the start-up menu's; null when there is none, and no tool bars
  // while the clean screen is on. The lists refer to menus and tool bars of the loaded groups
  // and own none. Adding or inserting one that a loaded group holds (a menu or tool bar of the
  // group, not an entry or a button) puts it on the menu bar or shows it when its workspace is
  // the one shown; removing one takes it off (it stays in its group), clearing takes off all.
  // What they hold is what the workspace's file keeps.
  virtual CFxUIMenuItemCollection* GetRootMenus() { return nullptr; }
  virtual CFxUIToolbarItemCollection* GetRootToolbars() { return nullptr; }
  // A new unique identifier: the text of a newly made UUID, in braces.
  virtual CFxString NewUID() const { return CFxString(); }
  // Reads the start-up menu, the current profile's main customisation file with the partial
  // files it lists, and the workspaces, and picks the current workspace.
  virtual void LoadStartupMenu() {}

  // ---- the model's groups and workspaces. What a create operation makes belongs to the caller
  // until the manager registers it (AddGroup, AddWorkspace); the caller deletes what it keeps.
  // Reads a partial customisation file as a new registered group, handed out in loaded (null
  // when nothing was loaded). False when it does not load or its name is taken.
  virtual bool LoadGroup(const CFxString& path, CFxUIGroup** loaded)
  {
    (void)path;
    if (loaded)
      *loaded = nullptr;
    return false;
  }
  // A new group of that name and file, or one that lives in memory only (never saved, never
  // listed as a partial file); not registered.
  virtual CFxUIGroup* CreateGroup(const CFxString& name, const CFxString& path) const { (void)name, (void)path; return nullptr; }
  virtual CFxUIGroup* CreateTransientGroup(const CFxString& name) const { (void)name; return nullptr; }
  // Registers a group that CreateGroup made; the manager owns it from then on. A partial group
  // that is not transient joins the main group's partial files. False, and the caller keeps it,
  // for a name a registered group has, a partial group with the main group's name or id, and
  // a group the manager did not make.
  virtual bool AddGroup(CFxUIGroup* group) { (void)group; return false; }
  // Unregisters and deletes the partial group of that name: its menus and tool bars leave every
  // workspace and the frame, its file the main group's partial files. False for the main group
  // and for a name no group has.
  virtual bool RemoveGroup(const CFxString& name) { (void)name; return false; }
  // A new workspace of that name and file; not registered.
  virtual CFxUIWorkspace* CreateWorkspace(const CFxString& name, const CFxString& path) const
  {
    (void)name, (void)path;
    return nullptr;
  }
  // Registers a workspace that CreateWorkspace made; the first one becomes current. False, and
  // the caller keeps it, for a name taken or a workspace the manager did not make.
  virtual bool AddWorkspace(CFxUIWorkspace* workspace) { (void)workspace; return false; }
  // Unregisters the workspace and deletes its file; it goes back to the caller, who deletes
  // it. The current workspace stays current and shown: the manager keeps it until another one
  // is made current, and the caller must not delete it. False for a workspace not registered.
  virtual bool RemoveWorkspace(CFxUIWorkspace* workspace) { (void)workspace; return false; }
  virtual CFxUIWorkspace* FindWorkspace(const CFxString& name) const { (void)name; return nullptr; }
  // Makes a registered workspace (or none) current and, when there is one, the current
  // profile's; the frame shows it at ApplyCustomization. A workspace not registered is ignored.
  virtual void SetCurrentWorkspace(CFxUIWorkspace* workspace) { (void)workspace; }

  // ---- the items' factory. A made item belongs to the caller until a collection of a group
  // takes it; the listeners (AddEventHandler) hear of definitions, menu items and tool-bar
  // items once they exist. Deleting tells them first, takes the item out of the collection that
  // holds it and deletes it; null, and an item the manager did not make, are ignored.
  // Transient items are made for one run only: no file ever holds them.
  // A definition runs through its context; none gives the manager's own.
  virtual CFxUIItemDefinition* CreateDefinition(const CFxString& id, CFxUIContext* context)
  {
    (void)id, (void)context;
    return nullptr;
  }
  virtual CFxUIItemDefinition* CreateTransientDefinition(const CFxString& id, CFxUIContext* context)
  {
    (void)id, (void)context;
    return nullptr;
  }
  // False, and nothing deleted, for a definition that items still run: they would point nowhere.
  virtual bool DeleteDefinition(CFxUIItemDefinition* definition) { (void)definition; return false; }
  virtual bool DeleteTransientDefinition(CFxUIItemDefinition* definition) { return DeleteDefinition(definition); }
  // Takes a definition that nothing runs out of the registered group that holds it (first by
  // name); the caller keeps it. False when it is used or no group holds it.
  virtual bool RemoveDefinition(CFxUIItemDefinition* definition) { (void)definition; return false; }
  // A menu item of a type (0 entry, 1 main menu, 2 to 6 the context menus), the object class
  // and command name of a context menu, and an identifier.
  virtual CFxUIMenuItem* CreateMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                        const CFxString& uid)
  {
    (void)type, (void)objectClass, (void)commandName, (void)uid;
    return nullptr;
  }
  virtual CFxUIMenuItem* CreateTransientMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                                 const CFxString& uid)
  {
    (void)type, (void)objectClass, (void)commandName, (void)uid;
    return nullptr;
  }
  virtual void DeleteMenuItem(CFxUIMenuItem* item) { (void)item; }
  virtual void DeleteTransientMenuItem(CFxUIMenuItem* item) { DeleteMenuItem(item); }
  // A tool bar or button of a type (0 button, 1 control, 2 flyout); deleting one also takes its
  // realised tool bar down.
  virtual CFxUIToolbarItem* CreateToolbarItem(int type, const CFxString& uid) { (void)type, (void)uid; return nullptr; }
  virtual CFxUIToolbarItem* CreateTransientToolbarItem(int type) { (void)type; return nullptr; }
  virtual void DeleteToolbarItem(CFxUIToolbarItem* item) { (void)item; }
  // A double-click action for an object class (the number is not used).
  virtual CFxUIDoubleClickAction* CreateDoubleClickAction(const CFxString& objectClass, int unused)
  {
    (void)objectClass, (void)unused;
    return nullptr;
  }
  virtual void DeleteDoubleClickAction(CFxUIDoubleClickAction* action) { (void)action; }
  virtual CFxUIAccelerator* CreateAccelerator(CFxUIItemDefinition* definition, const CFxString& uid)
  {
    (void)definition, (void)uid;
    return nullptr;
  }
  virtual void DeleteAccelerator(CFxUIAccelerator* accelerator) { (void)accelerator; }
  // A mouse or tablet button of a number running the definition (the text is not kept).
  virtual CFxUIButton* CreateButton(CFxUIItemDefinition* definition, int number, const CFxString& text)
  {
    (void)definition, (void)number, (void)text;
    return nullptr;
  }
  virtual void DeleteButton(CFxUIButton* button) { (void)button; }
  virtual CFxUITabletMenu* CreateTabletMenu() { return nullptr; }
  virtual void DeleteTabletMenu(CFxUITabletMenu* menu) { (void)menu; }
  // A temporary override key of that identifier.
  virtual CFxUITempOverrideKey* CreateTempOverrideKey(const CFxString& uid) { (void)uid; return nullptr; }
  virtual void DeleteTempOverrideKey(CFxUITempOverrideKey* key) { (void)key; }
  // A new transient tool bar of that name in the registered group of that name (else in the
  // start-up group when it has that name), not realised; null, and nothing made, for a group
  // name no group has.
  virtual CFxUIToolbarItem* AddTransientToolbar(const CFxString& name, const CFxString& group)
  {
    (void)name, (void)group;
    return nullptr;
  }
  // A new transient tool bar of that name in the main group, realised at once: its object name
  // (empty when none could be realised).
  virtual CFxString RealiseTransientToolbar(const CFxString& name) { (void)name; return CFxString(); }
  // Hides the tool bar, takes it out of every workspace and deletes it.
  virtual void RemoveToolbar(CFxUIToolbarItem* item) { (void)item; }

  // Realises the customisation again (menu bar, tool bars, shortcuts, the current workspace);
  // with reload it is first written back, freed and read again from its files.
  virtual void ApplyCustomization(bool /*reload*/) {}
  // Clears the main window's menu bar and fills it again from the root menus shown now.
  virtual void RebuildMenuBar() {}
  // Providers of extra context-menu entries; the manager never deletes them.
  virtual void AddContextMenuExtension(CFxUIContextMenuExtension* /*extension*/) {}
  virtual int RemoveContextMenuExtension(CFxUIContextMenuExtension* /*extension*/) { return 0; }
  virtual void AddObjectContextMenuExtension(const CFxString& /*className*/, CFxUIContextMenuExtension* /*extension*/) {}
  virtual int RemoveObjectContextMenuExtension(const CFxString& /*className*/, CFxUIContextMenuExtension* /*extension*/)
  {
    return 0;
  }
  virtual void AddCommandContextMenuExtension(const CFxString& /*command*/, CFxUIContextMenuExtension* /*extension*/) {}
  virtual void RemoveCommandContextMenuExtension(const CFxString& /*command*/, CFxUIContextMenuExtension* /*extension*/) {}
  // Whether the user acted (pressed a button, turned the wheel, moved the mouse, typed) since
  // the last ResetPendingInput.
  virtual bool HasPendingInput(bool /*mouseButtons*/, bool /*wheel*/, bool /*mouseMove*/, bool /*keyboard*/)
  {
    return false;
  }
  virtual void ResetPendingInput() {}
  // The input hooks first take the events that wait (the user's input held back and delivered
  // again afterwards), then the answer is HasPendingInput's: long work on the GUI thread (a
  // regeneration) asks it between steps.
  virtual bool CheckUserInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard)
  {
    return HasPendingInput(mouseButtons, wheel, mouseMove, keyboard);
  }
  // True while CheckUserInput takes the waiting events in the middle of long work: a request
  // of another program (the automation bus) that arrives now is answered once the work is over.
  virtual bool IsCollectingPendingInput() const { return false; }
  // Applies LOCKUI to the realised tool bars (after the variable changed).
  virtual void ApplyToolbarLocks() {}
  // Writes every customisation group and workspace back to its file; false when one could not
  // be written (or there is no customisation to write).
  virtual bool SaveAll() { return false; }
  // Clears and refills every realised tool bar, making the missing ones, with the icon size of
  // the display preferences (after it changed, or another profile became current).
  virtual void RebuildToolbars() {}
  // Deletes the main group's tool bar that is realised under that object name, with its Qt tool
  // bar (the automation server's tool bars when their collection goes); nothing for a name no
  // realised tool bar has.
  virtual void DeleteToolbarByObjectName(const CFxString& objectName) { (void)objectName; }
  // A dock of the main window made after the window layout was restored: when the stored
  // layout holds a state for the dock's object name, the dock takes it and the answer is true;
  // false otherwise (also for a dock without object name).
  virtual bool RestoreDockWidgetState(QWidget* /*dock*/) { return false; }
  // Takes the main window's layout (tool bars, docks, geometry) as it stands, to put it back
  // with RestoreWindowLayout after a dock was made while a drawing is open.
  virtual void StoreWindowLayout() {}
  virtual void RestoreWindowLayout() {}
  // A dock shown or hidden: while a drawing is open, the current workspace's entry for the
  // dockable window of that object name records the visibility (with none open, the start-up
  // state hides docks of its own accord).
  virtual void StoreDockableWindowVisibility(const CFxString& /*objectName*/, bool /*visible*/) {}
  // The tool matrix, which shows tool bars as blocks, made for the main window (its parent);
  // null where the customisation makes none.
  virtual QWidget* CreateMatrixToolbar(QWidget* /*parent*/) { return nullptr; }

  // MENULOAD: reads a partial customisation file (a group file, or an older menu file that is
  // converted to one) as a new group whose menus join the current workspace's root menus at
  // once. False, with the reasons in report, when nothing was loaded; report also lists what
  // a load that succeeded skipped.
  virtual bool LoadMenuGroup(const CFxString& /*path*/, QStringList& report) { (void)report; return false; }
  // Reads a partial customisation file as a new registered group without adding its menus to
  // any workspace; false, with the reasons in report, when nothing was loaded.
  virtual bool LoadGroupFile(const CFxString& /*path*/, QStringList& report) { (void)report; return false; }
  // MENUUNLOAD: removes a partial group and its menus; false for the main group or a name no
  // group has.
  virtual bool UnloadMenuGroup(const CFxString& /*name*/) { return false; }

  // The menu-item state commands of add-on programs ("G group.id=action", "P pos=action",
  // "M=$(diesel)"): 5100 when an entry was changed, its mark reported or a DIESEL value given
  // (result holds the text), 5000 when no entry was named, -5001 when nothing can be given.
  virtual int MenuCommand(const CFxString& /*command*/, CFxString& /*result*/) { return -5001; }

  // The right button released in a drawing view: the context menu of the active drawing's
  // state. True when the click was consumed (a menu shown, input sent, or no menu wanted
  // now); false when the caller runs the right button's assignment instead.
  virtual bool ShowCommandContextMenu() { return false; }
  // Runs the assignment of a mouse button (2 right, 3 middle) under a modifier set (0 none,
  // 1 Shift, 2 Ctrl, 3 Ctrl+Shift) in the active drawing.
  virtual void RunMouseButton(int /*button*/, int /*modifiers*/) {}
  // A double click on the one selected object runs the double-click action of its class.
  virtual void RunDoubleClickAction() {}
  // Runs the middle button's double-click definition of the first group that has one.
  virtual void RunMiddleButtonDoubleClick() {}
  // Appends one action per keyword of the active drawing's prompt (triggering one answers the
  // prompt with it); the keyword bar leaves out what only a menu offers. True when the prompt
  // has keywords. The actions have no parent: the caller owns them.
  virtual bool BuildKeywordActions(QList<QAction*>& /*actions*/, bool /*keywordBar*/) { return false; }

  // ---- tool bars as add-on programs drive them. A tool bar is named by a text equal, without
  // regard to case, to its name or its UID, and every tool bar of every group that matches is
  // acted on. The answers are the add-on interface's codes: 5100 done (a tool bar matched),
  // -5001 nothing matched or nothing to do it with (no main window, no tool matrix).
  // Every tool bar of every group (only those marked for the tool matrix with matrixOnly), in
  // group order and, within a group, in tool-bar order.
  virtual std::vector<CFxUIToolbarEntry> ListToolbars(bool matrixOnly) const { (void)matrixOnly; return {}; }
  // Reads a partial customisation file as a new group whose tool bars join the current
  // workspace and show; the customisation is written back. False, with the reasons in report,
  // when nothing was loaded.
  virtual bool LoadToolbarGroup(const QString& path, QStringList& report) { (void)path, (void)report; return false; }
  // The tool bar named so leaves every workspace and its group; the group of that name, or the
  // first one left empty, goes too (never the main group). True when a tool bar or a group went.
  virtual bool UnloadToolbarGroup(const QString& name) { (void)name; return false; }
  virtual int ShowToolbars(const QString& name, bool show) { (void)name, (void)show; return -5001; }
  // Every tool bar of every group made visible or invisible.
  virtual void ShowAllToolbars(bool show) { (void)show; }
  // Existence (with a main window): stops at the first match.
  virtual bool ToolbarExists(const QString& name) const { (void)name; return false; }
  // The tool matrix: a tool bar put in at an index (a block already there goes first), taken
  // out, its block's expansion read (-1 not shown there, 0, 1) and set.
  virtual int AddToolbarToMatrix(const QString& name, int index) { (void)name, (void)index; return -5001; }
  virtual int RemoveToolbarFromMatrix(const QString& name) { (void)name; return -5001; }
  virtual int GetMatrixToolbarExpanded(const QString& name, int& expanded) const
  {
    (void)name;
    expanded = -1;
    return -5001;
  }
  virtual int ExpandMatrixToolbar(const QString& name, bool expand) { (void)name, (void)expand; return -5001; }
  // Position codes: -1 hidden (or not found), 0 floating, 1 left, 2 right, 3 top, 4 bottom, 5 in
  // the tool matrix. Placing with a negative code leaves the tool bar hidden; x and y place a
  // floating one.
  virtual int GetToolbarPosition(const QString& name, int& position) const
  {
    (void)name;
    position = -1;
    return -5001;
  }
  virtual int PlaceToolbar(const QString& name, int position, int x, int y)
  {
    (void)name, (void)position, (void)x, (void)y;
    return -5001;
  }
  // The tool matrix's dock: -1 hidden, 0 floating or not docked, 1 left, 2 right, 3 top,
  // 4 bottom.
  virtual int GetMatrixDockState(int& state) const
  {
    state = -1;
    return -5001;
  }
  virtual int SetMatrixDockState(int state) { (void)state; return -5001; }

  // ---- menus and tool bars as the automation server reads them. Items are handles of the
  // model; each call first checks that the model still holds the item (an item deleted since
  // gives an empty list or false), so a handle kept by a client never reaches freed memory.
  // The menus of the current workspace's menu bar, in order (none without a workspace).
  virtual std::vector<CFxUIMenuItem*> GetMenuBarMenus() const { return {}; }
  // A group's menus and tool bars in the group's order (none for a group no longer loaded).
  virtual std::vector<CFxUIMenuItem*> GetGroupMenus(const CFxUIGroup* /*group*/) const { return {}; }
  virtual std::vector<CFxUIToolbarItem*> GetGroupToolbars(const CFxUIGroup* /*group*/) const { return {}; }
  // A menu's entries and a tool bar's buttons, in order.
  virtual std::vector<CFxUIMenuItem*> GetMenuEntries(const CFxUIMenuItem* /*menu*/) const { return {}; }
  virtual std::vector<CFxUIToolbarItem*> GetToolbarButtons(const CFxUIToolbarItem* /*toolbar*/) const { return {}; }
  // Fills info; false when the model no longer holds the item.
  virtual bool GetMenuItemInfo(const CFxUIMenuItem* /*item*/, CFxUIItemInfo& /*info*/) const { return false; }
  virtual bool GetToolbarItemInfo(const CFxUIToolbarItem* /*item*/, CFxUIItemInfo& /*info*/) const { return false; }
  // Changes a text of the item as it stands (a macro loses its trailing white space); the
  // macro and help string belong to the item's command definition, so every item that runs it
  // shows the change, and an item without a definition changes nothing. Nothing is rebuilt:
  // a realised menu shows the change the next time it opens. False when the model no longer
  // holds the item.
  virtual bool SetMenuItemText(const CFxUIMenuItem* /*item*/, CFxUIItemText /*which*/, const QString& /*text*/)
  {
    return false;
  }
  virtual bool SetToolbarItemText(const CFxUIToolbarItem* /*item*/, CFxUIItemText /*which*/, const QString& /*text*/)
  {
    return false;
  }
  // Whether a loaded group registers a context menu with the menu's identifier.
  virtual bool IsContextMenu(const CFxUIMenuItem* /*menu*/) const { return false; }

  // ---- menus and tool bars as automation changes them. What is made here is transient: it
  // stays in the model until the program ends and is never written to a customisation file.
  // Every other change (menu-bar lists, removals, visibility, icons) is kept as the manager
  // keeps the user's own. Null or false when the model does not hold a handle given.
  // A new menu at the end of the group's menus, on no menu bar.
  virtual CFxUIMenuItem* AddGroupMenu(const CFxUIGroup* /*group*/, const QString& /*name*/) { return nullptr; }
  // A new entry at the index, or last when the index is at or past the end; a command entry
  // with a macro runs it through a command definition of its own.
  virtual CFxUIMenuItem* AddMenuEntry(const CFxUIMenuItem* /*menu*/, int /*index*/, CFxUIEntryKind /*kind*/,
                                      const QString& /*label*/, const QString& /*macro*/)
  {
    return nullptr;
  }
  // Puts the menu on the current workspace's menu bar at the index (last when the index is at
  // or past the end); a menu already on it stays where it is. Taking it off
  // takes it off every workspace's menu bar. The menu bar is rebuilt either way.
  virtual bool InsertInMenuBar(const CFxUIMenuItem* /*menu*/, int /*index*/) { return false; }
  virtual bool RemoveFromMenuBar(const CFxUIMenuItem* /*menu*/) { return false; }
  // Takes the entry out of its menu; it is kept, still readable and changeable, but shown
  // nowhere. False also for an entry in no menu.
  virtual bool RemoveMenuEntry(const CFxUIMenuItem* /*entry*/) { return false; }
  // A new tool bar at the end of the group's tool bars; realised and shown once made visible.
  virtual CFxUIToolbarItem* AddGroupToolbar(const CFxUIGroup* /*group*/, const QString& /*name*/) { return nullptr; }
  // A new button (with a command definition of its own running the macro) or separator at the
  // index, or last when the index is at or past the end; the realised tool bar shows it at once.
  virtual CFxUIToolbarItem* AddToolbarButton(const CFxUIToolbarItem* /*toolbar*/, int /*index*/,
                                             const QString& /*name*/, const QString& /*helpString*/,
                                             const QString& /*macro*/, bool /*separator*/)
  {
    return nullptr;
  }
  // Shows or hides the tool bar as the user's own toggle does.
  virtual bool SetToolbarVisible(const CFxUIToolbarItem* /*toolbar*/, bool /*visible*/) { return false; }
  // Takes a tool bar out of its group (its realised tool bar goes out of sight) or a button off
  // its tool bar; the item is kept and still readable. False also for a button on no tool bar.
  virtual bool RemoveToolbarItem(const CFxUIToolbarItem* /*item*/) { return false; }
  // Replaces the icon names of the button's definition (nothing without one); the realised
  // button loads its icon anew.
  virtual bool SetToolbarButtonImages(const CFxUIToolbarItem* /*button*/, const QString& /*small*/,
                                      const QString& /*large*/)
  {
    return false;
  }
};
