/*
 * Reads, writes, compares and imports keys that pair a key sequence with a macro text for key down
 * and one for key up. A key is stored whole as a "key" element, or as a change record that holds
 * just the attributes differing from a base key. WriteChanges and ApplyChanges must therefore
 * agree on attribute names, and the two collection methods for overrides on the "id" that
 * identifies a record. Foreign keys come in through ImportForeign, which turns the definitions
 * they name into plain macro texts.
 */
#include "CFxUITempOverrideKeyImpl.h"

#include "../files/CFxUIChangeRecords.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "WinVirtualKeys.h"

#include <QDomDocument>

namespace {
// Portable text does not depend on the user's language, so a file written on one system reads back
// on another. Writing and comparing both go through here.
QString KeyText(const QKeySequence& key) { return key.toString(QKeySequence::PortableText); }
} // namespace

void CFxUITempOverrideKeyImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group)
{
  m_uid = e.attribute(QStringLiteral("uid"));
  m_name = e.attribute(QStringLiteral("name"));
  m_description = e.attribute(QStringLiteral("description"));
  // A missing accelerator gives an empty sequence. Going through the setter also puts m_state back
  // to 0.
  SetKeySequence(QKeySequence::fromString(e.attribute(QStringLiteral("accelerator")), QKeySequence::PortableText));
  m_macroDown = e.attribute(QStringLiteral("macrodown"));
  m_macroUp = e.attribute(QStringLiteral("macroup"));
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  m_group = group;
}

void CFxUITempOverrideKeyImpl::WriteXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("key"));
  parent.appendChild(e);
  e.setAttribute(QStringLiteral("uid"), m_uid);
  e.setAttribute(QStringLiteral("name"), m_name);
  e.setAttribute(QStringLiteral("description"), m_description);
  e.setAttribute(QStringLiteral("accelerator"), KeyText(m_key));
  e.setAttribute(QStringLiteral("macrodown"), m_macroDown);
  e.setAttribute(QStringLiteral("macroup"), m_macroUp);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
}

// The uid and the obsolete flag are not compared: a difference in those alone writes nothing and
// returns false.
bool CFxUITempOverrideKeyImpl::WriteChanges(QDomElement& record, const CFxUITempOverrideKeyImpl& base) const
{
  using CFxUIChangeRecords::SetIfDiffers;
  bool wrote = false;
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "description", m_description, base.m_description, wrote);
  SetIfDiffers(record, "accelerator", KeyText(m_key), KeyText(base.m_key), wrote);
  SetIfDiffers(record, "macrodown", m_macroDown, base.m_macroDown, wrote);
  SetIfDiffers(record, "macroup", m_macroUp, base.m_macroUp, wrote);
  return wrote;
}

void CFxUITempOverrideKeyImpl::ApplyChanges(const QDomElement& record)
{
  // Presence decides, not content: a record with an empty "macroup" clears that macro, while a
  // record without the attribute leaves the present one alone.
  const auto take = [&](const char* name, QString& field) {
    if (record.hasAttribute(QString::fromLatin1(name)))
      field = record.attribute(QString::fromLatin1(name));
  };
  take("name", m_name);
  take("description", m_description);
  if (record.hasAttribute(QStringLiteral("accelerator")))
    SetKeySequence(QKeySequence::fromString(record.attribute(QStringLiteral("accelerator")), QKeySequence::PortableText));
  take("macrodown", m_macroDown);
  take("macroup", m_macroUp);
}

// A false result does not stop the reading: the name, description and macros are still filled in.
bool CFxUITempOverrideKeyImpl::ReadForeign(const QDomElement& e, CFxUIGroupImpl* group)
{
  m_group = group;
  m_name = e.firstChildElement(QStringLiteral("Name")).text();
  bool ok = false;
  // The code is read as hexadecimal, so "71" is 113 in decimal. A missing or malformed code leaves
  // ok false and the key empty.
  const int code = e.firstChildElement(QStringLiteral("Key")).attribute(QStringLiteral("Code")).toInt(&ok, 16);
  // The foreign codes are Windows virtual-key codes: 71 is F2, not the letter q.
  const int key = ok ? WinVirtualKeyToQtKey(code) : 0;
  m_key = key ? QKeySequence(key) : QKeySequence();
  m_description = e.firstChildElement(QStringLiteral("Description")).text();
  for (QDomElement item = e.firstChildElement(QStringLiteral("OverrideItem")); !item.isNull();
       item = item.nextSiblingElement(QStringLiteral("OverrideItem"))) {
    const QString state = item.attribute(QStringLiteral("KeyState"));
    // Looking for a child of a null element gives another null element, so a missing link in this
    // chain ends as an empty id.
    const QString id = item.firstChildElement(QStringLiteral("MenuItem"))
                           .firstChildElement(QStringLiteral("MacroRef"))
                           .attribute(QStringLiteral("MenuMacroID"));
    const CFxUIItemDefinitionImpl* definition = group ? group->GetDefinitions().FindById(id) : nullptr;
    if (!definition)
      continue;
    // The text is taken over as it is now; later changes to the definition do not reach the key.
    // With several items for one state, the last whose definition is found wins.
    if (state == QLatin1String("down"))
      m_macroDown = definition->GetMacro();
    else if (state == QLatin1String("up"))
      m_macroUp = definition->GetMacro();
  }
  return key != 0;
}

CFxUITempOverrideKeyImpl* CFxUITempOverrideKeysCollectionImpl::FindByKeySequence(const QKeySequence& key) const
{
  // An empty sequence finds the first key that has no sequence.
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i)->GetKeySequence() == key)
      return GetAt(i);
  return nullptr;
}

bool CFxUITempOverrideKeysCollectionImpl::WriteOverrides(QDomElement& section,
                                                         const CFxUITempOverrideKeysCollectionImpl& base) const
{
  return CFxUIChangeRecords::WriteKeyedRecords(section, *this, base, "id",
                                               [](const CFxUITempOverrideKeyImpl* k) { return k->GetUID(); });
}

void CFxUITempOverrideKeysCollectionImpl::ApplyOverrides(const QDomElement& section)
{
  CFxUIChangeRecords::ApplyKeyedRecords(
      section, *this, "id", [](const CFxUITempOverrideKeyImpl* k) { return k->GetUID(); },
      [this](const QDomElement& r) {
        auto key = CFxUIItemFactory::Make<CFxUITempOverrideKeyImpl>();
        key->ReadXml(r.firstChildElement(QStringLiteral("key")), GetGroup());
        return key;
      });
}

bool CFxUITempOverrideKeysCollectionImpl::ImportForeign(const QDomElement& root, CFxUIGroupImpl* group)
{
  bool result = true;
  for (QDomElement e = root.firstChildElement(QStringLiteral("Override")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("Override"))) {
    auto key = CFxUIItemFactory::Make<CFxUITempOverrideKeyImpl>();
    // ReadForeign stands first so that it still runs after an earlier failure; with result first,
    // the short circuit would leave the later keys unread.
    result = key->ReadForeign(e, group) && result;
    // Added even when its code had no Qt key, so its macros are kept.
    if (Add(key.get()))
      key.release();
  }
  return result;
}
