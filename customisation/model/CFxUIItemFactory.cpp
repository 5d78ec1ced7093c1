/*
 * Creates and deletes customisation items through the running UI manager when there is one, and
 * directly with new and delete otherwise. Each New function passes Made a pair of calls, one to
 * create and one to give back, and constructs the item itself when Made returns null, so callers
 * get this model's own class either way. Deletion follows the same split, with definitions treated
 * separately because items may still refer to them.
 */
#include "CFxUIItemFactory.h"

#include "CFxUIAcceleratorImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIItemImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUITabletMenuImpl.h"
#include "CFxUITempOverrideKeyImpl.h"
#include "CFxUIToolbarItemImpl.h"

#include "CFxSystemServices.h"
#include "CFxUI.h"

namespace {

CFxUI* Manager()
{
  // Asked for at every operation and not cached, so items can also be made and deleted while the
  // services or the manager do not exist.
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetUI() : nullptr;
}

// The manager's item as this model's class; an answer of another kind is given back to it and
// the item made here instead.
template <class Impl, class Item, class Make, class Drop>
Impl* Made(CFxUI* ui, Make make, Drop drop)
{
  Item* made = ui ? make(ui) : nullptr;
  // The cast of a null pointer is null too, so no manager, a manager that made nothing and an
  // object of another class all end in the null result that sends the caller to its fallback.
  if (auto* impl = dynamic_cast<Impl*>(made))
    return impl;
  // The object goes back through the manager that made it; otherwise nobody would hold it once
  // this function returns.
  if (made)
    drop(ui, made);
  return nullptr;
}

} // namespace

