#include "CFxAcadToolbars.h"

#include "CFxAcadApplication.h"
#include "CFxAcadMenuGroups.h"
#include "CFxAcadMenus.h"
#include "CFxAutomationValues.h"
#include "CFxUI.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadToolbars", text);
}

QVariant applicationPath()
{
  return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject());
}

// The button kinds of the type library.
enum { kButton = 0, kSeparator = 1, kControl = 2, kFlyout = 3 };

CFxUIItemInfo info(const CFxUIToolbarItem* item)
{
  CFxUIItemInfo out;
  if (!CFxAcadMenuModel::Manager()->GetToolbarItemInfo(item, out))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The tool bar or button of this object has been deleted."));
  return out;
}

void setText(const CFxUIToolbarItem* item, CFxUIItemText which, const QVariant& value)
{
  if (!CFxAcadMenuModel::Manager()->SetToolbarItemText(item, which, value.toString()))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The tool bar or button of this object has been deleted."));
}

} // namespace

// ---- CFxAcadToolbarItem ------------------------------------------------------------------------

CFxAcadToolbarItem::CFxAcadToolbarItem(CFxDBusServer* server, CFxAcadToolbar* parent, CFxUIToolbarItem* button)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("ToolbarItem"))
    , m_parent(parent)
    , m_button(button)
{
  Property("Application", [] { return applicationPath(); });
  // Flyout answers the tool bar that holds the button, as Parent does.
  for (const char* name : { "Parent", "Flyout" })
    Property(name, [this] { return CFxAcadApplication::PathOf(m_parent); });
  Property(
      "Name", [this] { return QVariant(info(m_button).name); },
      [this](const QVariant& v) { setText(m_button, CFxUIItemText::Name, v); });
  Property(
      "TagString", [this] { return QVariant(info(m_button).uid); },
      [this](const QVariant& v) { setText(m_button, CFxUIItemText::UID, v); });
  Property(
      "Macro", [this] { return QVariant(info(m_button).macro); },
      [this](const QVariant& v) { setText(m_button, CFxUIItemText::Macro, v); });
  Property(
      "HelpString", [this] { return QVariant(info(m_button).helpString); },
      [this](const QVariant& v) { setText(m_button, CFxUIItemText::HelpString, v); });
  // Its kind as the model keeps it: a separator, a control, a flyout (which shows another tool
  // bar's buttons by reference, or holds buttons of its own), else a button.
  Property("Type", [this] {
    const CFxUIItemInfo i = info(m_button);
    if (i.separator)
      return QVariant(kSeparator);
    if (i.type == 1)
      return QVariant(kControl);
    return QVariant(i.type == 2 || i.hasItems ? kFlyout : kButton);
  });
  // The position in its tool bar; the number of the tool bar's buttons when it is not among them.
  Property("Index", [this] {
    const CFxUIItemInfo i = info(m_button);
    if (!i.inList)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The button belongs to no tool bar."));
    return QVariant(i.index);
  });
  On("GetBitmaps", [this](CFxAutomationCall& call) {
    const CFxUIItemInfo i = info(m_button);
    call.out << i.smallIcon << i.largeIcon;
  });
  // Both icon names of the button's definition; the shown button loads its icon anew. A
  // button without a definition (a separator) changes nothing.
  On("SetBitmaps", [this](CFxAutomationCall& call) {
    if (!CFxAcadMenuModel::Manager()->SetToolbarButtonImages(m_button, call.in.value(0).toString(),
                                                             call.in.value(1).toString()))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The tool bar or button of this object has been deleted."));
  });
  // Off its tool bar the button is kept: this object still reads it.
  On("Delete", [this](CFxAutomationCall&) {
    if (!info(m_button).inList || !CFxAcadMenuModel::Manager()->RemoveToolbarItem(m_button))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The button belongs to no tool bar."));
  });
  Unsupported("AttachToolbarToFlyout", tr("This member is not offered by Vexil."));
}

// ---- CFxAcadToolbar ----------------------------------------------------------------------------

