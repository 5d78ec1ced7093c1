/*
 * Turns the button and double-click entries of a group file into objects tied to command
 * definitions, and back into XML. The collection's ReadXml makes an item per element, lets the
 * item read itself and passes it to Add, which settles group and identifier and takes ownership.
 * An item looks its definition up by id in the group while it is read, so the group's definitions
 * have to be loaded before. Writing goes the other way: the id is asked of the definition at that
 * moment, not kept as text.
 */
#include "CFxUIBindingImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QCoreApplication>
#include <algorithm>

QString CFxUIBindingImpl::GetDefinitionId() const
{
  return GetDefinition() ? GetDefinition()->GetId() : QString();
}

namespace {

// Only the word "true", in any letter case, counts; "1", "yes" and a missing attribute all give
// false.
bool IsTrue(const QString& text) { return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

}  // namespace

void CFxUIButtonImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group)
{
  // XML attribute names are case-sensitive: a button's identifier is "UID", a double-click
  // action's is "uid". ReadXml and WriteXml of one type must keep the same spelling.
  m_uid = e.attribute(QStringLiteral("UID"));
  m_name = e.attribute(QStringLiteral("name"));
  // A missing or unreadable number becomes 0, so FindByNumber(0) finds such an entry too.
  m_number = e.attribute(QStringLiteral("button_num")).toInt();
  m_obsolete = IsTrue(e.attribute(QStringLiteral("obsolete")));
  m_group = group;
  // An id the group does not know gives null here; the entry itself stays, and the collection's
  // ReadXml reports it.
  SetDefinition(group ? group->GetDefinitions().FindById(e.attribute(QStringLiteral("definition_ref"))) : nullptr);
}

void CFxUIButtonImpl::WriteXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("click"));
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

template <class T> bool CFxUIBindingsCollectionImpl<T>::Add(T* item)
{
  // A refused item stays with the caller. The scan compares pointers, not identifiers, because
  // holding one object twice would delete it twice.
  if (!item || std::any_of(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; }))
    return false;
  if (!item->GetGroup() && m_group)
    item->SetGroup(m_group);
  // Only an item without an identifier gets one: prefix, underscore and the group's counter, such
  // as "_7" after the prefix. If an item here already has that one, the loop asks for another.
  // Without a group a global identifier is made instead. An identifier that came with the item is
  // kept unchecked, and FindByUID then returns the first match.
  if (item->GetUID().isEmpty()) {
    const QString prefix = QString::fromLatin1(m_prefix);
    QString uid;
    do
      uid = m_group ? prefix + QLatin1Char('_') + QString::number(m_group->NextCounter(prefix)) : CFxUIGroupImpl::NewGlobalUID();
    while (FindByUID(uid));
    item->SetUID(uid);
  }
  m_items.emplace_back(item);
  return true;
}

template <class T> bool CFxUIBindingsCollectionImpl<T>::Remove(T* item)
{
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end())
    return false;
  // The pointer is released before the erase, which would otherwise delete the item the caller is
  // about to own.
  it->release();
  m_items.erase(it);
  item->SetDefinition(nullptr);
  return true;
}

template <class T> T* CFxUIBindingsCollectionImpl<T>::FindByUID(const QString& uid) const
{
  for (const auto& p : m_items)
    if (p->GetUID() == uid)
      return p.get();
  return nullptr;
}

template <class T>
void CFxUIBindingsCollectionImpl<T>::ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped)
{
  const QString element = QString::fromLatin1(m_element);
  for (QDomElement e = section.firstChildElement(element); !e.isNull(); e = e.nextSiblingElement(element)) {
    auto item = std::make_unique<T>();
    item->ReadXml(e, group);
    // Obsolete entries are dropped here, so they are neither reported nor written back by this
    // collection.
    if (item->IsObsolete())
      continue;
    const QString ref = e.attribute(QStringLiteral("definition_ref"));
    // An entry with a missing definition is reported but still added. Name and id go into one arg
    // call, so a "%3" inside the name is not taken for a placeholder.
    if (!ref.isEmpty() && !item->GetDefinition())
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the entry \"%2\" names the missing definition \"%3\"")
                     .arg(e.lineNumber())
                     .arg(item->GetName(), ref);
    // Ownership is given up only once Add has accepted the item; a refused one is deleted at the
    // end of the loop body.
    if (Add(item.get()))
      item.release();
  }
}

template <class T> void CFxUIBindingsCollectionImpl<T>::WriteXml(QDomElement& section) const
{
  for (const auto& p : m_items)
    p->WriteXml(section);
}

// The template's bodies are in this source file, so other sources can link only against the types
// instantiated here; a further item type needs its own line.
template class CFxUIBindingsCollectionImpl<CFxUIButtonImpl>;
template class CFxUIBindingsCollectionImpl<CFxUIDoubleClickActionImpl>;

CFxUIButtonImpl* CFxUIButtonsCollectionImpl::FindByNumber(int number) const
{
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetButtonNumber() == number)
      return GetAt(i);
  return nullptr;
}

CFxUIDoubleClickActionImpl* CFxUIDoubleClickActionsCollectionImpl::FindByClass(const QString& name) const
{
  // Entries read without a "class" attribute hold an empty class, and an empty name would match
  // the first of them.
  if (name.isEmpty())
    return nullptr;
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetClass() == name)
      return GetAt(i);
  return nullptr;
}
