#include "CFxUIItemDefinitionImpl.h"

#include "CFxUIGroupImpl.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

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
  m_largeIcon = QIcon();
}

void CFxUIItemDefinitionImpl::SetSmallIcon(const QString& name, const QString& resource)
{
  m_smallIconName = name;
  m_iconResource = resource;
  m_smallIcon = QIcon();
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

QIcon CFxUIItemDefinitionImpl::GetSmallIcon()
{
  if (m_smallIcon.isNull())
    LoadIcon(m_smallIcon, m_smallIconName, m_iconResource);
  return m_smallIcon.isNull() ? m_largeIcon : m_smallIcon;
}

QIcon CFxUIItemDefinitionImpl::GetLargeIcon()
{
  if (m_largeIcon.isNull())
    LoadIcon(m_largeIcon, m_largeIconName, m_iconResource);
  return m_largeIcon.isNull() ? m_smallIcon : m_largeIcon;
}

void CFxUIItemDefinitionImpl::LoadIcon(QIcon& icon, QString& name, const QString&) const
{
  if (name.isEmpty())
    return;
  if (QFileInfo(name).isFile() || (name.startsWith(QLatin1Char(':')) && QFileInfo::exists(name))) {
    icon = QIcon(name);
    return;
  }
  QStringList folders;
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr) {
    folders << files->GetCustomIconPath().toQString();
    for (const CFxString& folder : files->GetSupportPaths())
      folders << folder.toQString();
  }
  for (const QString& folder : folders) {
    const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (QFileInfo(candidate).isFile()) {
      icon = QIcon(candidate);
      name = candidate;
      return;
    }
  }
  QString bare = name;
  if (bare.contains(QLatin1Char('"')))
    bare.remove(QLatin1Char('"'));
  else if (bare.startsWith(QLatin1Char('~')) && m_group && !m_group->GetFileName().isEmpty()) {
    bare.remove(QLatin1Char('~'));
    bare = QDir::cleanPath(QFileInfo(m_group->GetFileName()).absolutePath() + QLatin1Char('/') + bare);
  }
  if (bare != name && QFileInfo(bare).isFile()) {
    icon = QIcon(bare);
    name = bare;
  }
}