CFxAcadToolbar::CFxAcadToolbar(CFxDBusServer* server, CFxAcadToolbars* parent, CFxUIToolbarItem* toolbar)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Toolbar"))
    , m_parent(parent)
    , m_toolbar(toolbar)
{
  using namespace CFxAcadMenuModel;
  Property("Application", [] { return applicationPath(); });
  Property("Parent", [this] { return CFxAcadApplication::PathOf(m_parent); });
  Property("Count", [this] {
    info(m_toolbar);
    return QVariant(int(Manager()->GetToolbarButtons(m_toolbar).size()));
  });
  // An index with no button answers no object ("/").
  On("Item", [this](CFxAutomationCall& call) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    info(m_toolbar);
    const std::vector<CFxUIToolbarItem*> buttons = Manager()->GetToolbarButtons(m_toolbar);
    if (index >= buttons.size()) {
      call.out << CFxAcadApplication::PathOf(nullptr);
      return;
    }
    CFxUIToolbarItem* button = buttons[index];
    CFxAcadToolbarItem& wrapper = WrapperOf(m_wrappers, button, [&] {
      return std::make_unique<CFxAcadToolbarItem>(Server(), this, button);
    });
    wrapper.SetParent(this);
    wrapper.SetToolbarItem(button);
    call.out << CFxAcadApplication::PathOf(&wrapper);
  });
  On("List", [this](CFxAutomationCall& call) {
    info(m_toolbar);
    call.out << ListInOrder(Manager()->GetToolbarButtons(m_toolbar), m_wrappers);
  });
  // A new name shows at the tool bar's next realisation; a shown tool bar keeps its title.
  Property(
      "Name", [this] { return QVariant(info(m_toolbar).name); },
      [this](const QVariant& v) { setText(m_toolbar, CFxUIItemText::Name, v); });
  Property("TagString", [this] { return QVariant(info(m_toolbar).uid); });
  // Shown or hidden as the user's own toggle does it; a tool bar made by Add is realised when it
  // is first shown.
  Property(
      "Visible", [this] { return QVariant(info(m_toolbar).visible); },
      [this](const QVariant& v) {
        if (!Manager()->SetToolbarVisible(m_toolbar, v.toBool()))
          CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The tool bar or button of this object has been deleted."));
      });
  const QString never = tr("This member is not offered by Vexil.");
  for (const char* name : { "Get.DockStatus", "Get.LargeButtons", "Get.left", "Set.left", "Get.top", "Set.top",
                            "Get.Width", "Get.Height", "Get.FloatingRows", "Set.FloatingRows", "Get.HelpString",
                            "Set.HelpString", "Dock", "Float" })
    Unsupported(name, never);
  // A new button goes at Index, or last when Index is at or past the end;
  // an Index that does not convert adds nothing. Every button made here is a plain button.
  auto add = [this](CFxAutomationCall& call, bool separator) {
    const unsigned short index = CFxAutomationValues::ToIndex(call.in.value(0), "Index");
    if (!separator)
      CFxAutomationValues::AllowOptions(call, { "FlyoutButton" });
    info(m_toolbar);
    CFxUIToolbarItem* button =
        separator ? Manager()->AddToolbarButton(m_toolbar, index, QString(), QString(), QString(), true)
                  : Manager()->AddToolbarButton(m_toolbar, index, call.in.value(1).toString(),
                                                call.in.value(2).toString(), call.in.value(3).toString(), false);
    if (!button)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("No button could be added to the tool bar."));
    CFxAcadToolbarItem& wrapper = WrapperOf(m_wrappers, button, [&] {
      return std::make_unique<CFxAcadToolbarItem>(Server(), this, button);
    });
    call.out << CFxAcadApplication::PathOf(&wrapper);
  };
  On("AddToolbarButton", [add](CFxAutomationCall& call) { add(call, false); });
  On("AddSeparator", [add](CFxAutomationCall& call) { add(call, true); });
  // Out of its group the tool bar is out of sight; this object still reads it.
  On("Delete", [this](CFxAutomationCall&) {
    info(m_toolbar);
    if (!Manager()->RemoveToolbarItem(m_toolbar))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The tool bar belongs to no menu group."));
  });
}

CFxAcadToolbar::~CFxAcadToolbar() = default;

// ---- CFxAcadToolbars ---------------------------------------------------------------------------

CFxAcadToolbars::CFxAcadToolbars(CFxDBusServer* server, CFxAcadMenuGroup* parent, CFxUIGroup* group)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Toolbars"))
    , m_parent(parent)
    , m_group(group)
{
  using namespace CFxAcadMenuModel;
  Property("Application", [] { return applicationPath(); });
  Property("Parent", [this] { return CFxAcadApplication::PathOf(m_parent); });
  Property("Count", [this] { return QVariant(int(Toolbars().size())); });
  // A position, or a tool bar's name matched exactly.
  On("Item", [this](CFxAutomationCall& call) {
    const std::vector<CFxUIToolbarItem*> toolbars = Toolbars();
    QString what;
    CFxUIToolbarItem* toolbar = ByIndexOrName(toolbars, call.in.value(0), [](CFxUIToolbarItem* t) {
      CFxUIItemInfo i;
      return Manager()->GetToolbarItemInfo(t, i) ? i.name : QString();
    }, what);
    if (!toolbar)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("The group has no tool bar %1: it has %2.").arg(what).arg(toolbars.size()));
    CFxAcadToolbar& wrapper = WrapperOf(m_wrappers, toolbar, [&] {
      return std::make_unique<CFxAcadToolbar>(Server(), this, toolbar);
    });
    wrapper.SetParent(this);
    wrapper.SetToolbarItem(toolbar);
    call.out << CFxAcadApplication::PathOf(&wrapper);
  });
  On("List", [this](CFxAutomationCall& call) { call.out << ListInOrder(Toolbars(), m_wrappers); });
  const QString never = tr("This member is not offered by Vexil.");
  Unsupported("Get.LargeButtons", never);
  Unsupported("Set.LargeButtons", never);
  // A new tool bar at the end of the group's tool bars, hidden until made visible.
  On("Add", [this](CFxAutomationCall& call) {
    Toolbars();
    CFxUIToolbarItem* toolbar = Manager()->AddGroupToolbar(m_group, call.in.value(0).toString());
    if (!toolbar)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("No tool bar could be added to the group."));
    CFxAcadToolbar& wrapper = WrapperOf(m_wrappers, toolbar, [&] {
      return std::make_unique<CFxAcadToolbar>(Server(), this, toolbar);
    });
    call.out << CFxAcadApplication::PathOf(&wrapper);
  });
}

CFxAcadToolbars::~CFxAcadToolbars() = default;

std::vector<CFxUIToolbarItem*> CFxAcadToolbars::Toolbars() const
{
  if (!CFxAcadMenuGroups::IsRegistered(m_group))
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The menu group of these tool bars has been unloaded."));
  return CFxAcadMenuModel::Manager()->GetGroupToolbars(m_group);
}
