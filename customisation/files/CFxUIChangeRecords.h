#pragma once
// The change records of override documents, shared by every collection: a record is "removed",
// "changed", "added" or (for menus and tool bars) "moved". Collections whose items are matched
// by a key text (identifier or button number) use the keyed pair; menus and tool bars, whose
// items also have a position and whose separators have no identifier, use the positional pair.
// Records are applied kind by kind: removed, changed, added, moved.
#include "../model/CFxUIItemFactory.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

class CFxUIGroupImpl;
class CFxUIItemDefinitionImpl;

namespace CFxUIChangeRecords {

// Sets the attribute to now when it differs from base; wrote becomes true then.
void SetIfDiffers(QDomElement& record, const char* name, const QString& now, const QString& base, bool& wrote);
// The definition a record names: the group's own, else the first of that identifier in the
// customisation manager's groups; null for an empty identifier or none found.
CFxUIItemDefinitionImpl* FindDefinition(CFxUIGroupImpl* group, const QString& id);
// A record's position: a decimal number from 0; -1 for anything else (absent, negative, text).
int Position(const QDomElement& record, const char* attribute);

template <class F> void ForEachChild(const QDomElement& parent, const char* name, F&& f)
{
  const QString tag = QString::fromLatin1(name);
  for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
    f(e);
}

// Items matched by a key text (keyOf(item)), carried in the attribute keyAttribute. Each item
// has WriteChanges(record, base) and WriteXml(parent); the whole item goes into "added"
// (which also carries the key when keyOnAdded).
template <class Coll, class KeyOf>
bool WriteKeyedRecords(QDomElement& section, const Coll& current, const Coll& base, const char* keyAttribute, KeyOf keyOf,
                       bool keyOnAdded = false)
{
  QDomDocument doc = section.ownerDocument();
  const QString key = QString::fromLatin1(keyAttribute);
  using Item = std::remove_pointer_t<decltype(base.GetAt(0))>;
  std::vector<const Item*> left;
  for (int i = 0; i < base.GetCount(); ++i)
    left.push_back(base.GetAt(i));
  bool wrote = false;
  for (int i = 0; i < current.GetCount(); ++i) {
    const Item* now = current.GetAt(i);
    const QString k = keyOf(now);
    const Item* match = nullptr;
    for (int j = 0; j < base.GetCount() && !match; ++j)
      if (keyOf(base.GetAt(j)) == k)
        match = base.GetAt(j);
    if (match) {
      QDomElement record = doc.createElement(QStringLiteral("changed"));
      record.setAttribute(key, k);
      if (now->WriteChanges(record, *match)) {
        section.appendChild(record);
        wrote = true;
      }
      std::erase(left, match);
    } else {
      QDomElement record = doc.createElement(QStringLiteral("added"));
      if (keyOnAdded)
        record.setAttribute(key, k);
      now->WriteXml(record);
      section.appendChild(record);
      wrote = true;
    }
  }
  for (const Item* gone : left) {
    QDomElement record = doc.createElement(QStringLiteral("removed"));
    record.setAttribute(key, keyOf(gone));
    section.appendChild(record);
    wrote = true;
  }
  return wrote;
}

// Deletes an item taken out of its collection: customisation items through the manager, others
// (dockable-window entries) directly.
template <class Item> void Destroy(Item* item)
{
  if constexpr (requires { CFxUIItemFactory::Delete(item); })
    CFxUIItemFactory::Delete(item);
  else
    delete item;
}

// Applies keyed records: a removed item is taken out and deleted (its definition's use given
// back); a changed one takes the record's attributes; an added one is made by make(record)
// (null when the record holds nothing usable). An added item whose key the collection holds
// already replaces the held one: the user's version wins.
template <class Coll, class KeyOf, class Make>
void ApplyKeyedRecords(const QDomElement& section, Coll& coll, const char* keyAttribute, KeyOf keyOf, Make make)
{
  const QString key = QString::fromLatin1(keyAttribute);
  const auto find = [&](const QString& k) {
    for (int i = 0; i < coll.GetCount(); ++i)
      if (keyOf(coll.GetAt(i)) == k)
        return coll.GetAt(i);
    return decltype(coll.GetAt(0))(nullptr);
  };
  const auto drop = [&](auto* item) {
    if (item && coll.Remove(item))
      Destroy(item);
  };
  ForEachChild(section, "removed", [&](const QDomElement& r) { drop(find(r.attribute(key))); });
  ForEachChild(section, "changed", [&](const QDomElement& r) {
    if (auto* item = find(r.attribute(key)))
      item->ApplyChanges(r);
  });
  ForEachChild(section, "added", [&](const QDomElement& r) {
    auto item = make(r);
    if (!item)
      return;
    if (const QString k = keyOf(item.get()); !k.isEmpty())
      drop(find(k));
    if (coll.Add(item.get()))
      item.release();
  });
}

// Menus and tool bars. ops supplies, for items of the collection:
//   writeChanges(record, now, base) -> bool, writeWhole(record, now),
//   applyChanges(item, record), make(record) -> CFxUIItemFactory::Ptr (null: nothing usable),
//   moveTo(coll, item, index) for an item already held, insertAt(coll, item, index).
// Written: a separator matches the base separator at its position, else it is "added" with
// only "index"; an item matches the base item of its UID ("changed" when fields differ,
// "moved" when its position differs), else it is "added" whole, whatever the base has at that
// position. Base items left unmatched are "removed": by "UID", or by "index" for a separator.
template <class Coll, class Ops> bool WritePositionalRecords(QDomElement& section, const Coll& current, const Coll& base, Ops& ops)
{
  QDomDocument doc = section.ownerDocument();
  std::vector<bool> matched(size_t(base.GetCount()), false);
  bool wrote = false;
  const auto append = [&](QDomElement& record) {
    section.appendChild(record);
    wrote = true;
  };
  for (int i = 0; i < current.GetCount(); ++i) {
    const auto* now = current.ItemAt(i);
    if (now->IsSeparator()) {
      const auto* b = base.ItemAt(i);
      if (b && b->IsSeparator() && !matched[size_t(i)]) {
        matched[size_t(i)] = true;
      } else {
        QDomElement record = doc.createElement(QStringLiteral("added"));
        record.setAttribute(QStringLiteral("index"), i);
        append(record);
      }
      continue;
    }
    int j = -1;
    if (!now->GetUID().isEmpty())
      for (int k = 0; k < base.GetCount() && j < 0; ++k)
        if (!matched[size_t(k)] && !base.ItemAt(k)->IsSeparator() && base.ItemAt(k)->GetUID() == now->GetUID())
          j = k;
    if (j >= 0) {
      matched[size_t(j)] = true;
      QDomElement record = doc.createElement(QStringLiteral("changed"));
      record.setAttribute(QStringLiteral("UID"), now->GetUID());
      if (ops.writeChanges(record, *now, *base.ItemAt(j)))
        append(record);
      if (j != i) {
        QDomElement moved = doc.createElement(QStringLiteral("moved"));
        moved.setAttribute(QStringLiteral("UID"), now->GetUID());
        moved.setAttribute(QStringLiteral("new_index"), i);
        append(moved);
      }
    } else {
      QDomElement record = doc.createElement(QStringLiteral("added"));
      record.setAttribute(QStringLiteral("UID"), now->GetUID());
      record.setAttribute(QStringLiteral("index"), i);
      ops.writeWhole(record, *now);
      append(record);
    }
  }
  for (int j = 0; j < base.GetCount(); ++j) {
    if (matched[size_t(j)])
      continue;
    const auto* gone = base.ItemAt(j);
    QDomElement record = doc.createElement(QStringLiteral("removed"));
    if (gone->IsSeparator() || gone->GetUID().isEmpty())
      record.setAttribute(QStringLiteral("index"), j);
    else
      record.setAttribute(QStringLiteral("UID"), gone->GetUID());
    append(record);
  }
  return wrote;
}

// Applies positional records. Removals are found against the list as it was (a "removed"
// with only "index" takes the separator there, one with neither the first item without a
// UID) and then taken out and deleted. Added and moved items are placed in ascending order of
// position; two for one position stand side by side in record order, and a position past the
// end (or none) appends: no record's item is dropped.
template <class Coll, class Ops> void ApplyPositionalRecords(const QDomElement& section, Coll& coll, Ops& ops)
{
  using Item = std::remove_pointer_t<decltype(coll.ItemAt(0))>;
  std::vector<Item*> gone;
  ForEachChild(section, "removed", [&](const QDomElement& r) {
    Item* item = nullptr;
    const QString uid = r.attribute(QStringLiteral("UID"));
    if (!uid.isEmpty()) {
      item = coll.FindByUID(uid);
    } else if (r.hasAttribute(QStringLiteral("index"))) {
      Item* at = coll.ItemAt(Position(r, "index"));
      item = at && at->IsSeparator() ? at : nullptr;
    } else {
      for (int i = 0; i < coll.GetCount() && !item; ++i)
        if (coll.ItemAt(i)->GetUID().isEmpty())
          item = coll.ItemAt(i);
    }
    if (item && std::find(gone.begin(), gone.end(), item) == gone.end())
      gone.push_back(item);
  });
  for (Item* item : gone)
    if (coll.Remove(item))
      ops.destroy(item);

  ForEachChild(section, "changed", [&](const QDomElement& r) {
    const QString uid = r.attribute(QStringLiteral("UID"));
    if (Item* item = uid.isEmpty() ? nullptr : coll.FindByUID(uid))
      ops.applyChanges(*item, r);
  });

  struct Placement {
    long long position;
    Item* item;
    bool held;
  };
  std::vector<Placement> places;
  std::vector<CFxUIItemFactory::Ptr<Item>> made;
  const auto place = [&](int position, Item* item, bool held) {
    // Unknown positions go after every known one, in record order.
    places.push_back({position < 0 ? (1LL << 40) : position, item, held});
  };
  ForEachChild(section, "added", [&](const QDomElement& r) {
    auto item = ops.make(r);
    if (!item)
      return;
    if (!item->GetUID().isEmpty())
      if (Item* held = coll.FindByUID(item->GetUID())) {
        // The new default has it already: the user's copy takes its place.
        if (coll.Remove(held))
          ops.destroy(held);
      }
    place(Position(r, "index"), item.get(), false);
    made.push_back(std::move(item));
  });
  ForEachChild(section, "moved", [&](const QDomElement& r) {
    const QString uid = r.attribute(QStringLiteral("UID"));
    if (Item* item = uid.isEmpty() ? nullptr : coll.FindByUID(uid)) {
      std::erase_if(places, [item](const Placement& p) { return p.item == item; });
      place(Position(r, "new_index"), item, true);
    }
  });
  std::stable_sort(places.begin(), places.end(),
                   [](const Placement& a, const Placement& b) { return a.position < b.position; });
  int last = -1;
  for (const Placement& p : places) {
    int index = int(std::min<long long>(p.position, coll.GetCount()));
    if (index <= last)
      index = std::min(last + 1, coll.GetCount());
    if (p.held) {
      ops.moveTo(coll, p.item, index);
    } else if (ops.insertAt(coll, p.item, index)) {
      for (auto& m : made)
        if (m.get() == p.item)
          m.release();
    }
    last = index;
  }
}

// The list-of-texts records: "added" for a text of the current list that the base does not
// hold, "removed" for a base text that no current text matched; each with "value".
bool WriteStringListChanges(QDomElement& element, const QStringList& current, const QStringList& base);
void ApplyStringListChanges(const QDomElement& element, QStringList& list);

} // namespace CFxUIChangeRecords
