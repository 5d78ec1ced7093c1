/*
 * Holds the fields of one command definition and converts them to and from group XML, change
 * records and foreign macros. The seldom used fields sit in a separate block that setters create
 * on demand, while getters read a shared empty one until then. Icons are cached in that block:
 * setting an image name clears the cached icon, and the next request searches for the file again.
 * The group pointer matters beyond membership, since SetUID uses it to refile the definition and
 * LoadIcon to resolve names relative to the group's file.
 */
#include "CFxUIItemDefinitionImpl.h"

#include "CFxUIGroupImpl.h"
#include "../files/CFxUIChangeRecords.h"
#include "CFxUIImpl.h"

#include "CFxDeferredIcon.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>


void CFxUIItemDefinitionImpl::SetUID(const QString& uid)
{
  if (uid == m_id)
    return;
  // The group's definitions are filed by id: a held definition is filed anew, unless that
  // would take the place of another one (or leave it without an id).
  CFxUIItemDefinitionCollectionImpl* held =
      m_group && m_group->GetDefinitions().Contains(this) ? &m_group->GetDefinitions() : nullptr;
  // Refused beforehand because Add would turn down an empty or taken identifier after Remove had
  // already taken the definition out, leaving it in no collection.
  if (held && (uid.isEmpty() || held->FindById(uid)))
    return;
  // Remove looks the entry up by the current identifier, so it has to run before m_id changes, and
  // Add after it.
  if (held)
    held->Remove(this);
  m_id = uid;
  if (held)
    held->Add(this);
}

void CFxUIItemDefinitionImpl::SetMacro(const QString& command)
{
  // Only the tail is cut: "_line" followed by two blanks shrinks from 7 characters to 5, while
  // leading blanks stay. A macro of nothing but white space becomes empty.
  qsizetype end = command.size();
  while (end > 0 && command.at(end - 1).isSpace())
    --end;
  m_command = command.left(end);
}

const CFxUIItemDefinitionImpl::Extras& CFxUIItemDefinitionImpl::Extra() const
{
  // One empty instance serves every definition without extras, so getters can return references
  // without allocating anything.
  static const Extras none;
  return m_extra ? *m_extra : none;
}

CFxUIItemDefinitionImpl::Extras& CFxUIItemDefinitionImpl::ExtraToSet()
{
  if (!m_extra)
    m_extra = std::make_unique<Extras>();
  return *m_extra;
}

void CFxUIItemDefinitionImpl::SetDescription(const QString& text)
{
  // An empty text creates no block, but it still clears a description in a block that exists.
  if (m_extra || !text.isEmpty())
    ExtraToSet().description = text;
}

void CFxUIItemDefinitionImpl::SetIconResource(const QString& resource)
{
  if (m_extra || !resource.isEmpty())
    ExtraToSet().iconResource = resource;
}

void CFxUIItemDefinitionImpl::SetLargeImage(const QString& name, const QString& resource)
{
  // Nothing to store and nothing to clear, so the block is not created.
  if (!m_extra && name.isEmpty() && resource.isEmpty())
    return;
  Extras& x = ExtraToSet();
  x.largeIconName = name;
  // There is one resource for both icons, so this also replaces the one the small image uses.
  // Callers that change just one name have to pass the current resource along.
  x.iconResource = resource;
  x.largeIcon = QIcon();
}

