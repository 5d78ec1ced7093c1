/*
 * Reads, writes, compares and imports the bindings that run a command definition from a button or
 * a double click, and holds the owning list that tablet menus and temporary override keys use too.
 * An item's ReadXml resolves its "definition_ref" among the group's definitions at once, so those
 * have to be loaded before any binding is read. The collection then passes the item to Add, which
 * fills in a missing group and identifier and takes ownership only when it returns true.
 * Differences from a base collection travel as keyed records: WriteOverrides produces them,
 * ApplyOverrides replays them, and both must use the same key function and key attribute.
 */
#include "CFxUIItemImpl.h"
#include "CFxUIXmlFile.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUITabletMenuImpl.h"
#include "CFxUITempOverrideKeyImpl.h"
#include "../files/CFxUIChangeRecords.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <algorithm>

// Defined here so that the GetAt template in the header can throw with nothing but a declaration.
void ThrowInvalidIndex() { throw OdError_InvalidIndex(); }

// An item without a definition gives an empty string, so WriteXml writes an empty "definition_ref"
// for it and WriteChanges can compare it like any other id.
QString CFxUIItemImpl::GetDefinitionId() const
{
  return GetDefinition() ? GetDefinition()->GetId() : QString();
}

namespace {

// Case is ignored, so "TRUE" counts; "1" and a missing attribute, which reads as empty, do not.
bool IsTrue(const QString& text) { return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

}  // namespace

void CFxUIButtonImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group)
{
  m_uid = e.attribute(QStringLiteral("UID"));
  m_name = e.attribute(QStringLiteral("name"));
  // A missing or unreadable number becomes 0, because toInt returns 0 on failure.
  m_number = e.attribute(QStringLiteral("button_num")).toInt();
  m_obsolete = IsTrue(e.attribute(QStringLiteral("obsolete")));
  // Set before the definition: SetDefinition passes m_group on, and the reference judges by it
  // whether the definition belongs to this group.
  m_group = group;
  SetDefinition(group ? group->GetDefinitions().FindById(e.attribute(QStringLiteral("definition_ref"))) : nullptr);
}

void CFxUIButtonImpl::WriteXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("click"));
  // Left out when empty; on reading back the identifier is then empty and Add assigns a new one.
  if (!m_uid.isEmpty())
    e.setAttribute(QStringLiteral("UID"), m_uid);
  e.setAttribute(QStringLiteral("name"), m_name);
  e.setAttribute(QStringLiteral("definition_ref"), GetDefinitionId());
  e.setAttribute(QStringLiteral("button_num"), m_number);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  parent.appendChild(e);
}

void CFxUIDoubleClickActionImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group)
{
  // Lower case here, but "UID" on a button's element. XML attribute names are case-sensitive, so
  // the two spellings cannot be exchanged.
  m_uid = e.attribute(QStringLiteral("uid"));
  m_name = e.attribute(QStringLiteral("name"));
  m_class = e.attribute(QStringLiteral("class"));
  m_obsolete = IsTrue(e.attribute(QStringLiteral("obsolete")));
  m_group = group;
  SetDefinition(group ? group->GetDefinitions().FindById(e.attribute(QStringLiteral("definition_ref"))) : nullptr);
}

void CFxUIDoubleClickActionImpl::WriteXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("action"));
  e.setAttribute(QStringLiteral("uid"), m_uid);
  e.setAttribute(QStringLiteral("name"), m_name);
  e.setAttribute(QStringLiteral("class"), m_class);
  e.setAttribute(QStringLiteral("definition_ref"), GetDefinitionId());
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  parent.appendChild(e);
}

// The caller may let go of the item only after true; on false it still owns it. Duplicates are
// recognised by pointer alone: an item that arrives with an identifier already in the list is
// accepted, and FindByUID goes on returning the earlier one.
template <class T> bool CFxUICollectionImpl<T>::Add(T* item)
{
  if (!item || std::any_of(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; }))
    return false;
  // An item that already has a group keeps it, even if it is not the collection's.
  if (!item->GetGroup() && m_group)
    item->SetGroup(m_group);
  if (item->GetUID().isEmpty()) {
    const QString prefix = QString::fromLatin1(m_prefix);
    QString uid;
    // The counter may yield a number that an identifier read from a file already uses, so it is
    // asked again until the result is free in this list. With prefix "MB" and counter value 7 the
    // identifier is "MB_7"; if that is held, the next value is tried.
    do
      uid = m_group ? prefix + QLatin1Char('_') + QString::number(m_group->NextCounter(prefix)) : CFxUIGroupImpl::NewGlobalUID();
    while (FindByUID(uid));
    item->SetUID(uid);
  }
  m_items.emplace_back(item);
  return true;
}

template <class T> bool CFxUICollectionImpl<T>::Remove(T* item)
{
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end())
    return false;
  // Released before the erase, since erasing a filled pointer would delete the item that the
  // caller is about to receive.
  it->release();
  m_items.erase(it);
  item->SetDefinition(nullptr);
  return true;
}

