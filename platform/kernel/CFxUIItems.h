#pragma once
// The customisation items as the kernel knows them: the items that the customisation manager
// makes and deletes (CFxUI) and tells its listeners of (CFxUIEventHandler), each with its
// identifier and flags and the operations of its kind, so that a module can name, fill and
// show what it made. The customisation subsystem's classes implement them; an item or
// definition that the customisation did not make is refused wherever one is given.
#include "CFxString.h"

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStringList>

class CFxUIContext;
class CFxUIGroup;
class CFxUIWorkspace;
class CFxUIItemDefinition;
class CFxUIMenuItemCollection;
class CFxUIToolbarItemCollection;
class CFxUIDockableWindowCollection;
template <class T> class CFxUIIterator;

// What every kind of item has: its identifier within its collection (a command definition's
// is its id), an obsolete flag (obsolete items are dropped when a file is read and show
// nowhere), whether it was made at run time only (transient items are never written to a
// file), and the group whose collection holds it. A group that is not one of the
// customisation's own is taken as none.
class CFxUIItem
{
public:
  virtual ~CFxUIItem() = default;
  virtual const QString& GetUID() const = 0;
  virtual void SetUID(const QString& uid) = 0;
  virtual bool IsObsolete() const = 0;
  virtual void SetObsolete(bool on) = 0;
  virtual bool IsTransient() const = 0;
  virtual void SetGroup(CFxUIGroup* group) = 0;
};

// A command definition: what every runnable item runs. Its identifier is its UID; a
// definition a group holds is filed anew under a new identifier, and keeps the old one when
// the group holds another of that identifier or the new one is empty.
class CFxUIItemDefinition : public CFxUIItem
{
public:
  virtual void SetId(const QString& id) = 0;
  virtual const QString& GetId() const = 0;
  // The context that runs its macro (the manager's own unless one was given at making).
  virtual CFxUIContext* GetContext() const = 0;
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  // The command macro; stored without its trailing white space.
  virtual const QString& GetCommand() const = 0;
  virtual void SetCommand(const QString& macro) = 0;
  // The icons, loaded at first use: the small one falls back to the large one, and the other
  // way round.
  virtual QIcon GetSmallIcon() = 0;
  virtual QIcon GetLargeIcon() = 0;
  // The icon names; resource receives the icon resource the two share. Setting one stores
  // the name and the resource and loads the icon again at its next use.
  virtual const QString& GetSmallIconName(QString& resource) const = 0;
  virtual void SetSmallIcon(const QString& name, const QString& resource) = 0;
  virtual const QString& GetLargeIconName(QString& resource) const = 0;
  virtual void SetLargeIcon(const QString& name, const QString& resource) = 0;
  virtual const QString& GetDescription() const = 0;
  virtual void SetDescription(const QString& text) = 0;
};

// A menu, a context menu, an entry of one, or a separator (no definition and no name).
// Types: 0 entry, 1 main menu, 2 default, 3 edit, 4 command, 5 object and 6 command-specific
// context menu. A definition given to an item of a group is brought into that group (the
// group's own of that identifier, made when missing); one the customisation did not make
// changes nothing.
class CFxUIMenuItem : public CFxUIItem
{
public:
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  // The names the menu is found by in menu macros ("POP1", "GRIPS").
  virtual const QStringList& GetAliases() const = 0;
  virtual void AddAlias(const QString& alias) = 0;
  virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
  virtual CFxUIItemDefinition* GetDefinition() const = 0;
  // The menu that holds the entry; null at the top of a group's list.
  virtual CFxUIMenuItem* GetParent() const = 0;
  virtual CFxUIMenuItemCollection& GetItems() = 0;
  virtual bool HasNoItems() const = 0;
  virtual bool IsSeparator() const = 0;
  // Drops the definition and the name.
  virtual void MakeSeparator() = 0;
  virtual int GetType() const = 0;
  virtual void SetType(int type) = 0;
};