void CFxUIItemDefinitionImpl::SetSmallImage(const QString& name, const QString& resource)
{
  if (!m_extra && name.isEmpty() && resource.isEmpty())
    return;
  Extras& x = ExtraToSet();
  x.smallIconName = name;
  x.iconResource = resource;
  x.smallIcon = QIcon();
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
  // Written straight to the field, without the refiling that SetUID does, so a definition must be
  // read before a collection holds it.
  m_id = e.attribute(QStringLiteral("id"));
  m_name = e.attribute(QStringLiteral("name"));
  SetMacro(e.attribute(QStringLiteral("command")));
  const QString resource = e.attribute(QStringLiteral("iconRecource"));
  SetLargeImage(e.attribute(QStringLiteral("iconName")), resource);
  SetSmallImage(e.attribute(QStringLiteral("smallIconName")), resource);
  SetDescription(e.attribute(QStringLiteral("description")));
  // Only "true", in any letter case, sets the flag; a missing attribute or any other value clears
  // it.
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool CFxUIItemDefinitionImpl::WriteXml(QDomElement& parent) const
{
  if (m_transient)
    return false;
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("definition"));
  // A QDomElement is a handle to a shared node, so attributes set after appending still reach the
  // document.
  parent.appendChild(e);
  e.setAttribute(QStringLiteral("id"), m_id);
  e.setAttribute(QStringLiteral("name"), m_name);
  // The repeat entry's command is filled at run time from the last command; the stored
  // definition never holds it, so nothing of it reaches the file.
  e.setAttribute(QStringLiteral("command"), m_id == QLatin1String("action_Repeat") ? QString() : m_command);
  const Extras& x = Extra();
  e.setAttribute(QStringLiteral("iconRecource"), x.iconResource);
  e.setAttribute(QStringLiteral("iconName"), x.largeIconName);
  e.setAttribute(QStringLiteral("smallIconName"), x.smallIconName);
  e.setAttribute(QStringLiteral("description"), x.description);
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return true;
}

QIcon CFxUIItemDefinitionImpl::GetSmallIcon()
{
  Extras& x = ExtraToSet();
  // A null icon means not loaded or not found, so a name that matches no file is searched for
  // again at each call.
  if (x.smallIcon.isNull())
    LoadIcon(x.smallIcon, x.smallIconName, x.iconResource);
  // The large icon is returned as it stands and is not loaded here; the result is null if that one
  // has not been loaded either.
  return x.smallIcon.isNull() ? x.largeIcon : x.smallIcon;
}

QIcon CFxUIItemDefinitionImpl::GetLargeIcon()
{
  Extras& x = ExtraToSet();
  if (x.largeIcon.isNull())
    LoadIcon(x.largeIcon, x.largeIconName, x.iconResource);
  return x.largeIcon.isNull() ? x.smallIcon : x.largeIcon;
}

void CFxUIItemDefinitionImpl::LoadIcon(QIcon& icon, const QString& name, const QString& resource) const
{
  CFxSystemServices* services = GetFxSystemServices();
  // Icons packed in a Qt resource file are reachable once the manager registered it.
  if (!resource.isEmpty())
    if (auto* manager = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr)
      manager->RegisterResourceFile(resource);
  // Checked after the registration, so a definition with a resource but no icon name still gets
  // its resource registered.
  if (name.isEmpty())
    return;
  // A relative name is tested against the current working directory first. Names starting with ":"
  // are Qt resource paths, which is why the resource file had to be registered above.
  if (QFileInfo(name).isFile() || (name.startsWith(QLatin1Char(':')) && QFileInfo::exists(name))) {
    icon = CFxDeferredIcon::FromFile(name);
    return;
  }
  // The name stays as the file gives it: the place where it was found is this computer's
  // (profile folders), and the file is shared.
  QStringList folders;
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr) {
    folders << files->GetCustomIconPath().toQString();
    for (const CFxString& folder : files->GetSupportPaths())
      folders << folder.toQString();
  }
  // The first match wins, so the custom icon folder takes precedence over the support folders. If
  // nothing matches anywhere, the icon is left untouched.
  for (const QString& folder : folders) {
    if (folder.isEmpty())
      continue; // no folder: never the root folder
    const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (QFileInfo(candidate).isFile()) {
      icon = CFxDeferredIcon::FromFile(candidate);
      return;
    }
  }
  QString bare = name;
  if (bare.contains(QLatin1Char('"')))
    bare.remove(QLatin1Char('"'));
  else if (bare.startsWith(QLatin1Char('~')) && m_group && !m_group->GetFileName().isEmpty()) {
    // Every "~" is removed, not just the leading one. With the group file "/menus/site.xml", the
    // name "~icons/line.png" becomes "/menus/icons/line.png".
    bare.remove(QLatin1Char('~'));
    bare = QDir::cleanPath(QFileInfo(m_group->GetFileName()).absolutePath() + QLatin1Char('/') + bare);
  }
  // If neither rule changed the name, the same path was already tried at the top.
  if (bare != name && QFileInfo(bare).isFile())
    icon = CFxDeferredIcon::FromFile(bare);
}

