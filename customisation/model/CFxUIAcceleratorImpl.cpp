/*
 * Binds a key sequence to a command definition of a group and carries that binding to and from
 * XML, in full or as the differences from a base accelerator. Definitions are stored in files by
 * identifier and looked up in the group, so the group's definitions have to be there before
 * accelerators are read. Changes of the key or the obsolete flag through their setters, and
 * destruction, are passed to one observer shared by all accelerators. ReadXml fills the fields
 * directly and tells it nothing.
 */
#include "CFxUIAcceleratorImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "../files/CFxUIChangeRecords.h"

#include <QDomDocument>

// The observer hears of the accelerator while its members are still intact. One taken out with the
// collection's Remove is reported there and again here when it is freed, so the observer has to
// accept both.
CFxUIAcceleratorImpl::~CFxUIAcceleratorImpl()
{
  if (s_observer)
    s_observer->AcceleratorGone(this);
}

void CFxUIAcceleratorImpl::SetKeySequence(const QKeySequence& key)
{
  m_key = key;
  if (s_observer)
    s_observer->AcceleratorKeyChanged(this);
}

// The flag has no callback of its own; it is reported as a key change so that the observer looks
// at the accelerator again.
void CFxUIAcceleratorImpl::SetObsolete(bool on)
{
  m_obsolete = on;
  if (s_observer)
    s_observer->AcceleratorKeyChanged(this);
}

void CFxUIAcceleratorImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group)
{
  m_uid = e.attribute(QStringLiteral("uid"));
  m_name = e.attribute(QStringLiteral("name"));
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  const QString ref = e.attribute(QStringLiteral("definition_ref"));
  // SetDefinition works against m_group, not the group passed in, so callers use SetGroup first.
  // An empty or unknown reference leaves no definition.
  SetDefinition(group && !ref.isEmpty() ? group->GetDefinitions().FindById(ref) : nullptr);
  m_key = QKeySequence::fromString(e.attribute(QStringLiteral("accelerator")), QKeySequence::PortableText);
}

void CFxUIAcceleratorImpl::WriteXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("shortcut"));
  parent.appendChild(e);
  e.setAttribute(QStringLiteral("uid"), m_uid);
  e.setAttribute(QStringLiteral("definition_ref"), GetDefinition() ? GetDefinition()->GetId() : QString());
  e.setAttribute(QStringLiteral("name"), m_name);
  e.setAttribute(QStringLiteral("accelerator"), m_key.toString(QKeySequence::PortableText));
  // Written only when set, since ReadXml takes a missing attribute as false.
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
}

namespace {
QString DefinitionId(const CFxUIItemDefinitionImpl* d) { return d ? d->GetId() : QString(); }
} // namespace

bool CFxUIAcceleratorImpl::WriteChanges(QDomElement& record, const CFxUIAcceleratorImpl& base) const
{
  using CFxUIChangeRecords::SetIfDiffers;
  bool wrote = false;
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "definition_ref", DefinitionId(GetDefinition()), DefinitionId(base.GetDefinition()), wrote);
  SetIfDiffers(record, "accelerator", m_key.toString(QKeySequence::PortableText),
               base.m_key.toString(QKeySequence::PortableText), wrote);
  return wrote;
}

void CFxUIAcceleratorImpl::ApplyChanges(const QDomElement& record)
{
  if (record.hasAttribute(QStringLiteral("name")))
    m_name = record.attribute(QStringLiteral("name"));
  if (record.hasAttribute(QStringLiteral("definition_ref")))
    SetDefinition(m_group ? m_group->GetDefinitions().FindById(record.attribute(QStringLiteral("definition_ref"))) : nullptr);
  // Goes through the setter, unlike ReadXml, because this accelerator may already be in use and
  // the observer must learn of the new key. An empty text clears the key.
  if (record.hasAttribute(QStringLiteral("accelerator")))
    SetKeySequence(QKeySequence::fromString(record.attribute(QStringLiteral("accelerator")), QKeySequence::PortableText));
}

bool CFxUIAcceleratorImpl::ReadForeign(const QDomElement& element, CFxUIGroupImpl* group)
{
  // Searches at any depth. A missing element comes back null and its attributes read as empty, so
  // the chain below needs no tests in between.
  const auto first = [](const QDomElement& in, const char* name) {
    return in.elementsByTagName(QString::fromLatin1(name)).item(0).toElement();
  };
  const QDomElement accelerator = first(element, "Accelerator");
  const QDomElement combo = first(accelerator, "KeyCombo");
  const QString id = first(first(accelerator, "MenuItem"), "MacroRef").attribute(QStringLiteral("MenuMacroID"));
  CFxUIItemDefinitionImpl* definition = group && !id.isEmpty() ? group->GetDefinitions().FindById(id) : nullptr;
  if (!definition)
    return false;
  // "Ctrl+Shift" with "S" gives "Ctrl+Shift+S"; blanks around either part are dropped.
  const QString modifiers = combo.attribute(QStringLiteral("accKeys")).trimmed();
  const QString key = combo.attribute(QStringLiteral("AccelChar")).trimmed();
  if (key.isEmpty())
    return false;
  // Without modifiers the key stands alone (no leading "+").
  const QKeySequence sequence = QKeySequence::fromString(modifiers.isEmpty() ? key : modifiers + QLatin1Char('+') + key,
                                                         QKeySequence::PortableText);
  if (sequence.isEmpty())
    return false;
  // Fields change only after all the tests, so a false result leaves the accelerator as it was.
  // m_group comes first because SetDefinition uses it. The UID is left alone; the collection's Add
  // supplies one if it is empty.
  m_group = group;
  m_name = definition->GetName();
  SetDefinition(definition);
  SetKeySequence(sequence);
  return true;
}