// A tool bar of a group, or one of its buttons: type 0 a button (a type-0 item without
// definition, name and reference is a separator), 1 a control the definition makes, 2 a
// flyout that opens the tool bar whose UID is its reference. Orientation and placement use
// the dock-area codes 1 left, 2 right, 4 top, 8 bottom, 16 floating.
class CFxUIToolbarItem : public CFxUIItem
{
public:
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  // As for menu items: brought into the item's group; one the customisation did not make
  // changes nothing.
  virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
  virtual CFxUIItemDefinition* GetDefinition() const = 0;
  virtual CFxUIToolbarItem* GetParent() const = 0;
  virtual CFxUIToolbarItemCollection& GetItems() = 0;
  virtual int GetType() const = 0;
  virtual bool HasNoItems() const = 0;
  virtual bool IsSeparator() const = 0;
  // Drops the definition and the name; the reference stays.
  virtual void MakeSeparator() = 0;
  // A realised tool bar is shown or hidden at once.
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool on) = 0;
  virtual bool IsOnByDefault() const = 0;
  virtual void SetOnByDefault(bool on) = 0;
  virtual int GetOrientation() const = 0;
  virtual void SetOrientation(int orientation) = 0;
  // A realised tool bar follows at once, as far as LOCKUI lets it.
  virtual bool IsMovable() const = 0;
  virtual void SetMovable(bool on) = 0;
  virtual int GetDefaultX() const = 0;
  virtual void SetDefaultX(int x) = 0;
  virtual int GetDefaultY() const = 0;
  virtual void SetDefaultY(int y) = 0;
  // Its block in the tool matrix.
  virtual bool IsInMatrixToolbar() const = 0;
  virtual void SetInMatrixToolbar(bool on) = 0;
  virtual int GetMatrixIndex() const = 0;
  virtual void SetMatrixIndex(int index) = 0;
  virtual bool IsExpandedInMatrix() const = 0;
  virtual void SetExpandedInMatrix(bool on) = 0;
  virtual int GetRows() const = 0;
  virtual void SetRows(int rows) = 0;
  // The unresolved reference: a flyout's tool bar; a non-empty one makes the type 2.
  virtual const QString& GetDefinitionRef() const = 0;
  virtual void SetDefinitionRef(const QString& ref) = 0;
  virtual int GetDockRow() const = 0;
  virtual void SetDockRow(int row) = 0;
  virtual int GetDockColumn() const = 0;
  virtual void SetDockColumn(int column) = 0;
  virtual bool IsVisibleInMatrix() const = 0;
  virtual void SetVisibleInMatrix(bool on) = 0;
  // Whether the tool bar is in the main window's tool matrix; one in a matrix that cannot be
  // seen now leaves it but still answers true this once.
  virtual bool IsShownInMatrixToolbar() = 0;
};

class CFxUIAccelerator : public CFxUIItem
{
};

// A mouse or tablet button: its number (2 the right, 3 the middle button) runs its definition.
class CFxUIButton : public CFxUIItem
{
public:
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
  virtual CFxUIItemDefinition* GetDefinition() const = 0;
  virtual int GetButtonNumber() const = 0;
};

// What a double click on an object of a class runs: the class (a DXF class name, or VNOTE,
// ATTBLOCKREF, XREF or CLOUD) is given when the action is made.
class CFxUIDoubleClickAction : public CFxUIItem
{
public:
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  virtual const QString& GetClass() const = 0;
  virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
  virtual CFxUIItemDefinition* GetDefinition() const = 0;
};

// A grid of cells, each naming a definition of the menu's group or none; rows and columns
// count from 0, and a grid holds at most 32766 cells.
class CFxUITabletMenu : public CFxUIItem
{
public:
  virtual int GetRowCount() const = 0;
  // False, nothing changed, for a negative count or a grid of more than 32766 cells.
  virtual bool SetRowCount(int rows) = 0;
  virtual int GetColumnCount() const = 0;
  virtual bool SetColumnCount(int columns) = 0;
  // None outside the grid; SetCell is false outside it (and for a definition the
  // customisation did not make).
  virtual CFxUIItemDefinition* GetCell(int row, int column) const = 0;
  virtual bool SetCell(int row, int column, CFxUIItemDefinition* definition) = 0;
};

// A key held down for a moment: one macro when it goes down, one when it comes up.
class CFxUITempOverrideKey : public CFxUIItem
{
public:
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  virtual const QString& GetDescription() const = 0;
  virtual void SetDescription(const QString& text) = 0;
  virtual const QKeySequence& GetKeySequence() const = 0;
  virtual void SetKeySequence(const QKeySequence& key) = 0;
  virtual const QString& GetMacroDown() const = 0;
  virtual void SetMacroDown(const QString& macro) = 0;
  virtual const QString& GetMacroUp() const = 0;
  virtual void SetMacroUp(const QString& macro) = 0;
};

