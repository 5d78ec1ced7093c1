#pragma once
// CFxUIMenuItemImpl: one entry of a menu or context menu: an entry that runs a command
// definition of its own group, a popup whose sub-items form a further collection, or a
// separator (no definition and no name).
#include "CFxUIDefinitionRef.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIItems.h"
#include "CFxUIMenuItemCollectionImpl.h"

#include <QDomElement>
#include <QStringList>

#include <memory>

class QXmlStreamWriter;

class CFxUIGroupImpl;
class CFxUIImpl;
class CFxUIItemDefinitionImpl;
class CFxMenuImpl;

class CFxUIMenuItemImpl : public CFxUIMenuItem
{
public:
  enum Kind { Plain = 0, MainMenu = 1, DefaultContext = 2, EditContext = 3, CommandContext = 4,
              ObjectContext = 5, CommandSpecificContext = 6 };

  explicit CFxUIMenuItemImpl(int type = Plain, QString objectClass = QString(), QString commandName = QString(),
                             QString uid = QString());
  ~CFxUIMenuItemImpl() override = default;
  CFxUIMenuItemImpl(const CFxUIMenuItemImpl&) = delete;
  CFxUIMenuItemImpl& operator=(const CFxUIMenuItemImpl&) = delete;

  const QString& GetUID() const override { return m_uid; }
  void SetUID(const QString& uid) override { m_uid = uid; }
  const QString& GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  int GetType() const override { return m_type; }
  void SetType(int type) override { m_type = type; }
  const QString& GetObjectClass() const { return Rare().objectClass; }
  const QString& GetCommandName() const { return Rare().commandName; }
  const QStringList& GetAliases() const override { return Rare().aliases; }
  void AddAlias(const QString& alias) override;
  bool IsObsolete() const override { return m_obsolete; }
  void SetObsolete(bool on) override { m_obsolete = on; }
  bool IsTransient() const override { return m_transient; }
  void SetTransient(bool on) { m_transient = on; }

  // Stores the definition, moving the use counts; a definition of another group (or of none)
  // is replaced by the one of this item's group with its identifier, made when missing. One
  // of another making changes nothing.
  void SetDefinition(CFxUIItemDefinition* definition) override
  {
    if (CFxUIItemDefinitionImpl* own = DefinitionImplOf(definition); own || !definition)
      m_definition.Set(own, m_group);
  }
  CFxUIItemDefinitionImpl* GetDefinition() const override { return m_definition.Get(); }
  CFxUIGroupImpl* GetGroup() const { return m_group; }
  void SetGroup(CFxUIGroup* group) override;
  // Brings the definition into the item's group: a definition of another group (or of none)
  // is replaced by the group's own of that identifier, made when missing.
  void BindDefinitionToGroup();
  // The item keeps no enabled or checked state of its own (its label's prefixes say how it
  // shows): both are always false.
  // The key shown beside the entry: the first accelerator that runs its definition, in the
  // groups' order while a drawing is open, else in the start-up group; in native text.
  QString GetShortcutText(const CFxUIImpl& manager, bool drawingOpen) const;
  bool IsEnabled() const { return false; }
  bool IsChecked() const { return false; }
  CFxUIMenuItemImpl* GetParent() const override { return m_parent; }
  void SetParent(CFxUIMenuItemImpl* parent) { m_parent = parent; }
  // The sub-items; a leaf makes its (empty) collection at the first call of the changing form.
  CFxUIMenuItemCollectionImpl& GetItems() override;
  const CFxUIMenuItemCollectionImpl& GetItems() const;
  bool HasNoItems() const override { return !m_items || m_items->GetCount() == 0; }
  bool IsSeparator() const override { return !GetDefinition() && m_name.isEmpty(); }
  void MakeSeparator() override;
  // This item becomes a copy of source: copies of its sub-items at any depth (Assign), its
  // definition, name, type, object class, command name and obsolete flag. The UID, group,
  // aliases, parent, transient flag and popup reference stay. The copy is one more use of the
  // definition: it lowers that use again when it lets the definition go or is deleted, so a
  // definition stays in use as long as any copy runs it.
  void CopyFrom(const CFxUIMenuItemImpl& source);

  // Reads the item and its sub-items; what was skipped is described in skipped.
  void ReadXml(const QDomElement& element, CFxUIGroupImpl* group, QStringList& skipped);
  // Appends the "menu" element; a transient item writes nothing (false).
  bool WriteXml(QDomElement& parent) const;
  // The item and the entries below it written to a stream, each entry made as a small document
  // of its own: a menu of any size is never held whole as a document. Nothing for a transient
  // item.
  void StreamXml(QXmlStreamWriter& writer) const;

  // A change record against the base item: "name", "definition_ref", "type" where they
  // differ, the alias records in an "aliases" element and the records of the sub-items
  // (whenever either side has aliases or sub-items, so emptied lists are carried too); true
  // when it wrote anything. ApplyChanges applies such a record.
  bool WriteChanges(QDomElement& record, const CFxUIMenuItemImpl& base) const;
  void ApplyChanges(const QDomElement& record);

  // The foreign format's reference of a placeholder to the popup that fills it.
  const QString& GetPopupReference() const { return Rare().popupReference; }
  void SetPopupReference(const QString& uid) { RareToSet().popupReference = uid; }
  // A foreign "PopMenu": UID, name, aliases (entered in the group's alias lookup), entries
  // ("PopMenuItem") and placeholders ("PopMenuRef"). An entry whose macro names no definition
  // of the group is dropped and reported in skipped.
  void ReadForeign(const QDomElement& element, CFxUIGroupImpl* group, QStringList& skipped);
  // A foreign "PopMenuItem"; false when it names no definition of the group.
  bool ReadForeignItem(const QDomElement& element, CFxUIGroupImpl* group);
  // Fills the placeholders below this item, depth first, with copies of the popups of the
  // collection they name; a popup taken leaves the collection, so it fills one placeholder.
  // depth bounds the nesting: deeper placeholders stay empty and are reported in skipped.
  void ResolvePopupReferences(CFxUIMenuItemCollectionImpl& popups, int depth, QStringList& skipped);

  // Adds the entry or entries of this item to a showing menu (realisation/CFxMenuImpl.cpp): a
  // separator, a nested popup, an action that runs the definition or a dynamic list. False when
  // it added nothing: an obsolete item, a leaf without a definition, a popup with nothing to
  // offer, an entry whose command is not registered.
  bool AddToMenu(CFxMenuImpl& menu);

  // Splits a label into its text and one leading prefix: "~" disabled or "!." checked.
  static QString ParseMenuLabel(const QString& text, bool* disabled, bool* checked);

private:
  // The "menu" element with its attributes and aliases, appended to parent; not the entries.
  QDomElement WriteOwnXml(QDomElement& parent) const;
  QString m_uid;
  CFxUIGroupImpl* m_group = nullptr;
  bool m_obsolete = false;
  bool m_transient = false;
  int m_type = Plain;
  CFxUIDefinitionRef m_definition;
  CFxUIMenuItemImpl* m_parent = nullptr;
  // Made when first asked for: most entries of a large menu are leaves.
  std::unique_ptr<CFxUIMenuItemCollectionImpl> m_items;
  QString m_name;
  // What few entries have (context menus' object class and command, aliases, the foreign
  // format's popup reference) is held apart, made when first set: a large menu of plain entries
  // does not pay for it in every entry.
  struct RareParts
  {
    QString objectClass;
    QString commandName;
    QStringList aliases;
    QString popupReference;
  };
  const RareParts& Rare() const;
  RareParts& RareToSet();
  std::unique_ptr<RareParts> m_rare;
};
