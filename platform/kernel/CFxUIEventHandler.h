#pragma once
// CFxUIEventHandler: a listener of the customisation manager, registered with
// CFxUI::AddEventHandler by a module outside the program. It is told, in registration order,
// when items are made and before they are deleted, when a tool bar is shown or hidden or made,
// when a popup menu is about to show, and around a reload of the customisation. Every
// operation does nothing unless overridden. The manager never deletes a listener.
#include "CFxUIItems.h"
#include "OdDbObjectId.h"

#include <vector>

class QToolBar;

class CFxUIEventHandler
{
public:
  virtual void OnToolbarItemCreated(CFxUIToolbarItem* /*item*/) {}
  virtual void OnDefinitionCreated(CFxUIItemDefinition* /*definition*/) {}
  virtual void OnMenuItemCreated(CFxUIMenuItem* /*item*/) {}
  virtual void OnToolbarItemDeleting(CFxUIToolbarItem* /*item*/) {}
  virtual void OnDefinitionDeleting(CFxUIItemDefinition* /*definition*/) {}
  virtual void OnMenuItemDeleting(CFxUIMenuItem* /*item*/) {}
  virtual void OnToolbarVisibilityChanged(CFxUIToolbarItem* /*item*/, bool /*visible*/) {}
  virtual void OnToolbarCreated(CFxUIToolbarItem* /*item*/, QToolBar* /*toolbar*/) {}
  virtual void OnMenuShowing(CFxUIMenuItem* /*menu*/) {}
  virtual void OnCustomizationReloading() {}
  virtual void OnCustomizationReloaded() {}

protected:
  // Listeners belong to whoever registered them; the manager never deletes one.
  ~CFxUIEventHandler() = default;
};

// CFxUIContextMenuExtension: a provider of extra context-menu entries, registered for every
// context menu, for the menus of one command or for those of one object class.
class CFxString;

class CFxUIContextMenuExtension
{
public:
  // A menu item to append to the context menu being built, or null. The key is the object name
  // the menu is gathered for (empty for the default, command and edit menus); ids are the
  // objects selected in the drawing that the menu acts on (none outside the edit and object
  // menus).
  virtual CFxUIMenuItem* GetContextMenuItem(const CFxString& key, const std::vector<OdDbObjectId>& ids) = 0;
  // Called after each GetContextMenuItem, when the menu has taken what it was given.
  virtual void ContextMenuItemUsed() = 0;

protected:
  ~CFxUIContextMenuExtension() = default;
};

// CFxUIImplEventHandler: the input hooks of the customisation manager. They watch the keyboard
// and mouse input of the GUI thread and remember which kinds arrived since the last reset, so
// that long work can be broken off by the user.
class CFxUIImplEventHandler
{
public:
  virtual ~CFxUIImplEventHandler() = default;
  // True when input of one of the asked kinds arrived since the last reset.
  virtual bool HasPendingInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard) const = 0;
  virtual void ResetPendingInput() = 0;
  // Hands the events that wait for the GUI thread to the application while the user's input
  // is held back: the hooks note its kinds, nothing acts on it meanwhile, and it is delivered
  // again, in order, afterwards. Long work on the GUI thread calls it between steps.
  virtual void CollectPendingInput() {}
  // True while CollectPendingInput hands the waiting events on: the work that called it is
  // not over, so a request of another program that comes now waits until it is.
  virtual bool IsCollectingPendingInput() const { return false; }
};
