#include "CFxAcadMenus.h"

#include "CFxAcadApplication.h"
#include "CFxAcadMenuGroups.h"
#include "CFxAutomationValues.h"
#include "CFxDIESELProvider.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadMenus", text);
}

QVariant applicationPath()
{
  return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject());
}

// The menu-item kinds of the type library.
enum { kMenuItem = 0, kMenuSeparator = 1, kMenuSubMenu = 2 };

// The menu's name without its mnemonic marks: a lone "&" goes, "&&" becomes "&".
QString withoutMnemonic(const QString& name)
{
  QString out;
  out.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (name.at(i) == QLatin1Char('&')) {
      if (i + 1 < name.size() && name.at(i + 1) == QLatin1Char('&'))
        out += name.at(++i);
      continue;
    }
    out += name.at(i);
  }
  return out;
}

CFxDocument* activeDocument()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents ? documents->GetActiveDocument() : nullptr;
}

void setText(const CFxUIMenuItem* item, CFxUIItemText which, const QVariant& value)
{
  if (!CFxAcadMenuModel::Manager()->SetMenuItemText(item, which, value.toString()))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu or entry of this object has been deleted."));
}

struct ShownMarks
{
  bool greyed = false;
  bool checked = false;
};

const QLatin1String kGreyMark("~"), kCheckMark("!.");

ShownMarks marksOf(const QString& text)
{
  ShownMarks marks;
  marks.greyed = text.startsWith(kGreyMark);
  marks.checked = !marks.greyed && text.startsWith(kCheckMark);
  return marks;
}

// The marks of the label as evaluated in the active drawing; a label with DIESEL in it and no
// drawing to evaluate it in shows its own text.
ShownMarks shownMarks(const CFxUIItemInfo& info)
{
  QString text = info.name;
  if (text.contains(QLatin1Char('$')))
    if (CFxDocument* document = activeDocument())
      if (const std::optional<CFxString> value = EvaluateFxDIESEL(document, CFxString(text), false))
        text = value->toQString();
  return marksOf(text);
}

enum class MenuMark { Greyed, Checked };

void setMark(const CFxUIMenuItem* entry, MenuMark which, bool on)
{
  using CFxAcadMenuModel::Info;
  const CFxUIItemInfo info = Info(entry);
  if (info.separator)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("A separator is neither greyed nor checked."));
  const ShownMarks before = shownMarks(info);
  const bool greyed = which == MenuMark::Greyed;
  if ((greyed ? before.greyed : before.checked) == on)
    return;
  if (on && (greyed ? before.checked : before.greyed))
    CFxAutomationError::Throw(CFxAutomationError::kFailed,
                              greyed ? tr("A checked entry cannot be greyed: take its check mark off first.")
                                     : tr("A greyed entry cannot be checked: enable it first."));
  const QLatin1String mark = greyed ? kGreyMark : kCheckMark;
  QString label = info.name;
  if (on)
    label.prepend(mark);
  else if (label.startsWith(mark))
    label.remove(0, mark.size());
  setText(entry, CFxUIItemText::Name, label);
  const ShownMarks after = shownMarks(Info(entry));
  const ShownMarks wanted{ greyed ? on : before.greyed, greyed ? before.checked : on };
  if (after.greyed != wanted.greyed || after.checked != wanted.checked) {
    setText(entry, CFxUIItemText::Name, info.name);
    CFxAutomationError::Throw(CFxAutomationError::kFailed,
                              tr("The entry's label decides through DIESEL whether it is greyed or checked: "
                                 "change its Label instead."));
  }
}

} // namespace

CFxUI* CFxAcadMenuModel::Manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  if (!ui)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("There is no customisation manager."));
  return ui;
}

CFxUIItemInfo CFxAcadMenuModel::Info(const CFxUIMenuItem* item)
{
  CFxUIItemInfo info;
  if (!Manager()->GetMenuItemInfo(item, info))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu or entry of this object has been deleted."));
  return info;
}

// ---- CFxAcadPopupMenuItem ----------------------------------------------------------------------

