// The change records of menus and context menus in group override documents.
#include "CFxUIChangeRecords.h"

#include "../model/CFxUIGroupImpl.h"
#include "../model/CFxUIItemDefinitionImpl.h"
#include "../model/CFxUIMenuItemImpl.h"

using namespace CFxUIChangeRecords;

namespace {
// An item without a definition gives an empty string, so gaining or losing a definition is
// compared like any other change.
QString DefinitionId(const CFxUIMenuItemImpl& item) { return item.GetDefinition() ? item.GetDefinition()->GetId() : QString(); }

// The operations that WritePositionalRecords and ApplyPositionalRecords need for menu items. Tool
// bars go through the same two functions with ToolbarOps.
struct MenuOps {
  bool writeChanges(QDomElement& record, const CFxUIMenuItemImpl& now, const CFxUIMenuItemImpl& base)
  {
    return now.WriteChanges(record, base);
  }
  void writeWhole(QDomElement& record, const CFxUIMenuItemImpl& now) { now.WriteXml(record); }
  void applyChanges(CFxUIMenuItemImpl& item, const QDomElement& record) { item.ApplyChanges(record); }
  // An empty or absent UID means a separator, which is returned before any "menu" child is looked
  // for. Any other item gets its UID from the record and its content from that child. The returned
  // pointer owns the item.
  CFxUIItemFactory::Ptr<CFxUIMenuItemImpl> make(const QDomElement& record)
  {
    CFxUIItemFactory::Ptr<CFxUIMenuItemImpl> item(CFxUIItemFactory::NewMenuItem(
        CFxUIMenuItemImpl::Plain, QString(), QString(), record.attribute(QStringLiteral("UID"))));
    if (item->GetUID().isEmpty()) {
      item->MakeSeparator();
      return item;
    }
    QStringList skipped;
    item->SetGroup(group);
    item->ReadXml(record.firstChildElement(QStringLiteral("menu")), group, skipped);
    return item;
  }
  bool moveTo(CFxUIMenuItemCollectionImpl& coll, CFxUIMenuItemImpl* item, int index) { return coll.MoveTo(item, index); }
  bool insertAt(CFxUIMenuItemCollectionImpl& coll, CFxUIMenuItemImpl* item, int index) { return coll.InsertAt(item, index); }
  void destroy(CFxUIMenuItemImpl* item) { CFxUIItemFactory::Delete(item); }
  CFxUIGroupImpl* group;
};
} // namespace

bool CFxUIMenuItemCollectionImpl::WriteChanges(QDomElement& section, const CFxUIMenuItemCollectionImpl& base) const
{
  MenuOps ops{m_group};
  return WritePositionalRecords(section, *this, base, ops);
}

void CFxUIMenuItemCollectionImpl::ApplyChanges(const QDomElement& section)
{
  MenuOps ops{m_group};
  ApplyPositionalRecords(section, *this, ops);
}

// Writes only what differs from the base and returns whether that was anything. Sub-items go
// through the collection's WriteChanges, so records nest as deep as the menus do.
bool CFxUIMenuItemImpl::WriteChanges(QDomElement& record, const CFxUIMenuItemImpl& base) const
{
  bool wrote = false;
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "definition_ref", DefinitionId(*this), DefinitionId(base), wrote);
  SetIfDiffers(record, "type", QString::number(m_type), QString::number(base.m_type), wrote);
  if (!GetAliases().isEmpty() || !base.GetAliases().isEmpty()) {
    // Filled while detached and appended only if it holds a change, so unchanged aliases leave no
    // empty element behind.
    QDomElement aliases = record.ownerDocument().createElement(QStringLiteral("aliases"));
    if (WriteStringListChanges(aliases, GetAliases(), base.GetAliases())) {
      record.appendChild(aliases);
      wrote = true;
    }
  }
  // The nested call stands before "|| wrote" on purpose: the other way round, a renamed menu would
  // skip the changes of its sub-items.
  if (GetItems().GetCount() || base.GetItems().GetCount())
    wrote = GetItems().WriteChanges(record, base.GetItems()) || wrote;
  return wrote;
}

void CFxUIMenuItemImpl::ApplyChanges(const QDomElement& record)
{
  // An attribute that is present but empty still counts, so a name the user cleared is cleared
  // here too. An absent one keeps the new version's value.
  if (record.hasAttribute(QStringLiteral("name")))
    m_name = record.attribute(QStringLiteral("name"));
  if (record.hasAttribute(QStringLiteral("definition_ref")))
    SetDefinition(FindDefinition(m_group, record.attribute(QStringLiteral("definition_ref"))));
  if (record.hasAttribute(QStringLiteral("type")))
    m_type = record.attribute(QStringLiteral("type")).toInt();
  // The item's own alias records: a sub-item's stand inside its own "changed" record.
  ApplyStringListChanges(record.firstChildElement(QStringLiteral("aliases")), RareToSet().aliases);
  GetItems().ApplyChanges(record);
}
