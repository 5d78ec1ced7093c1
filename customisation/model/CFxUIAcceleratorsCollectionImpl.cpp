/*
 * Owns a group's accelerators in order and reads, writes, merges and imports them. The list holds
 * ownership, while a set of held pointers and an index by UID make membership tests and lookups
 * quick; Add, Remove and Clear keep the three in step. Whatever is read from a file is built
 * outside the collection and handed over through Add, which supplies missing UIDs. Problems met
 * while reading or importing are added to the caller's list of skipped entries and do not stop the
 * loop.
 */
#include "CFxUIAcceleratorsCollectionImpl.h"
#include "CFxUIXmlFile.h"

#include "CFxUIGroupImpl.h"
#include "../files/CFxUIChangeRecords.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

// Takes ownership only when it returns true, so callers release their pointer after that and not
// before. A null handle, one of another type or one already held is refused; holding one twice
// would free it twice.
bool CFxUIAcceleratorsCollectionImpl::Add(CFxUIAccelerator* handle)
{
  auto* a = dynamic_cast<CFxUIAcceleratorImpl*>(handle);
  if (!a || m_held.contains(a))
    return false;
  if (!a->GetGroup() && m_group)
    a->SetGroup(m_group);
  if (a->GetUID().isEmpty()) {
    QString uid;
    // Repeats until the UID is unused here, as one read from a file may already have the next
    // number: if MA_1 is taken, another is asked for.
    do
      uid = m_group ? QStringLiteral("MA_%1").arg(m_group->NextCounter(QStringLiteral("MA")))
                    : CFxUIGroupImpl::NewGlobalUID();
    while (FindByUID(uid));
    a->SetUID(uid);
  }
  m_items.emplace_back(a);
  m_held.insert(a);
  m_byUid.insert(a->GetUID(), a);
  return true;
}

void CFxUIAcceleratorsCollectionImpl::Clear()
{
  // Taken out first: the manager's delete looks for each in this collection.
  std::vector<CFxUIItemFactory::Ptr<CFxUIAcceleratorImpl>> items = std::exchange(m_items, {});
  // The lookups are emptied before the accelerators are freed, so nothing can find a dying one
  // through them.
  m_held.clear();
  m_byUid.clear();
  items.clear();
}

// Gives the accelerator up without freeing it; from here on it belongs to the caller.
bool CFxUIAcceleratorsCollectionImpl::Remove(CFxUIAccelerator* handle)
{
  auto* a = dynamic_cast<CFxUIAcceleratorImpl*>(handle);
  if (!a)
    return false;
  auto it = std::find_if(m_items.begin(), m_items.end(), [a](const auto& p) { return p.get() == a; });
  if (it == m_items.end())
    return false;
  it->release();
  m_items.erase(it);
  m_held.remove(a);
  // The whole index is walked because the UID may have changed since Add: an accelerator added as
  // MA_1 and renamed since still stands under MA_1.
  for (auto u = m_byUid.begin(); u != m_byUid.end();)
    u = u.value() == a ? m_byUid.erase(u) : std::next(u);
  // Gives back the use of the definition, which would otherwise still count as run by this
  // accelerator.
  a->SetDefinition(nullptr);
  if (CFxUIAcceleratorObserver* observer = CFxUIAcceleratorImpl::GetObserver())
    observer->AcceleratorGone(a);
  return true;
}

CFxUIAcceleratorImpl* CFxUIAcceleratorsCollectionImpl::GetAt(int index) const
{
  // Tested before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= GetCount())
    ThrowInvalidIndex();
  return m_items[size_t(index)].get();
}

CFxUIAcceleratorImpl* CFxUIAcceleratorsCollectionImpl::FindByUID(const QString& uid) const
{
  // Through the index: a file of many shortcuts is read in time in proportion to their number.
  // values() gives the latest first: the last one that still has the identifier came first.
  CFxUIAcceleratorImpl* first = nullptr;
  // Entries whose accelerator has been given another UID since are passed over; with none left the
  // result is null.
  for (CFxUIAcceleratorImpl* a : m_byUid.values(uid))
    if (a->GetUID() == uid)
      first = a;
  return first;
}

