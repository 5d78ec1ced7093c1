#include "CFxUIItemDefinitionImpl.h"

#include <QDomDocument>

void CFxUIItemDefinitionImpl::SetCommand(const QString& command)
{
  qsizetype end = command.size();
  while (end > 0 && command.at(end - 1).isSpace())
    --end;
  m_command = command.left(end);
}

void CFxUIItemDefinitionImpl::SetLargeIcon(const QString& name, const QString& resource)
{
  m_largeIconName = name;
  m_iconResource = resource;
}

void CFxUIItemDefinitionImpl::SetSmallIcon(const QString& name, const QString& resource)
{
  m_smallIconName = name;
  m_iconResource = resource;
}

bool CFxUIItemDefinitionImpl::NeedsDocument() const
{
  static const char* const withoutDocument[] = {"ID_OPEN", "ID_NEW",  "ID_RNEW",    "ID_RECOVER", "ID_HELP",
                                                "ID_TOOLBAR", "ID_ABOUT", "ID_QUIT", "ID_REPORTBUG"};
  for (const char* id : withoutDocument)
    if (m_id == QLatin1String(id))
      return false;
  return true;
}

void CFxUIItemDefinitionImpl::ReadXml(const QDomElement& e)
{
  m_id = e.attribute(QStringLiteral("id"));
  m_name = e.attribute(QStringLiteral("name"));
  SetCommand(e.attribute(QStringLiteral("command")));
  const QString resource = e.attribute(QStringLiteral("iconRecource"));
  SetLargeIcon(e.attribute(QStringLiteral("iconName")), resource);
  SetSmallIcon(e.attribute(QStringLiteral("smallIconName")), resource);
  m_description = e.attribute(QStringLiteral("description"));
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool CFxUIItemDefinitionImpl::WriteXml(QDomElement& parent) const
{
  if (m_transient)
    return false;
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("definition"));
  parent.appendChild(e);
  e.setAttribute(QStringLiteral("id"), m_id);
  e.setAttribute(QStringLiteral("name"), m_name);
  // The repeat entry's command is filled at run time from the last command; the stored
  // definition never holds it, so nothing of it reaches the file.
  e.setAttribute(QStringLiteral("command"), m_id == QLatin1String("action_Repeat") ? QString() : m_command);
  e.setAttribute(QStringLiteral("iconRecource"), m_iconResource);
  e.setAttribute(QStringLiteral("iconName"), m_largeIconName);
  e.setAttribute(QStringLiteral("smallIconName"), m_smallIconName);
  e.setAttribute(QStringLiteral("description"), m_description);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return true;
}