template <class T> T* CFxUICollectionImpl<T>::FindByUID(const QString& uid) const
{
  for (const auto& p : m_items)
    if (p->GetUID() == uid)
      return p.get();
  return nullptr;
}

template <class T>
void CFxUICollectionImpl<T>::ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped)
{
  const QString element = QString::fromLatin1(m_element);
  for (QDomElement e = section.firstChildElement(element); !e.isNull(); e = e.nextSiblingElement(element)) {
    // The pointer owns the item until Add accepts it, so an obsolete or refused one is deleted at
    // the end of its turn.
    auto item = CFxUIItemFactory::Make<T>();
    item->ReadXml(e, group);
    if (item->IsObsolete())
      continue;
    const QString ref = e.attribute(QStringLiteral("definition_ref"));
    // Only a reference that is present but unresolved is reported, and the entry is still added,
    // without a definition. Name and reference go into one arg call, so a name that contains "%3"
    // is not itself filled in.
    if (!ref.isEmpty() && !item->GetDefinition())
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the entry \"%2\" names the missing definition \"%3\"")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(item->GetName(), ref);
    if (Add(item.get()))
      item.release();
  }
}

template <class T> void CFxUICollectionImpl<T>::WriteXml(QDomElement& section) const
{
  for (const auto& p : m_items)
    p->WriteXml(section);
}

// The member templates are defined in this file, so other files can link them only for the kinds
// instantiated here. A new kind of item needs its own line.
template class CFxUICollectionImpl<CFxUIButtonImpl>;
template class CFxUICollectionImpl<CFxUIDoubleClickActionImpl>;
template class CFxUICollectionImpl<CFxUITabletMenuImpl>;
template class CFxUICollectionImpl<CFxUITempOverrideKeyImpl>;

// Add does not check numbers, so two buttons may share one; the later is then out of reach of this
// lookup.
CFxUIButtonImpl* CFxUIButtonsCollectionImpl::FindByNumber(int number) const
{
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetButtonNumber() == number)
      return GetAt(i);
  return nullptr;
}

CFxUIDoubleClickActionImpl* CFxUIDoubleClickActionsCollectionImpl::FindByClass(const QString& name) const
{
  // Actions read without a class hold an empty one, and an empty name would otherwise match the
  // first of them.
  if (name.isEmpty())
    return nullptr;
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetClass() == name)
      return GetAt(i);
  return nullptr;
}

namespace {

// The first descendant element of that name, at any depth; null when none.
QDomElement Descendant(const QDomElement& e, const QString& name)
{
  const QDomNodeList list = e.elementsByTagName(name);
  return list.isEmpty() ? QDomElement() : list.at(0).toElement();
}

// The definition id of a foreign item's "MenuItem"/"MacroRef" reference.
QString ForeignMacroId(const QDomElement& e, bool anyDepth)
{
  // A null element has no children and no attributes, so a missing "MenuItem" or "MacroRef" needs
  // no check and ends in an empty id.
  const QDomElement item = anyDepth ? Descendant(e, QStringLiteral("MenuItem")) : e.firstChildElement(QStringLiteral("MenuItem"));
  const QDomElement ref = anyDepth ? Descendant(item, QStringLiteral("MacroRef")) : item.firstChildElement(QStringLiteral("MacroRef"));
  return ref.attribute(QStringLiteral("MenuMacroID"));
}

}  // namespace

using CFxUIChangeRecords::SetIfDiffers;

// Identifier and obsolete flag are not compared, so a difference in these alone writes nothing and
// gives false. If only the name differs, "Pan" against "Zoom", the record gets "name" alone.
bool CFxUIButtonImpl::WriteChanges(QDomElement& record, const CFxUIButtonImpl& base) const
{
  bool wrote = false;
  if (m_number != base.m_number) {
    record.setAttribute(QStringLiteral("button_num"), m_number);
    wrote = true;
  }
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "definition_ref", GetDefinitionId(), base.GetDefinitionId(), wrote);
  return wrote;
}

// Presence decides, not content: an absent attribute leaves the field as it is, while an empty
// "name" empties the name.
void CFxUIButtonImpl::ApplyChanges(const QDomElement& record)
{
  if (record.hasAttribute(QStringLiteral("button_num")))
    m_number = record.attribute(QStringLiteral("button_num")).toInt();
  if (record.hasAttribute(QStringLiteral("name")))
    m_name = record.attribute(QStringLiteral("name"));
  if (record.hasAttribute(QStringLiteral("definition_ref")))
    SetDefinition(m_group ? m_group->GetDefinitions().FindById(record.attribute(QStringLiteral("definition_ref"))) : nullptr);
}

// On false the number has been set, but name and definition are untouched. The name comes from the
// definition, not from the foreign element.
bool CFxUIButtonImpl::ReadForeign(const QDomElement& element, CFxUIGroupImpl* group, int number)
{
  m_number = number;
  CFxUIItemDefinitionImpl* definition = group ? group->GetDefinitions().FindById(ForeignMacroId(element, true)) : nullptr;
  if (!definition)
    return false;
  m_name = definition->GetName();
  SetDefinition(definition);
  return true;
}

