/*
 * Compares and applies the small pieces that change records are built from: single attributes,
 * positions, command definitions and lists of texts. The writers fill an element the caller passes
 * in and tell whether they wrote anything, so the caller can leave out a record without changes.
 * ApplyStringListChanges replays what WriteStringListChanges wrote.
 */
#include "CFxUIChangeRecords.h"

#include "../CFxUIImpl.h"
#include "../model/CFxUIGroupImpl.h"
#include "CFxSystemServices.h"

namespace CFxUIChangeRecords {

void SetIfDiffers(QDomElement& record, const char* name, const QString& now, const QString& base, bool& wrote)
{
  if (now != base) {
    record.setAttribute(QString::fromLatin1(name), now);
    wrote = true;
  }
}

CFxUIItemDefinitionImpl* FindDefinition(CFxUIGroupImpl* group, const QString& id)
{
  if (id.isEmpty())
    return nullptr;
  if (group)
    if (CFxUIItemDefinitionImpl* own = group->GetDefinitions().FindById(id))
      return own;
  // A group being migrated is registered nowhere; a live one may take another group's.
  CFxSystemServices* services = GetFxSystemServices();
  auto* manager = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr;
  return manager ? manager->FindDefinition(CFxString(), CFxString(id)) : nullptr;
}

int Position(const QDomElement& record, const char* attribute)
{
  bool ok = false;
  // toInt gives 0 for text it cannot parse, so ok is what tells a real "0" from an absent
  // attribute.
  const int value = record.attribute(QString::fromLatin1(attribute)).toInt(&ok);
  return ok && value >= 0 ? value : -1;
}

bool WriteStringListChanges(QDomElement& element, const QStringList& current, const QStringList& base)
{
  QDomDocument doc = element.ownerDocument();
  QStringList remaining = base;
  bool wrote = false;
  const auto record = [&](const char* kind, const QString& value) {
    QDomElement e = doc.createElement(QString::fromLatin1(kind));
    e.setAttribute(QStringLiteral("value"), value);
    element.appendChild(e);
    wrote = true;
  };
  // With base {a, b} and current {b, c}, b is struck from remaining, c is recorded as "added", and
  // the leftover a as "removed". A mere change of order writes nothing.
  for (const QString& text : current) {
    if (base.contains(text))
      remaining.removeOne(text);
    else
      record("added", text);
  }
  for (const QString& text : remaining)
    record("removed", text);
  return wrote;
}

void ApplyStringListChanges(const QDomElement& element, QStringList& list)
{
  // One record removes one occurrence, and added texts go to the end of the list.
  ForEachChild(element, "removed", [&](const QDomElement& r) { list.removeOne(r.attribute(QStringLiteral("value"))); });
  ForEachChild(element, "added", [&](const QDomElement& r) { list << r.attribute(QStringLiteral("value")); });
}

} // namespace CFxUIChangeRecords