CFxAcadPopupMenuItem::CFxAcadPopupMenuItem(CFxDBusServer* server, CFxAcadPopupMenu* parent, CFxUIMenuItem* entry)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("PopupMenuItem"))
    , m_parent(parent)
    , m_entry(entry)
{
  using namespace CFxAcadMenuModel;
  Property("Application", [] { return applicationPath(); });
  Property("Parent", [this] { return CFxAcadApplication::PathOf(m_parent); });
  Property(
      "Label", [this] { return QVariant(Info(m_entry).name); },
      [this](const QVariant& v) { setText(m_entry, CFxUIItemText::Name, v); });
  Property(
      "TagString", [this] { return QVariant(Info(m_entry).uid); },
      [this](const QVariant& v) { setText(m_entry, CFxUIItemText::UID, v); });
  Property(
      "Macro", [this] { return QVariant(Info(m_entry).macro); },
      [this](const QVariant& v) { setText(m_entry, CFxUIItemText::Macro, v); });
  Property(
      "HelpString", [this] { return QVariant(Info(m_entry).helpString); },
      [this](const QVariant& v) { setText(m_entry, CFxUIItemText::HelpString, v); });
  // An entry is greyed or checked by its label's leading mark, as the menu shows it: "~" greys
  // it, else "!." checks it; an entry is never both. What is written adds or takes off the mark.
  // A state the label's DIESEL decides, or one that would need both marks, is refused unchanged.
  Property(
      "Enable", [this] { return QVariant(!shownMarks(Info(m_entry)).greyed); },
      [this](const QVariant& v) { setMark(m_entry, MenuMark::Greyed, !v.toBool()); });
  Property(
      "Check", [this] { return QVariant(shownMarks(Info(m_entry)).checked); },
      [this](const QVariant& v) { setMark(m_entry, MenuMark::Checked, v.toBool()); });
  // A separator says so, whatever it holds; an entry with entries of its own is a sub-menu.
  Property("Type", [this] {
    const CFxUIItemInfo info = Info(m_entry);
    return QVariant(info.separator ? kMenuSeparator : info.hasItems ? kMenuSubMenu : kMenuItem);
  });
  Property("SubMenu", [this] {
    const CFxUIItemInfo info = Info(m_entry);
    if (!info.hasItems || info.separator)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The entry has no sub-menu."));
    if (!m_subMenu)
      m_subMenu = std::make_unique<CFxAcadPopupMenu>(Server(), nullptr, m_entry);
    return CFxAcadApplication::PathOf(m_subMenu.get());
  });
  Property("Index", [this] {
    const CFxUIItemInfo info = Info(m_entry);
    if (!info.inList)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The entry belongs to no menu."));
    return QVariant(info.index);
  });
  // The text the user sees: the label evaluated as DIESEL in the active drawing, without a
  // leading "~" (greyed) or "!." (checked) mark.
  Property("Caption", [this] {
    QString text = Info(m_entry).name;
    CFxDocument* document = activeDocument();
    if (!document)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("A caption is evaluated in a drawing; none is open."));
    if (text.contains(QLatin1Char('$'))) {
      const std::optional<CFxString> value = EvaluateFxDIESEL(document, CFxString(text), false);
      if (!value)
        CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("DIESEL cannot be evaluated now."));
      text = value->toQString();
    }
    const ShownMarks marks = marksOf(text);
    return QVariant(text.mid(marks.greyed ? kGreyMark.size() : marks.checked ? kCheckMark.size() : 0));
  });
  // Out of its menu the entry is kept: this object still reads and changes it.
  On("Delete", [this](CFxAutomationCall&) {
    if (!Info(m_entry).inList || !Manager()->RemoveMenuEntry(m_entry))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The entry belongs to no menu."));
  });
  const QString never = tr("This member is not offered by Vexil.");
  Unsupported("Get.EndSubMenuLevel", never);
  Unsupported("Set.EndSubMenuLevel", never);
}

CFxAcadPopupMenuItem::~CFxAcadPopupMenuItem() = default;

// ---- CFxAcadPopupMenu --------------------------------------------------------------------------

