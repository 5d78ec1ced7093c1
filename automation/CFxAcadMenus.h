#pragma once
// The menus of the customisation model on the bus: the menu bar of the current workspace
// (CFxAcadMenuBar, org.vexil.Vexil.MenuBar), a group's menus (CFxAcadPopupMenus,
// .PopupMenus), one menu (CFxAcadPopupMenu, .PopupMenu) and one entry of a menu
// (CFxAcadPopupMenuItem, .PopupMenuItem).
//
// Nothing is copied from the model: every read and change asks the customisation manager at the
// time of the call, and the manager checks that it still holds the item, so an object whose menu
// or entry has been deleted since answers Failed. What is added here is transient: shown until
// the program ends, never written to a customisation file. Each collection keeps one object per model item
// it handed out (the wrapper map) for as long as it lives; List gives those, in the model's
// order.
#include "CFxAutomationObject.h"
#include "CFxAutomationValues.h"

#include <QDBusObjectPath>
#include <QList>

#include <map>
#include <memory>
#include <vector>

class CFxAcadMenuGroup;
class CFxAcadPopupMenu;
class CFxAcadPopupMenuItem;
class CFxUI;
class CFxUIGroup;
class CFxUIMenuItem;
struct CFxUIItemInfo;

// The model's menus, as the automation members reach them.
namespace CFxAcadMenuModel {
// The customisation manager; Failed when there is none.
CFxUI* Manager();
// What the manager holds of the item; Failed when it is gone.
CFxUIItemInfo Info(const CFxUIMenuItem* item);
// The paths of the wrappers handed out so far, in the order of the model's list.
template <class Item, class Wrapper>
QVariant ListInOrder(const std::vector<Item*>& items, const std::map<Item*, std::unique_ptr<Wrapper>>& wrappers)
{
  QList<QDBusObjectPath> paths;
  for (Item* item : items)
    if (auto it = wrappers.find(item); it != wrappers.end())
      paths << QDBusObjectPath(it->second->Path());
  return QVariant::fromValue(paths);
}
// The item that Index names among items: a number (or a text that reads as one) is a position,
// any other text the name of the first item whose name (nameOf) is the text exactly; null when
// none is. what names the position or the name for a failure.
template <class Item, class NameOf>
Item* ByIndexOrName(const std::vector<Item*>& items, const QVariant& value, NameOf nameOf, QString& what)
{
  unsigned short index = 0;
  QString name;
  if (CFxAutomationValues::ToIndexOrName(value, "Index", index, name)) {
    what = QString::number(index);
    return index < items.size() ? items[index] : nullptr;
  }
  what = QLatin1Char('"') + name + QLatin1Char('"');
  for (Item* item : items)
    if (nameOf(item) == name)
      return item;
  return nullptr;
}
// The wrapper of the item in the map, made when missing.
template <class Item, class Wrapper, class Make>
Wrapper& WrapperOf(std::map<Item*, std::unique_ptr<Wrapper>>& wrappers, Item* item, Make make)
{
  std::unique_ptr<Wrapper>& wrapper = wrappers[item];
  if (!wrapper)
    wrapper = make();
  return *wrapper;
}
} // namespace CFxAcadMenuModel

class CFxAcadPopupMenuItem : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.PopupMenuItem";
  CFxAcadPopupMenuItem(CFxDBusServer* server, CFxAcadPopupMenu* parent, CFxUIMenuItem* entry);
  ~CFxAcadPopupMenuItem() override;

private:
  CFxAcadPopupMenu* m_parent;
  CFxUIMenuItem* m_entry;
  // Made by the first SubMenu that succeeds, kept while this object lives.
  std::unique_ptr<CFxAcadPopupMenu> m_subMenu;
};

class CFxAcadPopupMenu : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.PopupMenu";
  // parent: the collection that handed it out, or null (the menu bar's and SubMenu's menus).
  CFxAcadPopupMenu(CFxDBusServer* server, CFxAutomationObject* parent, CFxUIMenuItem* menu);
  ~CFxAcadPopupMenu() override;

  CFxUIMenuItem* Menu() const { return m_menu; }

private:
  CFxAutomationObject* m_parent;
  CFxUIMenuItem* m_menu;
  std::map<CFxUIMenuItem*, std::unique_ptr<CFxAcadPopupMenuItem>> m_wrappers;
  // The objects of the sub-menus AddSubMenu made, with this menu as their parent.
  std::map<CFxUIMenuItem*, std::unique_ptr<CFxAcadPopupMenu>> m_subMenus;
};

class CFxAcadPopupMenus : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.PopupMenus";
  CFxAcadPopupMenus(CFxDBusServer* server, CFxAcadMenuGroup* parent, CFxUIGroup* group);
  ~CFxAcadPopupMenus() override;

private:
  // The group's menus; Failed once the group has been unloaded.
  std::vector<CFxUIMenuItem*> Menus() const;

  CFxAcadMenuGroup* m_parent;
  CFxUIGroup* m_group;
  std::map<CFxUIMenuItem*, std::unique_ptr<CFxAcadPopupMenu>> m_wrappers;
};

class CFxAcadMenuBar : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.MenuBar";
  explicit CFxAcadMenuBar(CFxDBusServer* server);
  ~CFxAcadMenuBar() override;

private:
  std::map<CFxUIMenuItem*, std::unique_ptr<CFxAcadPopupMenu>> m_wrappers;
};