// The collections of a group. Every one stores the group that owns it (SetGroup) and gives
// the prefix of the identifiers it makes for items added without one (GetPrefix: "PMI" menus,
// "TTB" tool bars, "MA" accelerators, "DCA" double-click actions, "MB" buttons, "TMI" tablet
// menus, "TOK" override keys; command definitions have none). Add takes an item of the
// kind made by the manager (CFxUI): false, and the caller keeps it, for null, an item of
// another making or one held already; one without a group gets the collection's, one without
// an identifier a new one. Remove hands an item back to the caller; false when it is not held.
class CFxUIItemDefinitionCollection
{
public:
  virtual ~CFxUIItemDefinitionCollection() = default;
  // Definitions are keyed by identifier: one whose identifier is empty or held is refused.
  virtual bool Add(CFxUIItemDefinition* definition) = 0;
  // A new walk over the definitions in identifier order; the caller deletes it.
  virtual CFxUIIterator<CFxUIItemDefinition>* GetIterator() const = 0;
  virtual CFxUIItemDefinition* FindById(const CFxString& id) const = 0;
  virtual bool Contains(const CFxUIItemDefinition* definition) const = 0;
  virtual void SetGroup(CFxUIGroup* group) = 0;
  virtual CFxString GetPrefix() const = 0;
};

// What the ordered collections share: the items in order, reached by a zero-based index.
template <class Item>
class CFxUIItemSet
{
public:
  virtual ~CFxUIItemSet() = default;
  // Appends the item.
  virtual bool Add(Item* item) = 0;
  virtual bool Remove(Item* item) = 0;
  virtual int GetCount() const = 0;
  // Throws OdError_InvalidIndex for an index outside 0 to count-1; menus and tool bars answer
  // null instead.
  virtual Item* GetAt(int index) const = 0;
  virtual void SetGroup(CFxUIGroup* group) = 0;
  virtual CFxString GetPrefix() const = 0;
};

// Menus and tool bars (a group's, the entries of a menu, the buttons of a tool bar, and the
// menu bar and tool bars a workspace shows) also insert at a place, are emptied at once and
// answer whether they hold an item. Insert puts the item right after the anchor, or first
// without one; false for an anchor not held (and as Add says). Clear takes every item out:
// with deleteItems a collection that owns its items deletes them (never those made at run
// time, which belong to whoever made them), else they go back to the caller as Remove hands
// them. The lists of a workspace own nothing: taking an item out of one never deletes it.
// GetAt answers null for an index outside the list.
class CFxUIMenuItemCollection : public CFxUIItemSet<CFxUIMenuItem>
{
public:
  virtual bool Insert(CFxUIMenuItem* anchor, CFxUIMenuItem* item) = 0;
  virtual void Clear(bool deleteItems) = 0;
  virtual bool Contains(const CFxUIMenuItem* item) const = 0;
};

class CFxUIToolbarItemCollection : public CFxUIItemSet<CFxUIToolbarItem>
{
public:
  virtual bool Insert(CFxUIToolbarItem* anchor, CFxUIToolbarItem* item) = 0;
  virtual void Clear(bool deleteItems) = 0;
  virtual bool Contains(const CFxUIToolbarItem* item) const = 0;
};

// The collections that only append: accelerators, double-click actions, buttons, tablet menus
// and temporary override keys.
template <class Item>
class CFxUIItemList : public CFxUIItemSet<Item>
{
};

class CFxUIAcceleratorsCollection : public CFxUIItemList<CFxUIAccelerator>
{
};

class CFxUIButtonsCollection : public CFxUIItemList<CFxUIButton>
{
};

class CFxUIDoubleClickActionsCollection : public CFxUIItemList<CFxUIDoubleClickAction>
{
public:
  // The first action for the class (exactly); null for an empty name.
  virtual CFxUIDoubleClickAction* FindByClass(const QString& objectClass) const = 0;
};

class CFxUITabletMenusCollection : public CFxUIItemList<CFxUITabletMenu>
{
};