CFxAcadPopupMenu::CFxAcadPopupMenu(CFxDBusServer* server, CFxAutomationObject* parent, CFxUIMenuItem* menu)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("PopupMenu"))
    , m_parent(parent)
    , m_menu(menu)
{
  using namespace CFxAcadMenuModel;
  Property("Application", [] { return applicationPath(); });
  Property("Parent", [this] {
    if (!m_parent)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("This menu has no parent object: it was reached through the menu bar or an entry."));
    return CFxAcadApplication::PathOf(m_parent);
  });
  Property("Count", [this] {
    Info(m_menu);
    return QVariant(int(Manager()->GetMenuEntries(m_menu).size()));
  });
  // An index with no entry answers no object ("/").
  On("Item", [this](CFxAutomationCall& call) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    Info(m_menu);
    const std::vector<CFxUIMenuItem*> entries = Manager()->GetMenuEntries(m_menu);
    if (index >= entries.size()) {
      call.out << CFxAcadApplication::PathOf(nullptr);
      return;
    }
    CFxUIMenuItem* entry = entries[index];
    call.out << CFxAcadApplication::PathOf(&WrapperOf(m_wrappers, entry, [&] {
      return std::make_unique<CFxAcadPopupMenuItem>(Server(), this, entry);
    }));
  });
  On("List", [this](CFxAutomationCall& call) {
    Info(m_menu);
    call.out << ListInOrder(Manager()->GetMenuEntries(m_menu), m_wrappers);
  });
  Property(
      "Name", [this] { return QVariant(Info(m_menu).name); },
      [this](const QVariant& v) { setText(m_menu, CFxUIItemText::Name, v); });
  Property("NameNoMnemonic", [this] { return QVariant(withoutMnemonic(Info(m_menu).name)); });
  Property("TagString", [this] { return QVariant(Info(m_menu).uid); });
  Property("ShortcutMenu", [this] {
    Info(m_menu);
    return QVariant(Manager()->IsContextMenu(m_menu));
  });
  // On the menu bar when a menu there has this menu's identifier.
  Property("OnMenuBar", [this] {
    const QString uid = Info(m_menu).uid;
    if (uid.isEmpty())
      return QVariant(false);
    CFxUIItemInfo info;
    for (CFxUIMenuItem* menu : Manager()->GetMenuBarMenus())
      if (Manager()->GetMenuItemInfo(menu, info) && info.uid == uid)
        return QVariant(true);
    return QVariant(false);
  });
  // A new entry goes at Index, or last when Index is at or past the end;
  // an Index that does not convert adds nothing.
  auto add = [this](CFxAutomationCall& call, CFxUIEntryKind kind) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    Info(m_menu);
    const QString label = kind == CFxUIEntryKind::Separator ? QString() : call.in.value(1).toString();
    const QString macro = kind == CFxUIEntryKind::Item ? call.in.value(2).toString() : QString();
    CFxUIMenuItem* entry = Manager()->AddMenuEntry(m_menu, index, kind, label, macro);
    if (!entry)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("No entry could be added to the menu."));
    return entry;
  };
  auto entryPath = [this](CFxUIMenuItem* entry) {
    return CFxAcadApplication::PathOf(&WrapperOf(m_wrappers, entry, [&] {
      return std::make_unique<CFxAcadPopupMenuItem>(Server(), this, entry);
    }));
  };
  On("AddMenuItem", [add, entryPath](CFxAutomationCall& call) { call.out << entryPath(add(call, CFxUIEntryKind::Item)); });
  On("AddSeparator",
     [add, entryPath](CFxAutomationCall& call) { call.out << entryPath(add(call, CFxUIEntryKind::Separator)); });
  // The new sub-menu's object has this menu as its parent.
  On("AddSubMenu", [this, add](CFxAutomationCall& call) {
    CFxUIMenuItem* entry = add(call, CFxUIEntryKind::SubMenu);
    call.out << CFxAcadApplication::PathOf(&WrapperOf(m_subMenus, entry, [&] {
      return std::make_unique<CFxAcadPopupMenu>(Server(), this, entry);
    }));
  });
  // At Index on the current workspace's menu bar, last when Index is at or past its end; a menu
  // already there stays where it is.
  On("InsertInMenuBar", [this](CFxAutomationCall& call) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    Info(m_menu);
    if (!Manager()->InsertInMenuBar(m_menu, index))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu of this object has been deleted."));
  });
  On("RemoveFromMenuBar", [this](CFxAutomationCall&) {
    Info(m_menu);
    if (!Manager()->RemoveFromMenuBar(m_menu))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu of this object has been deleted."));
  });
}

CFxAcadPopupMenu::~CFxAcadPopupMenu() = default;

// ---- CFxAcadPopupMenus -------------------------------------------------------------------------

