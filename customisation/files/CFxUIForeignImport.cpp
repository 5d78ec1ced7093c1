// Import of customisation files of the foreign XML format ("cui"): a group's roots (commands,
// menus, tool bars, shortcuts, buttons, tablet menus, double-click actions, override keys),
// the pop menus filed by their aliases with their placeholders filled, and whole files with
// their workspaces. The file is hostile input: it is read through CFxUIXmlFile's checks, the
// filling of placeholders is bounded in depth, and what was skipped is reported.
#include "../CFxUIImpl.h"
#include "../model/CFxUIGroupImpl.h"
#include "../model/CFxUIItemDefinitionImpl.h"
#include "../model/CFxUIMenuItemImpl.h"
#include "../model/CFxUIWorkspaceImpl.h"
#include "../model/CFxUIXmlFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIImpl", text); }

// Deepest nesting of filled placeholders.
constexpr int kMaxPopupDepth = 32;

QDomElement Below(const QDomElement& e, const char* name) { return CFxUIXmlFile::FirstBelow(e, QString::fromLatin1(name)); }

// "POP" and a number from 1 to 499: a menu of the menu bar.
bool IsMenuAlias(const QString& alias)
{
  // The anchors refuse longer texts that merely contain an alias, and three digits at most keep
  // toInt from overflowing. "POP12" passes, while "POP0" and "POP500" match the pattern but fail
  // the range.
  static const QRegularExpression pop(QStringLiteral("^POP([0-9]{1,3})$"));
  const QRegularExpressionMatch m = pop.match(alias);
  return m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 499;
}
} // namespace

// Fills this entry from a PopMenuItem element. It returns false when the command is unknown to the
// group, and the caller then drops the entry, so the group's definitions must have been read
// before its menus.
bool CFxUIMenuItemImpl::ReadForeignItem(const QDomElement& e, CFxUIGroupImpl* group)
{
  m_uid = e.attribute(QStringLiteral("UID"));
  // A separator has no command, so it must return before the lookup below, which would refuse it.
  if (e.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
    MakeSeparator();
    return true;
  }
  m_name = Below(e, "NameRef").text();
  const QString id = Below(e, "MacroRef").attribute(QStringLiteral("MenuMacroID"));
  CFxUIItemDefinitionImpl* definition = group && !id.isEmpty() ? group->GetDefinitions().FindById(id) : nullptr;
  if (!definition)
    return false;
  SetDefinition(definition);
  return true;
}

// Reads one pop menu, taking its children in document order so that the entries keep their
// sequence. References to other pop menus become placeholders here, and ResolvePopupReferences
// fills them once all the menus are read.
void CFxUIMenuItemImpl::ReadForeign(const QDomElement& e, CFxUIGroupImpl* group, QStringList& skipped)
{
  m_uid = e.attribute(QStringLiteral("UID"));
  for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    // localName is empty for elements parsed without namespace processing, so the tag name stands
    // in for it.
    const QString name = child.localName().isEmpty() ? child.tagName() : child.localName();
    if (name == QLatin1String("Alias")) {
      RareToSet().aliases << child.text();
      if (group)
        group->RegisterMenuAlias(child.text(), this);
    } else if (name == QLatin1String("Name")) {
      m_name = child.text();
    } else if (name == QLatin1String("PopMenuItem")) {
      auto item = CFxUIItemFactory::Make<CFxUIMenuItemImpl>();
      item->SetGroup(group);
      // The collection owns the item only once Add has accepted it. Without the release the smart
      // pointer would delete a held item, and in the other case it frees the refused one.
      if (item->ReadForeignItem(child, group) && GetItems().Add(item.get()))
        item.release();
      else
        skipped << Tr("line %1: a menu entry names no command of the group; skipped").arg(CFxUIXmlFile::LineOf(child));
    } else if (name == QLatin1String("PopMenuRef")) {
      // The placeholder keeps its own UID, while pUID names the menu to be copied into it. That
      // menu may stand later in the file, so it is not looked up here.
      CFxUIItemFactory::Ptr<CFxUIMenuItemImpl> item(
          CFxUIItemFactory::NewMenuItem(Plain, QString(), QString(), child.attribute(QStringLiteral("UID"))));
      item->SetPopupReference(child.attribute(QStringLiteral("pUID")));
      if (GetItems().Add(item.get()))
        item.release();
    }
  }
}