namespace CFxUIItemFactory {

CFxUIItemDefinitionImpl* NewDefinition(const QString& id, CFxUIContext* context)
{
  // The two classes have to be named because neither appears in Made's parameters; the types of
  // the two lambdas are deduced.
  auto* made = Made<CFxUIItemDefinitionImpl, CFxUIItemDefinition>(
      Manager(), [&](CFxUI* ui) { return ui->CreateDefinition(CFxString(id), context); },
      [](CFxUI* ui, CFxUIItemDefinition* d) { ui->DeleteDefinition(d); });
  if (made)
    return made;
  auto* definition = new CFxUIItemDefinitionImpl(id);
  // Needed only on this path, since the manager received the context as an argument. With a null
  // context the field keeps its initial null.
  if (context)
    definition->SetContext(context);
  return definition;
}

CFxUIMenuItemImpl* NewMenuItem(int type, const QString& objectClass, const QString& commandName, const QString& uid)
{
  auto* made = Made<CFxUIMenuItemImpl, CFxUIMenuItem>(
      Manager(),
      [&](CFxUI* ui) { return ui->CreateMenuItem(type, CFxString(objectClass), CFxString(commandName), CFxString(uid)); },
      [](CFxUI* ui, CFxUIMenuItem* m) { ui->DeleteMenuItem(m); });
  // The fallback takes the same four values, so the caller need not know which path produced the
  // item.
  return made ? made : new CFxUIMenuItemImpl(type, objectClass, commandName, uid);
}

CFxUIToolbarItemImpl* NewToolbarItem(int type, const QString& uid)
{
  auto* made = Made<CFxUIToolbarItemImpl, CFxUIToolbarItem>(
      Manager(), [&](CFxUI* ui) { return ui->CreateToolbarItem(type, CFxString(uid)); },
      [](CFxUI* ui, CFxUIToolbarItem* t) { ui->DeleteToolbarItem(t); });
  return made ? made : new CFxUIToolbarItemImpl(type, uid);
}

CFxUIAcceleratorImpl* NewAccelerator()
{
  // Called with a null and an empty argument, since this function is given nothing to describe the
  // accelerator with.
  auto* made = Made<CFxUIAcceleratorImpl, CFxUIAccelerator>(
      Manager(), [](CFxUI* ui) { return ui->CreateAccelerator(nullptr, CFxString()); },
      [](CFxUI* ui, CFxUIAccelerator* a) { ui->DeleteAccelerator(a); });
  return made ? made : new CFxUIAcceleratorImpl();
}

CFxUIDoubleClickActionImpl* NewDoubleClickAction()
{
  auto* made = Made<CFxUIDoubleClickActionImpl, CFxUIDoubleClickAction>(
      Manager(), [](CFxUI* ui) { return ui->CreateDoubleClickAction(CFxString(), 0); },
      [](CFxUI* ui, CFxUIDoubleClickAction* a) { ui->DeleteDoubleClickAction(a); });
  return made ? made : new CFxUIDoubleClickActionImpl();
}

CFxUIButtonImpl* NewButton()
{
  auto* made = Made<CFxUIButtonImpl, CFxUIButton>(
      Manager(), [](CFxUI* ui) { return ui->CreateButton(nullptr, 0, CFxString()); },
      [](CFxUI* ui, CFxUIButton* b) { ui->DeleteButton(b); });
  return made ? made : new CFxUIButtonImpl();
}

CFxUITabletMenuImpl* NewTabletMenu()
{
  auto* made = Made<CFxUITabletMenuImpl, CFxUITabletMenu>(
      Manager(), [](CFxUI* ui) { return ui->CreateTabletMenu(); },
      [](CFxUI* ui, CFxUITabletMenu* m) { ui->DeleteTabletMenu(m); });
  return made ? made : new CFxUITabletMenuImpl();
}

CFxUITempOverrideKeyImpl* NewTempOverrideKey()
{
  auto* made = Made<CFxUITempOverrideKeyImpl, CFxUITempOverrideKey>(
      Manager(), [](CFxUI* ui) { return ui->CreateTempOverrideKey(CFxString()); },
      [](CFxUI* ui, CFxUITempOverrideKey* k) { ui->DeleteTempOverrideKey(k); });
  return made ? made : new CFxUITempOverrideKeyImpl();
}

bool Delete(CFxUIItemDefinitionImpl* definition)
{
  if (!definition)
    return true;
  // Items that still point at it keep it; it no longer belongs to a group that may go.
  if (definition->GetUseCount() != 0) {
    // SetUID and LoadIcon follow the group pointer, so it must not outlast the group while items
    // keep the definition alive.
    definition->SetGroup(nullptr);
    // False tells the caller that the definition still exists; null and a deleted one both answer
    // true.
    return false;
  }
  // True is taken to mean that the manager destroyed the definition. A manager that answers false
  // must have left it intact, because it is then deleted directly below, as it is when there is no
  // manager.
  if (CFxUI* ui = Manager(); ui && ui->DeleteDefinition(definition))
    return true;
  delete definition;
  return true;
}

// Each kind: through the manager when there is one, else directly.
#define VX_UI_DELETE_THROUGH(Impl, Operation)                                                      \
  void Delete(Impl* item)                                                                          \
  {                                                                                                \
    if (!item)                                                                                     \
      return;                                                                                      \
    if (CFxUI* ui = Manager())                                                                     \
      ui->Operation(item);                                                                         \
    else                                                                                           \
      delete item;                                                                                 \
  }

// Each line generates an overload of Delete, chosen by the pointer's type. Unlike the one for
// definitions, these look at no use count and return nothing: once a manager exists, the item is
// left to it and no direct delete follows. A new item class needs its own line here, with its
// header included above so that the type is complete for delete.
VX_UI_DELETE_THROUGH(CFxUIMenuItemImpl, DeleteMenuItem)
VX_UI_DELETE_THROUGH(CFxUIToolbarItemImpl, DeleteToolbarItem)
VX_UI_DELETE_THROUGH(CFxUIAcceleratorImpl, DeleteAccelerator)
VX_UI_DELETE_THROUGH(CFxUIDoubleClickActionImpl, DeleteDoubleClickAction)
VX_UI_DELETE_THROUGH(CFxUIButtonImpl, DeleteButton)
VX_UI_DELETE_THROUGH(CFxUITabletMenuImpl, DeleteTabletMenu)
VX_UI_DELETE_THROUGH(CFxUITempOverrideKeyImpl, DeleteTempOverrideKey)

#undef VX_UI_DELETE_THROUGH

} // namespace CFxUIItemFactory