namespace {
// With the number as key, a base button 3 that now has number 5 appears as 3 removed and 5 added,
// not as a change.
QString ButtonKey(const CFxUIButtonImpl* button) { return QString::number(button->GetButtonNumber()); }
QString UidKey(const CFxUIItemImpl* item) { return item->GetUID(); }
} // namespace

bool CFxUIButtonsCollectionImpl::WriteOverrides(QDomElement& section, const CFxUIButtonsCollectionImpl& base) const
{
  CFxUIChangeRecords::WriteKeyedRecords(section, *this, base, "button_number", ButtonKey);
  return true;
}

void CFxUIButtonsCollectionImpl::ApplyOverrides(const QDomElement& section)
{
  CFxUIChangeRecords::ApplyKeyedRecords(section, *this, "button_number", ButtonKey, [this](const QDomElement& r) {
    auto button = CFxUIItemFactory::Make<CFxUIButtonImpl>();
    // Also binds the definition reference to the group, which the plain assignment of m_group in
    // ReadXml does not do.
    button->SetGroup(GetGroup());
    button->ReadXml(r.firstChildElement(QStringLiteral("click")), GetGroup());
    return button;
  });
}

bool CFxUIButtonsCollectionImpl::ImportForeign(const QDomElement& element, CFxUIGroupImpl* group)
{
  for (QDomElement a = element.firstChildElement(QStringLiteral("Alias")); !a.isNull(); a = a.nextSiblingElement(QStringLiteral("Alias")))
    m_aliases << a.text();
  bool result = true;
  int number = 2;
  for (QDomElement e = element.firstChildElement(QStringLiteral("ButtonItem")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("ButtonItem"))) {
    auto button = CFxUIItemFactory::Make<CFxUIButtonImpl>();
    result = button->ReadForeign(e, group, number);
    // The number advances only for a button that was taken: of three items whose second names an
    // unknown macro, the first gets 2 and the third 3. ReadForeign sets no group, so Add supplies
    // the collection's.
    if (result && Add(button.get())) {
      button.release();
      ++number;
    }
  }
  return result;
}

bool CFxUIDoubleClickActionImpl::WriteChanges(QDomElement& record, const CFxUIDoubleClickActionImpl& base) const
{
  bool wrote = false;
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "class", m_class, base.m_class, wrote);
  SetIfDiffers(record, "definition_ref", GetDefinitionId(), base.GetDefinitionId(), wrote);
  return wrote;
}

void CFxUIDoubleClickActionImpl::ApplyChanges(const QDomElement& record)
{
  if (record.hasAttribute(QStringLiteral("name")))
    m_name = record.attribute(QStringLiteral("name"));
  if (record.hasAttribute(QStringLiteral("class")))
    m_class = record.attribute(QStringLiteral("class"));
  if (record.hasAttribute(QStringLiteral("definition_ref")))
    SetDefinition(m_group ? m_group->GetDefinitions().FindById(record.attribute(QStringLiteral("definition_ref"))) : nullptr);
}

bool CFxUIDoubleClickActionImpl::ReadForeign(const QDomElement& element, CFxUIGroupImpl* group)
{
  m_name = element.firstChildElement(QStringLiteral("Name")).text();
  // The class the action is for, as DXF names are written: without it the action would never
  // run.
  m_class = element.firstChildElement(QStringLiteral("DxfName")).text().trimmed().toUpper();
  // Unlike a button, an action whose macro is not found is kept, without a definition. Only direct
  // children are searched here.
  SetDefinition(group ? group->GetDefinitions().FindById(ForeignMacroId(element, false)) : nullptr);
  return true;
}

bool CFxUIDoubleClickActionsCollectionImpl::WriteOverrides(QDomElement& section,
                                                           const CFxUIDoubleClickActionsCollectionImpl& base) const
{
  CFxUIChangeRecords::WriteKeyedRecords(section, *this, base, "id", UidKey);
  return true;
}

void CFxUIDoubleClickActionsCollectionImpl::ApplyOverrides(const QDomElement& section)
{
  CFxUIChangeRecords::ApplyKeyedRecords(section, *this, "id", UidKey, [this](const QDomElement& r) {
    auto action = CFxUIItemFactory::Make<CFxUIDoubleClickActionImpl>();
    action->SetGroup(GetGroup());
    // The identifier comes from the "uid" of the "action" element, not from the "id" of the record
    // around it.
    action->ReadXml(r.firstChildElement(QStringLiteral("action")), GetGroup());
    return action;
  });
}

bool CFxUIDoubleClickActionsCollectionImpl::ImportForeign(const QDomElement& element, CFxUIGroupImpl* group)
{
  for (QDomElement e = element.firstChildElement(QStringLiteral("DoubleClickAction")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("DoubleClickAction"))) {
    auto action = CFxUIItemFactory::Make<CFxUIDoubleClickActionImpl>();
    action->ReadForeign(e, group);
    // Foreign actions arrive without an identifier, so Add gives each a new one, such as "DCA_4"
    // when the group's counter returns 4.
    if (Add(action.get()))
      action.release();
  }
  return true;
}
