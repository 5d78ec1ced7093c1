#include "CFxUIAcceleratorImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QDomDocument>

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
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
}
