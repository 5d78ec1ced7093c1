#pragma once
// The customisation's bindings of command definitions outside menus: mouse and tablet buttons
// (a button number pressed under one modifier set) and double-click actions (an object class).
// Each runs a definition of its own group; each collection owns its items in file order.
#include "CFxUIDefinitionRef.h"
#include "CFxUIGroupCast.h"
#include "CFxUIItems.h"
#include "CFxUIItemFactory.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CFxUIGroupImpl;
class CFxUIItemDefinitionImpl;

// What a button and a double-click action share: identifier, name, obsolete flag, group and
// the definition (counted as one use of it while held).
class CFxUIItemImpl
{
public:
  virtual ~CFxUIItemImpl() = default;
  const QString& GetUID() const { return m_uid; }
  void SetUID(const QString& uid) { m_uid = uid; }
  const QString& GetName() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  bool IsObsolete() const { return m_obsolete; }
  void SetObsolete(bool on) { m_obsolete = on; }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  void SetGroup(CFxUIGroupImpl* group)
  {
    m_group = group;
    m_definition.Bind(group);
  }
  // Stores the definition, moving the use counts; one of another group (or of none) is
  // replaced by this group's definition of that identifier (made when missing).
  void SetDefinition(CFxUIItemDefinitionImpl* definition) { m_definition.Set(definition, m_group); }
  CFxUIItemDefinitionImpl* GetDefinition() const { return m_definition.Get(); }
  QString GetDefinitionId() const;

protected:
  QString m_uid;
  QString m_name;
  bool m_obsolete = false;
  CFxUIGroupImpl* m_group = nullptr;
  CFxUIDefinitionRef m_definition;
};


// The kernel's item operations of a kind built on CFxUIItemImpl, answered by it. These kinds
// are never made for one run only.
#define VX_UI_ITEM_OPERATIONS                                                                      \
  const QString& GetUID() const override { return CFxUIItemImpl::GetUID(); }                      \
  void SetUID(const QString& uid) override { CFxUIItemImpl::SetUID(uid); }                        \
  bool IsObsolete() const override { return CFxUIItemImpl::IsObsolete(); }                        \
  void SetObsolete(bool on) override { CFxUIItemImpl::SetObsolete(on); }                          \
  bool IsTransient() const override { return false; }                                             \
  void SetGroup(CFxUIGroup* group) override { CFxUIItemImpl::SetGroup(GroupImplOf(group)); }

// The name of a kind that has one.
#define VX_UI_NAME_OPERATIONS                                                                      \
  const QString& GetName() const override { return CFxUIItemImpl::GetName(); }                    \
  void SetName(const QString& name) override { CFxUIItemImpl::SetName(name); }

// The definition of a kind that runs one; a definition of another making changes nothing.
#define VX_UI_DEFINITION_OPERATIONS                                                                \
  void SetDefinition(CFxUIItemDefinition* definition) override                                    \
  {                                                                                                \
    if (CFxUIItemDefinitionImpl* own = DefinitionImplOf(definition); own || !definition)          \
      CFxUIItemImpl::SetDefinition(own);                                                           \
  }                                                                                                \
  CFxUIItemDefinitionImpl* GetDefinition() const override { return CFxUIItemImpl::GetDefinition(); }

class CFxUIButtonImpl : public CFxUIItemImpl, public CFxUIButton
{
public:
  VX_UI_ITEM_OPERATIONS
  VX_UI_NAME_OPERATIONS
  VX_UI_DEFINITION_OPERATIONS
  explicit CFxUIButtonImpl(int number = 0) : m_number(number) {}
  int GetButtonNumber() const override { return m_number; }
  void SetButtonNumber(int number) { m_number = number; }
  // The "click" element: "UID" (when set), "name", "definition_ref", "button_num", "obsolete".
  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group);
  void WriteXml(QDomElement& parent) const;
  // A change record against the base button: "button_num", "name" and "definition_ref" where
  // they differ; true when it wrote any. ApplyChanges takes what a record carries.
  bool WriteChanges(QDomElement& record, const CFxUIButtonImpl& base) const;
  void ApplyChanges(const QDomElement& record);
  // A foreign "ButtonItem": the number given, the definition its macro reference names in the
  // group (false, no definition, when none has that id).
  bool ReadForeign(const QDomElement& element, CFxUIGroupImpl* group, int number);

private:
  int m_number;
};

class CFxUIDoubleClickActionImpl : public CFxUIItemImpl, public CFxUIDoubleClickAction
{
public:
  VX_UI_ITEM_OPERATIONS
  VX_UI_NAME_OPERATIONS
  VX_UI_DEFINITION_OPERATIONS
  explicit CFxUIDoubleClickActionImpl(QString objectClass = QString()) : m_class(std::move(objectClass)) {}
  // The DXF name of an object class, or "VNOTE", "ATTBLOCKREF", "XREF" or "CLOUD".
  const QString& GetClass() const override { return m_class; }
  void SetClass(const QString& objectClass) { m_class = objectClass; }
  // The "action" element: "uid", "name", "class", "definition_ref", "obsolete".
  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group);
  void WriteXml(QDomElement& parent) const;
  // Change records: "name", "class" and "definition_ref" where they differ from the base.
  bool WriteChanges(QDomElement& record, const CFxUIDoubleClickActionImpl& base) const;
  void ApplyChanges(const QDomElement& record);
  // A foreign "DoubleClickAction": its name, its class ("DxfName", upper-cased) and the
  // definition its macro reference names.
  bool ReadForeign(const QDomElement& element, CFxUIGroupImpl* group);

