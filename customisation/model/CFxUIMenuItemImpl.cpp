/*
 * Keeps the state of one menu entry and carries it between memory and XML. The definition is held
 * through a reference bound to the entry's group, so a change of group rebinds it and is passed on
 * to the sub-items. Sub-items and the rarely used parts are allocated on first write, while const
 * readers get shared empty objects. Reading and writing recurse through the sub-item collection,
 * and a transient entry is left out together with everything below it.
 */
#include "CFxUIMenuItemImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIXmlFile.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QKeySequence>
#include <QXmlStreamWriter>

CFxUIMenuItemImpl::CFxUIMenuItemImpl(int type, QString objectClass, QString commandName, QString uid)
    : m_uid(std::move(uid)), m_type(type)
{
  if (!objectClass.isEmpty() || !commandName.isEmpty()) {
    RareToSet().objectClass = std::move(objectClass);
    RareToSet().commandName = std::move(commandName);
  }
}

// The shared empty parts stand in until RareToSet makes real ones, so a reference taken from a
// getter before that does not see values set later.
const CFxUIMenuItemImpl::RareParts& CFxUIMenuItemImpl::Rare() const
{
  static const RareParts none;
  return m_rare ? *m_rare : none;
}

CFxUIMenuItemImpl::RareParts& CFxUIMenuItemImpl::RareToSet()
{
  if (!m_rare)
    m_rare = std::make_unique<RareParts>();
  return *m_rare;
}

void CFxUIMenuItemImpl::AddAlias(const QString& alias)
{
  if (!alias.isEmpty())
    RareToSet().aliases << alias;
}

// The new collection is given the current group at once, because an earlier SetGroup had no
// collection to pass it to.
CFxUIMenuItemCollectionImpl& CFxUIMenuItemImpl::GetItems()
{
  if (!m_items) {
    m_items = std::make_unique<CFxUIMenuItemCollectionImpl>(this);
    m_items->SetGroup(m_group);
  }
  return *m_items;
}

const CFxUIMenuItemCollectionImpl& CFxUIMenuItemImpl::GetItems() const
{
  static const CFxUIMenuItemCollectionImpl none;
  return m_items ? *m_items : none;
}

// m_group must be stored before the definition is bound, since BindDefinitionToGroup reads it.
void CFxUIMenuItemImpl::SetGroup(CFxUIGroup* handle)
{
  CFxUIGroupImpl* group = GroupImplOf(handle);
  m_group = group;
  if (m_items)
    m_items->SetGroup(group);
  BindDefinitionToGroup();
}

// Empty without a definition, without a matching accelerator, or when no drawing is open and there
// is no start-up group.
QString CFxUIMenuItemImpl::GetShortcutText(const CFxUIImpl& manager, bool drawingOpen) const
{
  if (!GetDefinition())
    return QString();
  QKeySequence key;
  if (drawingOpen) {
    for (CFxUIGroupImpl* group : manager.GetGroupsByName())
      if (group->GetAccelerators().FindKeySequence(GetDefinition(), key))
        return key.toString(QKeySequence::NativeText);
  } else if (CFxUIGroupImpl* startup = manager.GetStartupGroup()) {
    if (startup->GetAccelerators().FindKeySequence(GetDefinition(), key))
      return key.toString(QKeySequence::NativeText);
  }
  return QString();
}

void CFxUIMenuItemImpl::BindDefinitionToGroup()
{
  m_definition.Bind(m_group);
}

void CFxUIMenuItemImpl::MakeSeparator()
{
  // Both must go, as IsSeparator tests for a missing definition and an empty name.
  SetDefinition(nullptr);
  m_name.clear();
}

void CFxUIMenuItemImpl::CopyFrom(const CFxUIMenuItemImpl& source)
{
  if (&source == this)
    return;
  // The sub-items first: source may lie inside this item's tree, which Assign replaces only
  // once it has copied what it needs.
  const QString name = source.m_name;
  const int type = source.m_type;
  const QString objectClass = source.GetObjectClass(), commandName = source.GetCommandName();
  const bool obsolete = source.m_obsolete;
  CFxUIItemDefinitionImpl* definition = source.GetDefinition();
  // Counted before the sub-items are replaced, so the definition stays in use meanwhile.
  SetDefinition(definition);
  // Two leaves need no collection, but an existing one is assigned even from an empty source, so
  // that old sub-items do not survive the copy.
  if (m_items || !source.HasNoItems())
    GetItems().Assign(source.GetItems());
  m_name = name;
  m_type = type;
  // Existing rare parts are overwritten even with empty strings, otherwise the former object class
  // and command would remain.
  if (m_rare || !objectClass.isEmpty() || !commandName.isEmpty()) {
    RareToSet().objectClass = objectClass;
    RareToSet().commandName = commandName;
  }
  m_obsolete = obsolete;
}