class CFxUITempOverrideKeysCollection : public CFxUIItemList<CFxUITempOverrideKey>
{
public:
  // The first key, in order, with that key sequence; null when none.
  virtual CFxUITempOverrideKey* FindByKeySequence(const QKeySequence& key) const = 0;
};

class CFxUIGroup
{
public:
  virtual ~CFxUIGroup() = default;
  // The group's name, the path of its customisation file as the manager keeps it, and whether
  // it is the main customisation group (the others are partial groups).
  virtual QString GetGroupName() const = 0;
  virtual QString GetGroupFileName() const = 0;
  virtual bool IsMainGroup() const = 0;
  // Its collections. The buttons are the mouse clicks without modifier.
  virtual CFxUIItemDefinitionCollection& GetDefinitions() = 0;
  virtual CFxUIToolbarItemCollection& GetToolbars() = 0;
  virtual CFxUIMenuItemCollection& GetMenus() = 0;
  virtual CFxUIMenuItemCollection& GetContextMenus() = 0;
  virtual CFxUIDoubleClickActionsCollection& GetDoubleClickActions() = 0;
  virtual CFxUIButtonsCollection& GetButtons() = 0;
  virtual CFxUIButtonsCollection& GetMouseClicks() = 0;
  virtual CFxUIButtonsCollection& GetMouseShiftClicks() = 0;
  virtual CFxUIButtonsCollection& GetMouseCtrlClicks() = 0;
  virtual CFxUIButtonsCollection& GetMouseCtrlShiftClicks() = 0;
  virtual CFxUIAcceleratorsCollection& GetAccelerators() = 0;
  virtual CFxUITabletMenusCollection& GetTabletMenus() = 0;
  virtual CFxUIButtonsCollection& GetTabletClicks() = 0;
  virtual CFxUIButtonsCollection& GetTabletShiftClicks() = 0;
  virtual CFxUIButtonsCollection& GetTabletCtrlClicks() = 0;
  virtual CFxUIButtonsCollection& GetTabletCtrlShiftClicks() = 0;
  virtual CFxUITempOverrideKeysCollection& GetTempOverrideKeys() = 0;
  // The definition a double click of the middle button runs, or null. Setting one moves the
  // use counts (the group counts as one user of it); a definition the group's own definitions
  // do not hold is refused and nothing changes.
  virtual CFxUIItemDefinition* GetMiddleButtonDoubleClickAction() const = 0;
  virtual void SetMiddleButtonDoubleClickAction(CFxUIItemDefinition* definition) = 0;
  // A group made for one run only: never saved, never listed as a partial file.
  virtual bool IsTransient() const = 0;
};

// A workspace: the menu bar, tool bars and dockable windows the frame shows while it is
// current. Its lists of menus and tool bars own nothing: they refer to menus and tool bars of
// the loaded groups, and a change shows at once when the workspace is the one shown.
class CFxUIWorkspace
{
public:
  virtual ~CFxUIWorkspace() = default;
  virtual const QString& GetName() const = 0;
  virtual void SetName(const QString& name) = 0;
  virtual const QString& GetDescription() const = 0;
  virtual void SetDescription(const QString& text) = 0;
  virtual CFxUIMenuItemCollection& GetRootMenus() = 0;
  virtual CFxUIToolbarItemCollection& GetRootToolbars() = 0;
  // First brought up to date with the main window's docks.
  virtual CFxUIDockableWindowCollection& GetDockableWindows() = 0;
  virtual bool IsStatusBarVisible() const = 0;
  virtual void SetStatusBarVisible(bool on) = 0;
};

class CFxUIDockableWindow
{
public:
  virtual ~CFxUIDockableWindow() = default;
};

class CFxUIDockableWindowCollection
{
public:
  virtual ~CFxUIDockableWindowCollection() = default;
};

// Walks the groups or the workspaces of the customisation manager in name order. It is not
// used after the entry it stands on has been removed; the caller deletes it when done.
template <class T>
class CFxUIIterator
{
public:
  virtual ~CFxUIIterator() = default;
  // True past the last entry.
  virtual bool IsDone() const = 0;
  virtual void Next() = 0;
  // Back to the first entry.
  virtual void Reset() = 0;
  // The entry's group or workspace; null when done.
  virtual T* GetCurrent() const = 0;
};