private:
  QString m_class;
};

[[noreturn]] void ThrowInvalidIndex();

// The kernel's collection operations of a kind built on CFxUICollectionImpl, answered by it;
// an item this customisation did not make is refused.
#define VX_UI_LIST_OPERATIONS(Item, Impl)                                                             \
  bool Add(Item* item) override { return CFxUICollectionImpl::Add(dynamic_cast<Impl*>(item)); }     \
  int GetCount() const override { return CFxUICollectionImpl::GetCount(); }                         \
  Impl* GetAt(int index) const override { return CFxUICollectionImpl::GetAt(index); }               \
  void SetGroup(CFxUIGroup* group) override { CFxUICollectionImpl::SetGroup(GroupImplOf(group)); }   \
  CFxString GetPrefix() const override { return CFxString(CFxUICollectionImpl::GetPrefix()); }
#define VX_UI_LIST_REMOVE(Item, Impl)                                                                 \
  bool Remove(Item* item) override { return CFxUICollectionImpl::Remove(dynamic_cast<Impl*>(item)); }

// An owned list of bindings in file order; new identifiers are the prefix, "_" and the next
// value of the group's counter for the prefix.
template <class T> class CFxUICollectionImpl
{
public:
  CFxUICollectionImpl(const char* prefix, const char* element) : m_prefix(prefix), m_element(element) {}
  ~CFxUICollectionImpl() { Clear(); }
  CFxUICollectionImpl(const CFxUICollectionImpl&) = delete;
  CFxUICollectionImpl& operator=(const CFxUICollectionImpl&) = delete;
  void SetGroup(CFxUIGroupImpl* group) { m_group = group; }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  // Sets the group of the collection and of every item in it.
  void SetGroupWithItems(CFxUIGroupImpl* group)
  {
    m_group = group;
    for (const auto& item : m_items)
      item->SetGroup(group);
  }
  // The prefix of new identifiers ("MB", "DCA").
  QString GetPrefix() const { return QString::fromLatin1(m_prefix); }
  // Takes the item (false for null); one without a group gets the collection's, one without
  // an identifier a new one.
  bool Add(T* item);
  // Hands the item back to the caller without its definition (its use is given back); false
  // when it is not held.
  bool Remove(T* item);
  // Deletes every item through the manager and empties the collection. The items are taken
  // out first: the manager's delete looks for each in this collection.
  void Clear()
  {
    std::vector<CFxUIItemFactory::Ptr<T>> items = std::move(m_items);
    m_items.clear();
  }
  int GetCount() const { return int(m_items.size()); }
  // Throws OdError_InvalidIndex for an index outside 0 to count-1.
  T* GetAt(int index) const
  {
    if (index < 0 || index >= GetCount())
      ThrowInvalidIndex();
    return m_items[size_t(index)].get();
  }
  T* FindByUID(const QString& uid) const;
  // Reads the section's elements; obsolete ones are dropped, references to missing
  // definitions are reported in skipped.
  void ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped);
  void WriteXml(QDomElement& section) const;

private:
  const char* m_prefix;
  const char* m_element;
  CFxUIGroupImpl* m_group = nullptr;
  std::vector<CFxUIItemFactory::Ptr<T>> m_items;
};

class CFxUIButtonsCollectionImpl : public CFxUICollectionImpl<CFxUIButtonImpl>, public CFxUIButtonsCollection
{
public:
  CFxUIButtonsCollectionImpl() : CFxUICollectionImpl("MB", "click") {}
  VX_UI_LIST_OPERATIONS(CFxUIButton, CFxUIButtonImpl)
  VX_UI_LIST_REMOVE(CFxUIButton, CFxUIButtonImpl)
  // The first button with the number, in collection order.
  CFxUIButtonImpl* FindByNumber(int number) const;
  // The differences from the base collection, buttons matched by number: "changed", "added"
  // (holding the "click") and "removed" records keyed by "button_number".
  bool WriteOverrides(QDomElement& section, const CFxUIButtonsCollectionImpl& base) const;
  // Applies the records: removals, then changes, then additions.
  void ApplyOverrides(const QDomElement& section);
  // A foreign "ButtonGroup": its aliases, then its items as buttons numbered from 2 (an item
  // whose macro names no definition is skipped and its number taken by the next).
  bool ImportForeign(const QDomElement& element, CFxUIGroupImpl* group);
  const QStringList& GetAliases() const { return m_aliases; }

private:
  QStringList m_aliases;
};

class CFxUIDoubleClickActionsCollectionImpl : public CFxUICollectionImpl<CFxUIDoubleClickActionImpl>,
                                              public CFxUIDoubleClickActionsCollection
{
public:
  CFxUIDoubleClickActionsCollectionImpl() : CFxUICollectionImpl("DCA", "action") {}
  VX_UI_LIST_OPERATIONS(CFxUIDoubleClickAction, CFxUIDoubleClickActionImpl)
  VX_UI_LIST_REMOVE(CFxUIDoubleClickAction, CFxUIDoubleClickActionImpl)
  // The first action whose class equals the name exactly; null for an empty name.
  CFxUIDoubleClickActionImpl* FindByClass(const QString& name) const override;
  // Change records keyed by "id" (the action's identifier).
  bool WriteOverrides(QDomElement& section, const CFxUIDoubleClickActionsCollectionImpl& base) const;
  void ApplyOverrides(const QDomElement& section);
  // A foreign "DoubleClickRoot": one action per "DoubleClickAction" child.
  bool ImportForeign(const QDomElement& element, CFxUIGroupImpl* group);
};
