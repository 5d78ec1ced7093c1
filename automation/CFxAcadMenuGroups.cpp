/*
 * Publishes the customisation manager's loaded groups on the bus and lets a client load further
 * ones from a file. Item and Load turn a group pointer into a bus object held in one map keyed by
 * that pointer, and List reads the same map, so the three agree on which object stands for a
 * group. A group object keeps a bare pointer, checked against the manager's current groups before
 * use, and makes its menu and tool bar collections from it.
 */
#include "CFxAcadMenuGroups.h"

#include "CFxAcadApplication.h"
#include "CFxAcadMenus.h"
#include "CFxAcadToolbars.h"
#include "CFxAutomationValues.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDBusObjectPath>

#include <vector>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadMenuGroups", text);
}

CFxUI* manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  if (!ui)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("There is no customisation manager."));
  return ui;
}

// The manager's groups in its order.
std::vector<CFxUIGroup*> groups()
{
  std::vector<CFxUIGroup*> all;
  // manager() throws when there is no manager, while a null iterator just gives an empty list.
  // Null entries are skipped, so the positions Item accepts count real groups alone.
  std::unique_ptr<CFxUIIterator<CFxUIGroup>> it(manager()->GetGroupIterator());
  for (; it && !it->IsDone(); it->Next())
    if (CFxUIGroup* group = it->GetCurrent())
      all.push_back(group);
  return all;
}

} // namespace

// ---- CFxAcadMenuGroup --------------------------------------------------------------------------

CFxAcadMenuGroup::CFxAcadMenuGroup(CFxDBusServer* server, CFxAcadMenuGroups* parent, CFxUIGroup* group)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("MenuGroup"))
    , m_parent(parent)
    , m_group(group)
{
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  // The parent's wrapper map owns this object, so a plain pointer back to it is enough.
  Property("Parent", [this] { return CFxAcadApplication::PathOf(m_parent); });
  Property("Name", [this] { return QVariant(Group()->GetGroupName()); });
  // 0 the main customisation group, 1 a partial group.
  Property("Type", [this] { return QVariant(Group()->IsMainGroup() ? 0 : 1); });
  Property("MenuFileName", [this] { return QVariant(Group()->GetGroupFileName()); });
  // Group() is checked when the collection is first made; later reads return the kept object,
  // which checks the registration itself.
  Property("Menus", [this] {
    if (!m_menus)
      m_menus = std::make_unique<CFxAcadPopupMenus>(Server(), this, Group());
    return CFxAcadApplication::PathOf(m_menus.get());
  });
  Property("Toolbars", [this] {
    if (!m_toolbars)
      m_toolbars = std::make_unique<CFxAcadToolbars>(Server(), this, Group());
    return CFxAcadApplication::PathOf(m_toolbars.get());
  });
  const QString files = tr("Menu groups cannot be unloaded or saved through automation.");
  for (const char* name : { "Unload", "Save", "SaveAs" })
    Unsupported(name, files);
}

// Defined here because the header only forward-declares the two collections, and unique_ptr needs
// their complete types to delete them.
CFxAcadMenuGroup::~CFxAcadMenuGroup() = default;

CFxUIGroup* CFxAcadMenuGroup::Group() const
{
  // After an unload the pointer may dangle, so it is compared by address only and handed out on a
  // match.
  if (!CFxAcadMenuGroups::IsRegistered(m_group))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu group of this object has been unloaded."));
  return m_group;
}

// ---- CFxAcadMenuGroups -------------------------------------------------------------------------

bool CFxAcadMenuGroups::IsRegistered(const CFxUIGroup* group)
{
  for (CFxUIGroup* g : groups())
    if (g == group)
      return true;
  return false;
}

CFxAcadMenuGroups::CFxAcadMenuGroups(CFxDBusServer* server, CFxAcadApplication* application)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("MenuGroups"))
    , m_application(application)
{
  Property("Count", [] { return QVariant(int(groups().size())); });
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  Property("Parent", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  On("Item", [this](CFxAutomationCall& call) {
    // A number (or a text that reads as one); a group's name is no index.
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    // One snapshot serves the range check and the lookups. With 3 groups, 0 to 2 are accepted and
    // 3 fails.
    const std::vector<CFxUIGroup*> all = groups();
    if (index >= all.size())
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("There is no menu group %1: %2 are loaded.").arg(index).arg(all.size()));
    std::unique_ptr<CFxAcadMenuGroup>& wrapper = m_wrappers[all[index]];
    if (!wrapper)
      wrapper = std::make_unique<CFxAcadMenuGroup>(Server(), this, all[index]);
    call.out << CFxAcadApplication::PathOf(wrapper.get());
  });
  // The group objects handed out so far, in the manager's order.
  On("List", [this](CFxAutomationCall& call) {
    // Looks up with find, so listing makes no objects; a wrapper whose group is gone stays in the
    // map but is left out.
    QList<QDBusObjectPath> paths;
    for (CFxUIGroup* group : groups())
      if (auto it = m_wrappers.find(group); it != m_wrappers.end())
        paths << QDBusObjectPath(it->second->Path());
    call.out << QVariant::fromValue(paths);
  });
  // Loads a partial customisation file as a group: the new group's object, or Failed saying
  // why (a file missing, unreadable or refused, a group loaded already).
  On("Load", [this](CFxAutomationCall& call) {
    CFxAutomationValues::AllowOptions(call, { "BaseMenu" });
    const QString file = call.in.value(0).toString();
    if (file.isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("MenuFileName is empty."));
    // Must be taken before the load: LoadGroupFile reports success and reasons but not the new
    // group, which is found by comparing lists.
    const std::vector<CFxUIGroup*> before = groups();
    QStringList reasons;
    if (!manager()->LoadGroupFile(CFxString(file), reasons)) {
      QStringList lines;
      // The first reasons the manager gave; a file in pieces may give many.
      for (const QString& reason : std::as_const(reasons))
        if (!reason.simplified().isEmpty() && lines.size() < 4)
          lines << reason.simplified();
      // The two-argument arg() fills both places in one pass, so a "%2" inside the file name is
      // not taken for a placeholder.
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                lines.isEmpty() ? tr("%1 was not loaded as a menu group.").arg(file)
                                                : tr("%1 was not loaded as a menu group: %2").arg(file, lines.join(QLatin1String("; "))));
    }
    // The list is ordered by name, so the new group need not be last: with A and C before and A,
    // B, C after, B is answered.
    for (CFxUIGroup* group : groups())
      if (std::find(before.begin(), before.end(), group) == before.end()) {
        std::unique_ptr<CFxAcadMenuGroup>& wrapper = m_wrappers[group];
        if (!wrapper)
          wrapper = std::make_unique<CFxAcadMenuGroup>(Server(), this, group);
        call.out << CFxAcadApplication::PathOf(wrapper.get());
        return;
      }
    // The load succeeded but no new pointer appeared: the answer is no object, not an error.
    call.out << CFxAcadApplication::PathOf(nullptr);
  });
}

CFxAcadMenuGroups::~CFxAcadMenuGroups() = default;
