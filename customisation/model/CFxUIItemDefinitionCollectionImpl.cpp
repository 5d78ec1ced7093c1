/*
 * Keeps the definitions of one group in a hash by identifier and moves them between that hash and
 * three XML forms: the group file, the override records and the foreign macro group. The reading
 * paths build a definition, give it the group and fill it from XML before Add files it, because
 * the identifier is the hash key and has to be known by then. Whatever depends on order goes
 * through Items, which sorts on demand. Overrides are applied in two stages: ApplyOverrides notes
 * removals, and DropUnused carries them out once use counts are final.
 */
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIXmlFile.h"
#include "CFxUIIteratorImpl.h"
#include "CFxUIItemFactory.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <QDomDocument>

#include "../files/CFxUIChangeRecords.h"

CFxUIItemDefinitionCollectionImpl::~CFxUIItemDefinitionCollectionImpl() { DeleteAll(); }

void CFxUIItemDefinitionCollectionImpl::DeleteAll()
{
  // Taken out first: the manager's delete looks for each in this collection.
  const QHash<QString, CFxUIItemDefinitionImpl*> items = std::exchange(m_items, {});
  // Transient definitions merely drop out of the hash here and are not deleted. One that items
  // still use is detached from the group by the factory's Delete instead of being destroyed.
  for (CFxUIItemDefinitionImpl* d : items)
    if (!d->IsTransient())
      CFxUIItemFactory::Delete(d);
}

bool CFxUIItemDefinitionCollectionImpl::Add(CFxUIItemDefinition* handle)
{
  auto* d = dynamic_cast<CFxUIItemDefinitionImpl*>(handle);
  if (!d || d->GetId().isEmpty() || m_items.contains(d->GetId()))
    return false;
  // A group that is already set is kept; only a definition without one takes this collection's.
  if (!d->GetGroup() && m_group)
    d->SetGroup(m_group);
  m_items.insert(d->GetId(), d);
  return true;
}

CFxUIItemDefinitionImpl* CFxUIItemDefinitionCollectionImpl::FindById(const CFxString& id) const
{
  return m_items.value(id, nullptr);
}

CFxUIItemDefinitionImpl* CFxUIItemDefinitionCollectionImpl::FindByCommand(const QString& command) const
{
  // The first in identifier order.
  CFxUIItemDefinitionImpl* first = nullptr;
  // The hash has no fixed order, so all of it is scanned: if "B2" and "A7" both run the command,
  // "A7" wins whichever comes up first. The comparison is exact, and a command passed with
  // trailing white space matches nothing because SetMacro strips it from the stored one.
  for (CFxUIItemDefinitionImpl* d : std::as_const(m_items))
    if (d->GetMacro() == command && (!first || d->GetId() < first->GetId()))
      first = d;
  return first;
}

bool CFxUIItemDefinitionCollectionImpl::Contains(const CFxUIItemDefinition* handle) const
{
  const auto* d = dynamic_cast<const CFxUIItemDefinitionImpl*>(handle);
  // The pointer is compared too, so a different definition that merely has the same identifier
  // does not count as held.
  return d && FindById(d->GetId()) == d;
}

bool CFxUIItemDefinitionCollectionImpl::Remove(CFxUIItemDefinitionImpl* d)
{
  if (!Contains(d))
    return false;
  m_items.remove(d->GetId());
  return true;
}

std::vector<CFxUIItemDefinitionImpl*> CFxUIItemDefinitionCollectionImpl::Items() const
{
  std::vector<CFxUIItemDefinitionImpl*> out;
  out.reserve(size_t(m_items.size()));
  for (CFxUIItemDefinitionImpl* d : std::as_const(m_items))
    out.push_back(d);
  // Plain string order, so "ID_10" comes before "ID_9". Sorting keeps the written files the same
  // from run to run, which hash order would not.
  std::sort(out.begin(), out.end(), [](const CFxUIItemDefinitionImpl* a, const CFxUIItemDefinitionImpl* b) {
    return a->GetId() < b->GetId();
  });
  return out;
}

void CFxUIItemDefinitionCollectionImpl::ReadXml(const QDomElement& section, QStringList& skipped)
{
  if (section.isNull())
    return;
  const QDomNodeList list = section.elementsByTagName(QStringLiteral("definition"));
  for (int i = 0; i < list.count(); ++i) {
    const QDomElement e = list.at(i).toElement();
    auto d = CFxUIItemFactory::Make<CFxUIItemDefinitionImpl>();
    d->SetGroup(m_group);
    d->ReadXml(e);
    // Tested before the identifier, so an obsolete definition without one is passed over without a
    // message.
    if (d->IsObsolete())
      continue;
    if (d->GetId().isEmpty()) {
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: a definition without \"id\" was skipped")
                     .arg(CFxUIXmlFile::LineOf(e));
      continue;
    }
    if (FindById(d->GetId())) {
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the definition \"%2\" is defined twice; the first is kept")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(d->GetId());
      continue;
    }
    // Both reasons for Add to refuse were ruled out above, so ownership can be given up before the
    // call.
    Add(d.release());
  }
}

