// The change records of tool bars and their buttons in group override documents. The buttons'
// records stand inside their tool bar's "changed" record.
#include "CFxUIChangeRecords.h"

#include "../model/CFxUIGroupImpl.h"
#include "../model/CFxUIItemDefinitionImpl.h"
#include "../model/CFxUIToolbarItemImpl.h"

using namespace CFxUIChangeRecords;

namespace {
QString DefinitionId(const CFxUIToolbarItemImpl& item) { return item.GetDefinition() ? item.GetDefinition()->GetId() : QString(); }
// The text form of the flags in a record. ApplyChanges takes exactly "true" as on and any other
// text as off.
QString Bool(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// One set of operations serves both tool bars and their buttons. topLevel tells which of the two
// the collection holds and is handed on whenever an item is written, read or changed.
struct ToolbarOps {
  bool writeChanges(QDomElement& record, const CFxUIToolbarItemImpl& now, const CFxUIToolbarItemImpl& base)
  {
    return now.WriteChanges(record, base, topLevel);
  }
  // Override documents carry no tool-matrix state: that stays in the profile.
  void writeWhole(QDomElement& record, const CFxUIToolbarItemImpl& now) { now.WriteXml(record, topLevel, nullptr); }
  void applyChanges(CFxUIToolbarItemImpl& item, const QDomElement& record) { item.ApplyChanges(record, topLevel); }
  // The UID is tested before anything is read: a record without one stands for a separator, which
  // gets no group and needs no "toolbar" child. The returned pointer owns the item.
  CFxUIItemFactory::Ptr<CFxUIToolbarItemImpl> make(const QDomElement& record)
  {
    CFxUIItemFactory::Ptr<CFxUIToolbarItemImpl> item(CFxUIItemFactory::NewToolbarItem());
    if (record.attribute(QStringLiteral("UID")).isEmpty()) {
      item->MakeSeparator();
      return item;
    }
    item->SetGroup(group);
    item->ReadXml(record.firstChildElement(QStringLiteral("toolbar")), group, topLevel, nullptr);
    return item;
  }
  bool moveTo(CFxUIToolbarItemCollectionImpl& coll, CFxUIToolbarItemImpl* item, int index) { return coll.MoveTo(item, index); }
  bool insertAt(CFxUIToolbarItemCollectionImpl& coll, CFxUIToolbarItemImpl* item, int index)
  {
    return coll.InsertAt(item, index);
  }
  void destroy(CFxUIToolbarItemImpl* item) { CFxUIItemFactory::Delete(item); }
  CFxUIGroupImpl* group;
  bool topLevel;
};
} // namespace

// A group passes true for its tool bars; CFxUIToolbarItemImpl::WriteChanges passes false for the
// buttons inside one bar. ApplyOverrides has to be called with the same value for the same level,
// as it decides which attributes are looked at.
bool CFxUIToolbarItemCollectionImpl::WriteOverrides(QDomElement& element, const CFxUIToolbarItemCollectionImpl& base,
                                                    bool topLevel) const
{
  ToolbarOps ops{m_group, topLevel};
  return WritePositionalRecords(element, *this, base, ops);
}

void CFxUIToolbarItemCollectionImpl::ApplyOverrides(const QDomElement& element, bool topLevel)
{
  ToolbarOps ops{m_group, topLevel};
  ApplyPositionalRecords(element, *this, ops);
}

bool CFxUIToolbarItemImpl::WriteChanges(QDomElement& record, const CFxUIToolbarItemImpl& base, bool topLevel) const
{
  bool wrote = false;
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "definition_ref", DefinitionId(*this), DefinitionId(base), wrote);
  // For a button only the name and the definition are compared. Returning here also ends the
  // recursion, since m_items is visited for tool bars alone.
  if (!topLevel)
    return wrote;
  SetIfDiffers(record, "on_by_default", Bool(m_onByDefault), Bool(base.m_onByDefault), wrote);
  SetIfDiffers(record, "movable", Bool(m_movable), Bool(base.m_movable), wrote);
  // Numbers are compared as decimal text, the form the record stores: rows going from 1 to 2
  // writes "2".
  const auto number = [&](const char* name, int now, int was) {
    SetIfDiffers(record, name, QString::number(now), QString::number(was), wrote);
  };
  number("orientation", m_orientation, base.m_orientation);
  number("def_x_location", m_defaultX, base.m_defaultX);
  number("def_y_location", m_defaultY, base.m_defaultY);
  number("rows", m_rows, base.m_rows);
  number("dock_row", m_dockRow, base.m_dockRow);
  number("dock_column", m_dockColumn, base.m_dockColumn);
  // The nested call comes first so that it runs even when wrote is already true. A bar that was
  // renamed and also given a button needs both changes in its record.
  if (m_items.GetCount() || base.m_items.GetCount())
    wrote = m_items.WriteOverrides(record, base.m_items, false) || wrote;
  return wrote;
}

void CFxUIToolbarItemImpl::ApplyChanges(const QDomElement& record, bool topLevel)
{
  const auto has = [&](const char* name) { return record.hasAttribute(QString::fromLatin1(name)); };
  const auto value = [&](const char* name) { return record.attribute(QString::fromLatin1(name)); };
  if (has("name"))
    m_name = value("name");
  if (has("definition_ref"))
    SetDefinition(FindDefinition(m_group, value("definition_ref")));
  // The same cut as in WriteChanges: placement attributes on a button's record are ignored.
  if (!topLevel)
    return;
  if (has("on_by_default"))
    m_onByDefault = value("on_by_default") == QLatin1String("true");
  if (has("movable"))
    m_movable = value("movable") == QLatin1String("true");
  // The field changes only if the attribute is there and is a whole number. A rows value of "3"
  // sets 3, while a missing one or "x" keeps the new version's value instead of turning it into 0.
  const auto number = [&](const char* name, int& field) {
    bool ok = false;
    const int n = value(name).toInt(&ok);
    if (has(name) && ok)
      field = n;
  };
  number("orientation", m_orientation);
  number("def_x_location", m_defaultX);
  number("def_y_location", m_defaultY);
  number("rows", m_rows);
  number("dock_row", m_dockRow);
  number("dock_column", m_dockColumn);
  // The bar's own record serves as the section here, because the buttons' records are its direct
  // content.
  m_items.ApplyOverrides(record, false);
}
