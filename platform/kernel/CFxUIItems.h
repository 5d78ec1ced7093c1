#pragma once
// The customisation items as the kernel knows them: handles of the items that the
// customisation manager makes and deletes (CFxUI) and tells its listeners of
// (CFxUIEventHandler), each with its identifier and flags. The customisation subsystem's
// classes implement them; a module that needs more of an item asks the manager for it by its
// group and identifier.
#include "CFxString.h"

#include <QString>

class CFxUIGroup;
class CFxUIWorkspace;
class CFxUIItemDefinition;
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

class CFxUIItemDefinition : public CFxUIItem
{
};

class CFxUIMenuItem : public CFxUIItem
{
};

class CFxUIToolbarItem : public CFxUIItem
{
};

class CFxUIAccelerator : public CFxUIItem
{
};

class CFxUIButton : public CFxUIItem
{
};

class CFxUIDoubleClickAction : public CFxUIItem
{
};

class CFxUITabletMenu : public CFxUIItem
{
};

class CFxUITempOverrideKey : public CFxUIItem
{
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
  // Throws OdError_InvalidIndex for an index outside 0 to count-1.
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
};

class CFxUITabletMenusCollection : public CFxUIItemList<CFxUITabletMenu>
{
};

class CFxUITempOverrideKeysCollection : public CFxUIItemList<CFxUITempOverrideKey>
{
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

class CFxUIWorkspace
{
public:
  virtual ~CFxUIWorkspace() = default;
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