namespace {
// The repeat entry's command is filled at run time; the stored one never counts.
QString StoredCommand(const CFxUIItemDefinitionImpl& d)
{
  return d.GetId() == QLatin1String("action_Repeat") ? QString() : d.GetMacro();
}
} // namespace

bool CFxUIItemDefinitionImpl::WriteChanges(QDomElement& record, const CFxUIItemDefinitionImpl& base) const
{
  using CFxUIChangeRecords::SetIfDiffers;
  // Shared by all the comparisons and returned at the end. The identifier is not compared, because
  // the caller paired the two definitions by it.
  bool wrote = false;
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "command", StoredCommand(*this), StoredCommand(base), wrote);
  SetIfDiffers(record, "iconRecource", GetIconResource(), base.GetIconResource(), wrote);
  SetIfDiffers(record, "iconName", GetLargeIconName(), base.GetLargeIconName(), wrote);
  SetIfDiffers(record, "smallIconName", GetSmallIconName(), base.GetSmallIconName(), wrote);
  SetIfDiffers(record, "description", GetDescription(), base.GetDescription(), wrote);
  return wrote;
}

void CFxUIItemDefinitionImpl::ApplyChanges(const QDomElement& r)
{
  // Presence decides, not content: description="" clears the description, while a record without
  // that attribute leaves it alone.
  const auto has = [&](const char* name) { return r.hasAttribute(QString::fromLatin1(name)); };
  const auto value = [&](const char* name) { return r.attribute(QString::fromLatin1(name)); };
  if (has("name"))
    m_name = value("name");
  if (has("command"))
    SetMacro(value("command"));
  if (has("iconRecource"))
    SetIconResource(value("iconRecource"));
  // The resource was updated just above, so passing it back keeps the shared field from being
  // emptied along with the name change.
  if (has("iconName"))
    SetLargeImage(value("iconName"), GetIconResource());
  if (has("smallIconName"))
    SetSmallImage(value("smallIconName"), GetIconResource());
  if (has("description"))
    SetDescription(value("description"));
}

void CFxUIItemDefinitionImpl::TakeFieldsOf(const CFxUIItemDefinitionImpl& other)
{
  // Identifier, group and use count stay as they are, so items that refer to this definition go on
  // doing so and run the new command. The macro needs no trimming, as the other definition stores
  // it trimmed.
  m_name = other.m_name;
  m_command = other.m_command;
  SetDescription(other.GetDescription());
  SetLargeImage(other.GetLargeIconName(), other.GetIconResource());
  SetSmallImage(other.GetSmallIconName(), other.GetIconResource());
}

bool CFxUIItemDefinitionImpl::ReadForeign(const QDomElement& e)
{
  const auto first = [](const QDomElement& in, const char* name) {
    // Searches all levels below the element. Without a match, item(0) is a null node whose text
    // and attributes read as empty strings, so an incomplete macro gives empty fields instead of
    // failing.
    return in.elementsByTagName(QString::fromLatin1(name)).item(0).toElement();
  };
  // A missing "UID" is not reported here; ImportForeign finds out when Add refuses the empty
  // identifier.
  m_id = e.attribute(QStringLiteral("UID"));
  const QDomElement macro = first(e, "Macro");
  m_name = first(macro, "Name").text();
  SetDescription(first(macro, "HelpString").text());
  // Trailing blanks go as they do from a group file: the converted file keeps the same macro.
  SetMacro(first(macro, "Command").text());
  // No resource is read from the foreign form, so both images are set with an empty one and
  // LoadIcon depends on the name alone.
  const QString small = first(macro, "SmallImage").attribute(QStringLiteral("Name"));
  if (!small.isEmpty())
    SetSmallImage(small, QString());
  const QString large = first(macro, "LargeImage").attribute(QStringLiteral("Name"));
  if (!large.isEmpty())
    SetLargeImage(large, QString());
  return true;
}