void CFxUIItemDefinitionCollectionImpl::WriteXml(QDomElement& group) const
{
  QDomElement section = group.ownerDocument().createElement(QStringLiteral("definitions"));
  group.appendChild(section);
  for (CFxUIItemDefinitionImpl* d : Items())
    d->WriteXml(section);
}

bool CFxUIItemDefinitionCollectionImpl::WriteOverrides(QDomElement& section, const CFxUIItemDefinitionCollectionImpl& base) const
{
  QDomDocument doc = section.ownerDocument();
  // A working copy of the base from which each match is struck; what remains has no counterpart
  // here. With base A, B, C and current B (renamed), C, D, the records are changed B, added D and
  // removed A, while C gives none.
  QHash<QString, CFxUIItemDefinitionImpl*> left = base.m_items;
  for (CFxUIItemDefinitionImpl* d : Items()) {
    if (d->IsTransient())
      continue;
    const QString& id = d->GetId();
    const auto match = left.constFind(id);
    if (match != left.constEnd()) {
      QDomElement record = doc.createElement(QStringLiteral("changed"));
      // The record joins the section only when a field differs, so an unchanged definition leaves
      // no trace.
      if (d->WriteChanges(record, **match)) {
        record.setAttribute(QStringLiteral("id"), id);
        section.appendChild(record);
      }
      left.erase(match);
    } else {
      QDomElement record = doc.createElement(QStringLiteral("added"));
      d->WriteXml(record);
      section.appendChild(record);
    }
  }
  for (CFxUIItemDefinitionImpl* d : base.Items()) {
    if (d->IsTransient() || !left.contains(d->GetId()))
      continue;
    QDomElement record = doc.createElement(QStringLiteral("removed"));
    record.setAttribute(QStringLiteral("id"), d->GetId());
    section.appendChild(record);
  }
  return true;
}

void CFxUIItemDefinitionCollectionImpl::ApplyOverrides(const QDomElement& section, QStringList& removed)
{
  using CFxUIChangeRecords::ForEachChild;
  ForEachChild(section, "removed", [&](const QDomElement& r) {
    if (FindById(r.attribute(QStringLiteral("id"))))
      removed << r.attribute(QStringLiteral("id"));
  });
  ForEachChild(section, "changed", [&](const QDomElement& r) {
    if (CFxUIItemDefinitionImpl* d = FindById(r.attribute(QStringLiteral("id"))))
      d->ApplyChanges(r);
  });
  ForEachChild(section, "added", [&](const QDomElement& r) {
    auto d = CFxUIItemFactory::Make<CFxUIItemDefinitionImpl>();
    d->SetGroup(m_group);
    d->ReadXml(r.firstChildElement(QStringLiteral("definition")));
    // The held object is updated in place, not replaced, so items that point at it stay valid. Its
    // removal is also cancelled: an identifier with both a "removed" and an "added" record ends up
    // kept, with the added fields.
    if (CFxUIItemDefinitionImpl* held = FindById(d->GetId())) {
      held->TakeFieldsOf(*d);
      removed.removeAll(d->GetId());
    } else if (Add(d.get())) {
      // Given up only after the collection has taken it; a definition refused for its empty
      // identifier stays with d.
      d.release();
    }
  });
}

void CFxUIItemDefinitionCollectionImpl::DropUnused(const QStringList& removed)
{
  for (const QString& id : removed) {
    CFxUIItemDefinitionImpl* d = FindById(id);
    // Remove comes last in the condition, so a definition still in use stays in the collection. It
    // has to precede Delete, or the hash would keep a pointer to a destroyed object. An identifier
    // listed twice finds nothing the second time.
    if (d && d->GetUseCount() == 0 && !d->IsTransient() && Remove(d))
      CFxUIItemFactory::Delete(d);
  }
}

bool CFxUIItemDefinitionCollectionImpl::ImportForeign(const QDomElement& macroGroup, QStringList& skipped)
{
  if (macroGroup.isNull())
    return true;
  const QDomNodeList list = macroGroup.elementsByTagName(QStringLiteral("MenuMacro"));
  for (int i = 0; i < list.count(); ++i) {
    const QDomElement e = list.at(i).toElement();
    auto d = CFxUIItemFactory::Make<CFxUIItemDefinitionImpl>();
    d->SetGroup(m_group);
    d->ReadForeign(e);
    // Add is the only check here, so the message covers both an empty and a taken identifier and
    // names the command by its display name.
    if (Add(d.get()))
      d.release();
    else
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the command \"%2\" has no identifier or one taken; skipped")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(d->GetName());
  }
  return true;
}

CFxUIIterator<CFxUIItemDefinition>* CFxUIItemDefinitionCollectionImpl::GetIterator() const
{
  return new CFxUIIteratorImpl<CFxUIItemDefinition, CFxUIItemDefinitionImpl>(Items());
}