// Only one prefix is taken off: "~!.Open" gives "!.Open" with disabled true and checked false.
// Either output pointer may be null.
QString CFxUIMenuItemImpl::ParseMenuLabel(const QString& text, bool* disabled, bool* checked)
{
  bool dis = false, chk = false;
  QString label = text;
  if (text.startsWith(QLatin1Char('~'))) {
    label = text.mid(1);
    dis = true;
  } else if (text.size() > 1 && text.startsWith(QLatin1String("!."))) {
    label = text.mid(2);
    chk = true;
  }
  if (disabled)
    *disabled = dis;
  if (checked)
    *checked = chk;
  return label;
}

void CFxUIMenuItemImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group, QStringList& skipped)
{
  m_uid = e.attribute(QStringLiteral("UID"));
  const QString ref = e.attribute(QStringLiteral("definition_ref"));
  // Without a group the reference is passed over with no report, and the definition already set
  // stays.
  if (!ref.isEmpty() && group) {
    if (CFxUIItemDefinitionImpl* d = group->GetDefinitions().FindById(ref))
      SetDefinition(d);
    else
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the menu entry \"%2\" names the missing definition \"%3\"")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(e.attribute(QStringLiteral("name")), ref);
  }
  // A missing attribute yields 0, which is Plain; WriteOwnXml relies on this when it omits the
  // type.
  m_type = e.attribute(QStringLiteral("type")).toInt();
  m_name = e.attribute(QStringLiteral("name"));
  const QDomElement aliases = e.firstChildElement(QStringLiteral("aliases"));
  for (QDomElement a = aliases.firstChildElement(QStringLiteral("alias")); !a.isNull();
       a = a.nextSiblingElement(QStringLiteral("alias"))) {
    const QString alias = a.attribute(QStringLiteral("Alias"));
    // Aliases are appended to those already held, so reading twice into one item doubles them.
    RareToSet().aliases << alias;
    const qsizetype us = alias.indexOf(QLatin1Char('_'));
    // The class is all that follows the first underscore: in "OBJECT_LINE" it is at 6, giving
    // "LINE". With several such aliases the last one wins.
    if (us > 0 && alias.left(us) == QLatin1String("OBJECT"))
      RareToSet().objectClass = alias.mid(us + 1);
  }
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  if (m_items || !e.firstChildElement(QStringLiteral("menu")).isNull())
    GetItems().ReadXml(e, group, skipped);
}

QDomElement CFxUIMenuItemImpl::WriteOwnXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("menu"));
  parent.appendChild(e);
  if (!m_uid.isEmpty())
    e.setAttribute(QStringLiteral("UID"), m_uid);
  e.setAttribute(QStringLiteral("name"), m_name);
  // Written even when empty, which ReadXml takes as no reference.
  e.setAttribute(QStringLiteral("definition_ref"), GetDefinition() ? GetDefinition()->GetId() : QString());
  if (m_type != Plain)
    e.setAttribute(QStringLiteral("type"), m_type);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  if (!GetAliases().isEmpty()) {
    QDomElement aliases = parent.ownerDocument().createElement(QStringLiteral("aliases"));
    e.appendChild(aliases);
    for (const QString& alias : GetAliases()) {
      QDomElement a = parent.ownerDocument().createElement(QStringLiteral("alias"));
      a.setAttribute(QStringLiteral("Alias"), alias);
      aliases.appendChild(a);
    }
  }
  return e;
}

bool CFxUIMenuItemImpl::WriteXml(QDomElement& parent) const
{
  if (m_transient)
    return false;
  QDomElement e = WriteOwnXml(parent);
  GetItems().WriteXml(e);
  return true;
}

void CFxUIMenuItemImpl::StreamXml(QXmlStreamWriter& writer) const
{
  if (m_transient)
    return;
  // Each level of the recursion has its own document holding a single entry without its sub-items,
  // so memory grows with depth and not with the size of the menu.
  QDomDocument scratch;
  QDomElement parent = scratch.createElement(QStringLiteral("menus"));
  CFxUIXmlFile::StreamElement(writer, WriteOwnXml(parent), false);
  const CFxUIMenuItemCollectionImpl& items = GetItems();
  for (int i = 0; i < items.GetCount(); ++i)
    items.ItemAt(i)->StreamXml(writer);
  // Closes this entry's element only after the sub-items are streamed, which is what nests them
  // inside it.
  writer.writeEndElement();
}
