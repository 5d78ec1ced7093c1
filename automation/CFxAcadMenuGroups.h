#pragma once
// CFxAcadMenuGroups: the customisation manager's groups as a collection (interface
// org.vexil.Vexil.MenuGroups), in the manager's order (by group name); CFxAcadMenuGroup: one
// group (org.vexil.Vexil.MenuGroup) with its name, kind, file, menus and tool bars. Nothing is copied from the
// manager: every read asks it at the time of the call. A group object is made by Item, at most
// one per group, and lives with the collection; once its group has been unloaded it answers
// Failed.
#include "CFxAutomationObject.h"

#include <map>
#include <memory>

class CFxAcadApplication;
class CFxAcadMenuGroups;
class CFxAcadPopupMenus;
class CFxAcadToolbars;
class CFxUIGroup;

class CFxAcadMenuGroup : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.MenuGroup";
  CFxAcadMenuGroup(CFxDBusServer* server, CFxAcadMenuGroups* parent, CFxUIGroup* group);
  ~CFxAcadMenuGroup() override;

private:
  // The group, while the manager still has it.
  CFxUIGroup* Group() const;

  CFxAcadMenuGroups* m_parent;
  CFxUIGroup* m_group;
  // The group's menus and tool bars, made on first request and kept.
  std::unique_ptr<CFxAcadPopupMenus> m_menus;
  std::unique_ptr<CFxAcadToolbars> m_toolbars;
};

class CFxAcadMenuGroups : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.MenuGroups";
  CFxAcadMenuGroups(CFxDBusServer* server, CFxAcadApplication* application);
  ~CFxAcadMenuGroups() override;

  CFxAcadApplication* Application() const { return m_application; }
  // Whether the customisation manager still has the group.
  static bool IsRegistered(const CFxUIGroup* group);

private:
  CFxAcadApplication* m_application;
  std::map<CFxUIGroup*, std::unique_ptr<CFxAcadMenuGroup>> m_wrappers;
};