// Fills the placeholders directly in this menu from popups, then descends into each filled one,
// since the copied menu can hold placeholders itself. Entries without a reference are passed over.
// The import starts at depth 0, so placeholders are filled at depths 0 to 31, and one met at depth
// 32 is reported and ends the work on that menu.
void CFxUIMenuItemImpl::ResolvePopupReferences(CFxUIMenuItemCollectionImpl& popups, int depth, QStringList& skipped)
{
  for (int i = 0; i < GetItems().GetCount(); ++i) {
    CFxUIMenuItemImpl* sub = GetItems().ItemAt(i);
    if (sub->GetPopupReference().isEmpty())
      continue;
    if (depth >= kMaxPopupDepth) {
      skipped << Tr("menus nested more than %1 deep; the deeper ones are left empty").arg(kMaxPopupDepth);
      return;
    }
    if (CFxUIMenuItemImpl* found = popups.FindByUID(sub->GetPopupReference())) {
      // The copy must be made before the source is deleted. Taking the source out of popups also
      // means that a menu referring to itself does not find that source again one level down.
      sub->CopyFrom(*found);
      if (popups.Remove(found))
        CFxUIItemFactory::Delete(found);
    }
    sub->ResolvePopupReferences(popups, depth + 1, skipped);
  }
}

// Reads the commands first, because menu entries are resolved against them by identifier, then
// each MenuRoot, and fills the placeholders last. Unusable parts do not stop the import: they are
// noted in the group's report and the result is still true. A caller reading several groups passes
// tabletCellsLeft so that they draw on one allowance; with null the group gets a full one of its
// own.
bool CFxUIGroupImpl::ImportForeignGroup(const QDomElement& element, qint64* tabletCellsLeft)
{
  QStringList skipped;
  qint64 ownCells = CFxUITabletMenuImpl::kMaxCells;
  qint64& cellsLeft = tabletCellsLeft ? *tabletCellsLeft : ownCells;
  m_definitions.ImportForeign(Below(element, "MacroGroup"), skipped);
  const QDomNodeList roots = element.elementsByTagName(QStringLiteral("MenuRoot"));
  // The pop menus that no alias files are the placeholders' sources; discarded at the end.
  CFxUIMenuItemCollectionImpl popups;
  popups.SetGroup(this);
  for (int r = 0; r < roots.count(); ++r) {
    const QDomElement root = roots.at(r).toElement();
    m_accelerators.ImportForeign(Below(root, "AcceleratorRoot"), this, skipped);
    m_tempOverrideKeys.ImportForeign(Below(root, "OverrideRoot"), this);
    // Button groups are matched by order alone: the first goes to collections[0], the fourth to
    // collections[3], and further ones are ignored so that the index stays within 0 to 3.
    const auto buttons = [&](const char* rootName, CFxUIButtonsCollectionImpl* collections) {
      QDomElement g = Below(root, rootName).firstChildElement(QStringLiteral("ButtonGroup"));
      for (int i = 0; i < 4 && !g.isNull(); ++i, g = g.nextSiblingElement(QStringLiteral("ButtonGroup")))
        collections[i].ImportForeign(g, this);
    };
    buttons("MouseButtonRoot", m_mouseButtons);
    buttons("DigitizerButtonRoot", m_tabletButtons);
    const QDomElement pops = Below(root, "PopMenuRoot");
    for (QDomElement p = pops.firstChildElement(QStringLiteral("PopMenu")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("PopMenu"))) {
      auto menu = CFxUIItemFactory::Make<CFxUIMenuItemImpl>();
      menu->SetGroup(this);
      menu->ReadForeign(p, this, skipped);
      const QStringList& aliases = menu->GetAliases();
      // One menu-bar alias is enough: a menu with "POP3" and some other alias goes to m_menus,
      // whereas one whose sole alias is "POP500" goes to m_contextMenus. Without an alias it
      // serves only to fill placeholders.
      CFxUIMenuItemCollectionImpl& target = aliases.isEmpty() ? popups
                                            : std::any_of(aliases.begin(), aliases.end(), IsMenuAlias) ? m_menus
                                                                                                       : m_contextMenus;
      if (target.Add(menu.get()))
        menu.release();
    }
    m_toolbars.ImportForeign(Below(root, "ToolbarRoot"), this);
    if (!m_tabletMenus.ImportForeign(Below(root, "TabletMenuRoot"), this, cellsLeft))
      skipped << Tr("a tablet menu with a negative size, or past %1 cells for the tablet menus of the file together, was skipped")
                     .arg(CFxUITabletMenuImpl::kMaxCells);
    m_doubleClickActions.ImportForeign(Below(root, "DoubleClickRoot"), this);
  }
  // This waits until the loop over the roots is done, as a placeholder may name a pop menu from a
  // later root.
  for (CFxUIMenuItemCollectionImpl* menus : {&m_contextMenus, &m_menus})
    for (int i = 0; i < menus->GetCount(); ++i)
      menus->ItemAt(i)->ResolvePopupReferences(popups, 0, skipped);
  // Messages without a line number, such as the one on nesting depth, can arise for several menus;
  // the user sees each text once.
  skipped.removeDuplicates();
  m_report << skipped;
  return true;
}

