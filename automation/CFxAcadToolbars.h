#pragma once
// The tool bars of the customisation model on the bus: a group's tool bars (CFxAcadToolbars,
// org.vexil.Vexil.Toolbars), one tool bar (CFxAcadToolbar, .Toolbar) and one of its buttons
// (CFxAcadToolbarItem, .ToolbarItem). As with the menus (CFxAcadMenus.h), every read asks the
// customisation manager, which checks that it still holds the item; an object whose tool bar
// or button has been deleted answers Failed.
#include "CFxAutomationObject.h"

#include <map>
#include <memory>
#include <vector>

class CFxAcadMenuGroup;
class CFxAcadToolbar;
class CFxAcadToolbars;
class CFxUIGroup;
class CFxUIToolbarItem;

class CFxAcadToolbarItem : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.ToolbarItem";
  CFxAcadToolbarItem(CFxDBusServer* server, CFxAcadToolbar* parent, CFxUIToolbarItem* button);
  // The tool bar's Item binds the object again at each call.
  void SetParent(CFxAcadToolbar* parent) { m_parent = parent; }
  void SetToolbarItem(CFxUIToolbarItem* button) { m_button = button; }

private:
  CFxAcadToolbar* m_parent;
  CFxUIToolbarItem* m_button;
};

class CFxAcadToolbar : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Toolbar";
  CFxAcadToolbar(CFxDBusServer* server, CFxAcadToolbars* parent, CFxUIToolbarItem* toolbar);
  ~CFxAcadToolbar() override;
  // The collection's Item binds the object again at each call.
  void SetParent(CFxAcadToolbars* parent) { m_parent = parent; }
  void SetToolbarItem(CFxUIToolbarItem* toolbar) { m_toolbar = toolbar; }

private:
  CFxAcadToolbars* m_parent;
  CFxUIToolbarItem* m_toolbar;
  std::map<CFxUIToolbarItem*, std::unique_ptr<CFxAcadToolbarItem>> m_wrappers;
};

class CFxAcadToolbars : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Toolbars";
  CFxAcadToolbars(CFxDBusServer* server, CFxAcadMenuGroup* parent, CFxUIGroup* group);
  ~CFxAcadToolbars() override;

private:
  // The group's tool bars; Failed once the group has been unloaded.
  std::vector<CFxUIToolbarItem*> Toolbars() const;

  CFxAcadMenuGroup* m_parent;
  CFxUIGroup* m_group;
  std::map<CFxUIToolbarItem*, std::unique_ptr<CFxAcadToolbar>> m_wrappers;
};
