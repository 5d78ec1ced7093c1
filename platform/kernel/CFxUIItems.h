#pragma once
// The customisation items as the kernel knows them: handles of the items that the
// customisation manager makes and deletes (CFxUI) and tells its listeners of
// (CFxUIEventHandler), each with its identifier and flags. The customisation subsystem's
// classes implement them; a module that needs more of an item asks the manager for it by its
// group and identifier.
#include <QString>

// What every kind of item has: its identifier within its collection (a command definition's
// is its id), an obsolete flag (obsolete items are dropped when a file is read and show
// nowhere), and whether it was made at run time only (transient items are never written to a
// file).
class CFxUIItem
{
public:
  virtual ~CFxUIItem() = default;
  virtual const QString& GetUID() const = 0;
  virtual void SetUID(const QString& uid) = 0;
  virtual bool IsObsolete() const = 0;
  virtual void SetObsolete(bool on) = 0;
  virtual bool IsTransient() const = 0;
};

class CFxUIItemDefinition : public CFxUIItem
{
};

class CFxUIItemDefinitionCollection
{
public:
  virtual ~CFxUIItemDefinitionCollection() = default;
};

class CFxUIMenuItemCollection
{
public:
  virtual ~CFxUIMenuItemCollection() = default;
};

class CFxUIMenuItem : public CFxUIItem
{
};

class CFxUIToolbarItem : public CFxUIItem
{
};

class CFxUIToolbarItemCollection
{
public:
  virtual ~CFxUIToolbarItemCollection() = default;
};

class CFxUIAccelerator : public CFxUIItem
{
};

class CFxUIAcceleratorsCollection
{
public:
  virtual ~CFxUIAcceleratorsCollection() = default;
};

class CFxUIButton : public CFxUIItem
{
};

class CFxUIButtonsCollection
{
public:
  virtual ~CFxUIButtonsCollection() = default;
};

class CFxUIDoubleClickAction : public CFxUIItem
{
};

class CFxUIDoubleClickActionsCollection
{
public:
  virtual ~CFxUIDoubleClickActionsCollection() = default;
};

class CFxUITabletMenu : public CFxUIItem
{
};

class CFxUITabletMenusCollection
{
public:
  virtual ~CFxUITabletMenusCollection() = default;
};

class CFxUITempOverrideKey : public CFxUIItem
{
};

class CFxUITempOverrideKeysCollection
{
public:
  virtual ~CFxUITempOverrideKeysCollection() = default;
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