CFxAcadPopupMenus::CFxAcadPopupMenus(CFxDBusServer* server, CFxAcadMenuGroup* parent, CFxUIGroup* group)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("PopupMenus"))
    , m_parent(parent)
    , m_group(group)
{
  using namespace CFxAcadMenuModel;
  Property("Application", [] { return applicationPath(); });
  Property("Parent", [this] { return CFxAcadApplication::PathOf(m_parent); });
  Property("Count", [this] { return QVariant(int(Menus().size())); });
  // A position, or a menu's name matched exactly ("&" and case count).
  On("Item", [this](CFxAutomationCall& call) {
    const std::vector<CFxUIMenuItem*> menus = Menus();
    QString what;
    CFxUIMenuItem* menu = ByIndexOrName(menus, call.in.value(0), [](CFxUIMenuItem* m) {
      CFxUIItemInfo info;
      return Manager()->GetMenuItemInfo(m, info) ? info.name : QString();
    }, what);
    if (!menu)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("The group has no menu %1: it has %2.").arg(what).arg(menus.size()));
    call.out << CFxAcadApplication::PathOf(&WrapperOf(m_wrappers, menu, [&] {
      return std::make_unique<CFxAcadPopupMenu>(Server(), this, menu);
    }));
  });
  On("List", [this](CFxAutomationCall& call) { call.out << ListInOrder(Menus(), m_wrappers); });
  // A new menu at the end of the group's menus, on no menu bar; names may repeat.
  On("Add", [this](CFxAutomationCall& call) {
    Menus();
    CFxUIMenuItem* menu = Manager()->AddGroupMenu(m_group, call.in.value(0).toString());
    if (!menu)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("No menu could be added to the group."));
    call.out << CFxAcadApplication::PathOf(&WrapperOf(m_wrappers, menu, [&] {
      return std::make_unique<CFxAcadPopupMenu>(Server(), this, menu);
    }));
  });
  // The group's first menu of that exact name goes at Index on the menu bar (last when Index is
  // at or past its end); no such menu changes nothing.
  On("InsertMenuInMenuBar", [this](CFxAutomationCall& call) {
    const QString name = call.in.value(0).toString();
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(1), "Index");
    CFxUIItemInfo info;
    for (CFxUIMenuItem* menu : Menus())
      if (Manager()->GetMenuItemInfo(menu, info) && info.name == name) {
        Manager()->InsertInMenuBar(menu, index);
        return;
      }
  });
  // By position on the menu bar or by exact name; the menu may be of any group. Nothing found
  // changes nothing.
  On("RemoveMenuFromMenuBar", [](CFxAutomationCall& call) {
    QString what;
    CFxUIMenuItem* menu = ByIndexOrName(Manager()->GetMenuBarMenus(), call.in.value(0), [](CFxUIMenuItem* m) {
      CFxUIItemInfo info;
      return Manager()->GetMenuItemInfo(m, info) ? info.name : QString();
    }, what);
    if (menu)
      Manager()->RemoveFromMenuBar(menu);
  });
}

CFxAcadPopupMenus::~CFxAcadPopupMenus() = default;

std::vector<CFxUIMenuItem*> CFxAcadPopupMenus::Menus() const
{
  if (!CFxAcadMenuGroups::IsRegistered(m_group))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu group of these menus has been unloaded."));
  return CFxAcadMenuModel::Manager()->GetGroupMenus(m_group);
}

// ---- CFxAcadMenuBar ----------------------------------------------------------------------------

CFxAcadMenuBar::CFxAcadMenuBar(CFxDBusServer* server)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("MenuBar"))
{
  using namespace CFxAcadMenuModel;
  Property("Application", [] { return applicationPath(); });
  Property("Parent", [] { return applicationPath(); });
  // The current workspace's menus, also while no drawing is open and the window shows the
  // start-up menus.
  Property("Count", [] { return QVariant(int(Manager()->GetMenuBarMenus().size())); });
  On("Item", [this](CFxAutomationCall& call) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    const std::vector<CFxUIMenuItem*> menus = Manager()->GetMenuBarMenus();
    if (index >= menus.size())
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("There is no menu %1 on the menu bar: it holds %2.").arg(index).arg(menus.size()));
    CFxUIMenuItem* menu = menus[index];
    // The menu bar's own objects have no parent.
    call.out << CFxAcadApplication::PathOf(&WrapperOf(m_wrappers, menu, [&] {
      return std::make_unique<CFxAcadPopupMenu>(Server(), nullptr, menu);
    }));
  });
  On("List", [this](CFxAutomationCall& call) { call.out << ListInOrder(Manager()->GetMenuBarMenus(), m_wrappers); });
}

CFxAcadMenuBar::~CFxAcadMenuBar() = default;