// Gives the key of the first match in list order. A null definition matches nothing, not even
// accelerators that have none, and key is left untouched when the result is false.
bool CFxUIAcceleratorsCollectionImpl::FindKeySequence(const CFxUIItemDefinitionImpl* d, QKeySequence& key) const
{
  for (auto& p : m_items)
    if (d && p->GetDefinition() == d) {
      key = p->GetKeySequence();
      return true;
    }
  return false;
}

void CFxUIAcceleratorsCollectionImpl::ReadXml(const QDomElement& section, CFxUIGroupImpl* group, QStringList& skipped)
{
  if (section.isNull())
    return;
  for (QDomElement e = section.firstChildElement(QStringLiteral("shortcut")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("shortcut"))) {
    auto a = CFxUIItemFactory::Make<CFxUIAcceleratorImpl>();
    a->SetGroup(group);
    a->ReadXml(e, group);
    // An obsolete shortcut is dropped without a message, and its pointer frees it.
    if (a->IsObsolete())
      continue;
    const QString ref = e.attribute(QStringLiteral("definition_ref"));
    // Only reported: the shortcut is still added below, without a definition.
    if (!ref.isEmpty() && !a->GetDefinition())
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the shortcut \"%2\" names the missing definition \"%3\"")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(e.attribute(QStringLiteral("accelerator")), ref);
    // Has to be tested here, since Add refuses the same object twice but not a second object with
    // the same UID.
    if (!a->GetUID().isEmpty() && FindByUID(a->GetUID())) {
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: the shortcut \"%2\" is defined twice; the first is kept")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(a->GetUID());
      continue;
    }
    if (Add(a.get()))
      a.release();
  }
}

void CFxUIAcceleratorsCollectionImpl::WriteXml(QDomElement& section) const
{
  for (auto& p : m_items)
    p->WriteXml(section);
}

namespace {
QString AcceleratorKey(const CFxUIAcceleratorImpl* a) { return a->GetUID(); }
} // namespace

bool CFxUIAcceleratorsCollectionImpl::WriteOverrides(QDomElement& section, const CFxUIAcceleratorsCollectionImpl& base) const
{
  // Records are matched by UID, which is stored as "id". The result is true even if nothing
  // differed.
  CFxUIChangeRecords::WriteKeyedRecords(section, *this, base, "id", AcceleratorKey);
  return true;
}

void CFxUIAcceleratorsCollectionImpl::ApplyOverrides(const QDomElement& section)
{
  // The function builds an accelerator from the full "shortcut" element inside a record. The group
  // is set first so that the definition is resolved in this collection's group.
  CFxUIChangeRecords::ApplyKeyedRecords(section, *this, "id", AcceleratorKey, [this](const QDomElement& r) {
    auto a = CFxUIItemFactory::Make<CFxUIAcceleratorImpl>();
    a->SetGroup(m_group);
    a->ReadXml(r.firstChildElement(QStringLiteral("shortcut")), m_group);
    return a;
  });
}

bool CFxUIAcceleratorsCollectionImpl::ImportForeign(const QDomElement& root, CFxUIGroupImpl* group, QStringList& skipped)
{
  bool result = true;
  for (QDomElement e = root.firstChildElement(QStringLiteral("MenuAccelerator")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("MenuAccelerator"))) {
    auto a = CFxUIItemFactory::Make<CFxUIAcceleratorImpl>();
    result = a->ReadForeign(e, group);
    // ReadForeign sets the group but no UID, so Add gives each imported shortcut a new one. An
    // accelerator that is not taken over is freed with its pointer.
    if (result && Add(a.get()))
      a.release();
    else
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: a shortcut without a known command or key; skipped")
                     .arg(CFxUIXmlFile::LineOf(e));
  }
  return result;
}
