#pragma once
// Items of every kind that the model makes or drops on its own (readers of group files, change
// records, imported files, the collections that own their items) are made and deleted through
// the process's customisation manager (GetFxSystemServices()->GetUI()), so that the manager's
// listeners hear of each of them. Where there is no manager (a model on its own, profile
// migration before the manager exists) the items are constructed and deleted directly.
#include <QString>
#include <memory>

class CFxUIContext;
class CFxUIItemDefinitionImpl;
class CFxUIMenuItemImpl;
class CFxUIToolbarItemImpl;
class CFxUIAcceleratorImpl;
class CFxUIDoubleClickActionImpl;
class CFxUIButtonImpl;
class CFxUITabletMenuImpl;
class CFxUITempOverrideKeyImpl;

namespace CFxUIItemFactory {

// New items, with empty arguments unless given (a menu item of a type other than 0 without
// identifier gets a new one; a definition without context runs in the manager's).
CFxUIItemDefinitionImpl* NewDefinition(const QString& id = QString(), CFxUIContext* context = nullptr);
CFxUIMenuItemImpl* NewMenuItem(int type = 0, const QString& objectClass = QString(),
                               const QString& commandName = QString(), const QString& uid = QString());
CFxUIToolbarItemImpl* NewToolbarItem(int type = 0, const QString& uid = QString());
CFxUIAcceleratorImpl* NewAccelerator();
CFxUIDoubleClickActionImpl* NewDoubleClickAction();
CFxUIButtonImpl* NewButton();
CFxUITabletMenuImpl* NewTabletMenu();
CFxUITempOverrideKeyImpl* NewTempOverrideKey();

// Deletes the item (nothing for null). The manager also takes it out of the collection of its
// group that still holds it. A definition that items still use is not deleted: it is taken
// off its group and left to them (false).
bool Delete(CFxUIItemDefinitionImpl* definition);
void Delete(CFxUIMenuItemImpl* item);
void Delete(CFxUIToolbarItemImpl* item);
void Delete(CFxUIAcceleratorImpl* accelerator);
void Delete(CFxUIDoubleClickActionImpl* action);
void Delete(CFxUIButtonImpl* button);
void Delete(CFxUITabletMenuImpl* menu);
void Delete(CFxUITempOverrideKeyImpl* key);

template <class T> T* New();
template <> inline CFxUIItemDefinitionImpl* New() { return NewDefinition(); }
template <> inline CFxUIMenuItemImpl* New() { return NewMenuItem(); }
template <> inline CFxUIToolbarItemImpl* New() { return NewToolbarItem(); }
template <> inline CFxUIAcceleratorImpl* New() { return NewAccelerator(); }
template <> inline CFxUIDoubleClickActionImpl* New() { return NewDoubleClickAction(); }
template <> inline CFxUIButtonImpl* New() { return NewButton(); }
template <> inline CFxUITabletMenuImpl* New() { return NewTabletMenu(); }
template <> inline CFxUITempOverrideKeyImpl* New() { return NewTempOverrideKey(); }

struct Deleter
{
  template <class T> void operator()(T* item) const { Delete(item); }
};
// An item the caller holds until a collection takes it (release), deleted through the manager.
template <class T> using Ptr = std::unique_ptr<T, Deleter>;
template <class T> Ptr<T> Make() { return Ptr<T>(New<T>()); }

} // namespace CFxUIItemFactory