// Loads a file as this one group. An unreadable file leaves the group as it was, apart from the
// error added to its report. A name set beforehand wins over the one in the file.
bool CFxUIGroupImpl::LoadForeignFile(const QString& path)
{
  QDomDocument doc;
  QString error;
  if (!CFxUIXmlFile::Read(path, doc, error)) {
    m_report << error;
    return false;
  }
  const QDomElement group = Below(doc.documentElement(), "MenuGroup");
  if (m_name.isEmpty())
    m_name = group.attribute(QStringLiteral("Name"));
  // Tool bars take their object names from the id as they are read.
  if (!HasOwnId())
    m_id = (m_name.isEmpty() ? QFileInfo(path).baseName() : m_name).toUpper();
  return ImportForeignGroup(doc.documentElement());
}

// Collects the menus a workspace shows. The groups must be in the manager already, since an entry
// whose group or menu is not found is left out without a message. Identifiers are stored instead
// of pointers, so the list does not depend on the lifetime of the menu objects.
bool CFxUIWorkspaceImpl::ImportForeign(const QDomElement& element, const CFxUIImpl& manager)
{
  m_description = element.firstChildElement(QStringLiteral("Description")).text();
  const QDomElement pops = element.firstChildElement(QStringLiteral("WSPopRoot"));
  for (QDomElement p = pops.firstChildElement(QStringLiteral("WSPop")); !p.isNull();
       p = p.nextSiblingElement(QStringLiteral("WSPop"))) {
    CFxUIGroupImpl* group = manager.FindGroup(CFxString(p.attribute(QStringLiteral("MenuGroup"))));
    CFxUIMenuItemImpl* menu = group ? group->GetMenus().FindByUID(p.attribute(QStringLiteral("pUID"))) : nullptr;
    if (menu)
      m_rootMenus.emplace_back(group->GetId(), menu->GetUID());
  }
  return true;
}

// Reads a whole file in a fixed order: partial files, its own groups, workspace names, then
// workspace contents, which refer to the groups. The result is true once a MenuGroup or Workspace
// element was met, even if it was then refused or skipped. A file that does not exist gives false
// without a report entry.
bool CFxUIImpl::ImportForeignFile(const QString& path, bool main)
{
  QDomDocument doc;
  QString error;
  if (!QFileInfo::exists(path) || !CFxUIXmlFile::Read(path, doc, error)) {
    if (!error.isEmpty())
      m_report << error;
    return false;
  }
  const QDomElement top = doc.documentElement();
  bool read = false;
  const QDomElement common = Below(top, "CommonItems");
  for (QDomElement f = common.firstChildElement(QStringLiteral("PartialMenuFile")); !f.isNull();
       f = f.nextSiblingElement(QStringLiteral("PartialMenuFile"))) {
    const QString text = f.text().trimmed();
    // A relative name is taken from the folder of the importing file, not the current directory:
    // "sub/b.xml" named in "/data/a.xml" becomes "/data/sub/b.xml".
    LoadGroup(QDir::isAbsolutePath(text) ? text : QFileInfo(path).absoluteDir().filePath(text));
  }
  const QDomNodeList groups = top.elementsByTagName(QStringLiteral("MenuGroup"));
  // The tablet menus of all the file's groups share one bound.
  qint64 tabletCellsLeft = CFxUITabletMenuImpl::kMaxCells;
  for (int i = 0; i < groups.count(); ++i) {
    read = true;
    const QDomElement e = groups.at(i).toElement();
    auto group = std::make_unique<CFxUIGroupImpl>(e.attribute(QStringLiteral("Name")), path);
    // The id has to be set before the import, because tool bars build their object names from it.
    group->SetId(e.attribute(QStringLiteral("Name")).toUpper());
    group->SetMainGroup(main);
    group->ImportForeignGroup(e, &tabletCellsLeft);
    // The report is copied before AddGroup, which may take the group over, and so the messages of
    // a refused group are kept as well.
    m_report << group->GetReport();
    if (!AddGroup(group))
      // A refused group is freed, and the user hears of it.
      m_report << Tr("%1: the group \"%2\" is loaded already; the second one is skipped")
                      .arg(QDir::toNativeSeparators(path), e.attribute(QStringLiteral("Name")));
  }
  const QDomElement workspaces = Below(top, "WorkspaceRoot");
  const QDomNodeList configs = Below(workspaces, "WorkspaceConfigRoot").elementsByTagName(QStringLiteral("WorkspaceConfig"));
  for (int i = 0; i < configs.count(); ++i) {
    const QString name = configs.at(i).toElement().firstChildElement(QStringLiteral("Name")).text();
    // This pass only creates empty workspaces for the loop below to fill. A name that exists
    // already, or is listed twice, keeps the first workspace.
    if (!name.isEmpty() && !FindWorkspace(name))
      AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(name, QString()));
  }
  const QDomNodeList contents = workspaces.elementsByTagName(QStringLiteral("Workspace"));
  for (int i = 0; i < contents.count(); ++i) {
    read = true;
    const QDomElement e = contents.at(i).toElement();
    // A workspace the list did not name has no target: skipped.
    if (CFxUIWorkspaceImpl* ws = FindWorkspace(e.firstChildElement(QStringLiteral("Name")).text()))
      ws->ImportForeign(e, *this);
  }
  return read;
}
