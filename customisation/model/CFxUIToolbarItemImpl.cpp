/*
 * Holds one tool bar or one button, which share a type, and ties it to the Qt object that shows
 * it. The topLevel flag tells the two apart when reading and writing: placement, visibility
 * defaults and matrix state are handled for tool bars alone. The matrix state goes to the
 * profile's settings under the tool bar's UID, not to the XML. SetGroup has to run before buttons
 * are added, since it makes the list of buttons an owning one. The visibility and lock setters
 * store their flag first and then pass the change to the interface manager, if there is one.
 */
#include "CFxUIToolbarItemImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIItemDefinitionImpl.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "OdResBuf.h"

#include <QAction>
#include <QDomDocument>
#include <QToolBar>

namespace {
// A missing key, a null value and a value that is not an integer give 0, so callers cannot tell
// them from a stored 0.
int ReadInt(const CFxSettings* settings, const QString& group, const char* key)
{
  const CFxString k(QString::fromLatin1(key));
  if (!settings->Contains(CFxString(group), k))
    return 0;
  OdResBufPtr value = settings->GetResBufValue(CFxString(group), k, 1);
  if (value.isNull())
    return 0;
  switch (value->restype()) {
  case OdResBuf::kRtInt16: return value->getInt16();
  case OdResBuf::kRtInt32: return value->getInt32();
  default: return 0;
  }
}

void WriteInt(CFxSettings* settings, const QString& group, const char* key, int value)
{
  settings->SetResBufValue(CFxString(group), CFxString(QString::fromLatin1(key)),
                           OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(value)));
}

QString Bool(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

// The button list starts as one that only refers to its items; SetGroup turns it into an owning
// one.
CFxUIToolbarItemImpl::CFxUIToolbarItemImpl(int type, QString uid)
    : m_uid(std::move(uid)), m_items(this, false), m_type(type)
{
}

namespace {
// The hooks are shared by the items of the whole program and stay null until SetMatrixHooks is
// called, so they are tested before use.
CFxUIToolbarItemImpl::MatrixIndexLookup s_matrixIndexLookup = nullptr;
CFxUIToolbarItemImpl::MatrixItemGoing s_matrixItemGoing = nullptr;
} // namespace

void CFxUIToolbarItemImpl::SetRealisedToolBar(QToolBar* bar)
{
  // Whatever made the new one, the former tool bar must not keep a pointer to this item, which
  // may go before the tool bar is deleted.
  if (QToolBar* former = m_toolBar.data(); former && former != bar)
    QMetaObject::invokeMethod(former, "ForgetItem", Qt::DirectConnection);
  m_toolBar = bar;
}

CFxUIToolbarItemImpl::~CFxUIToolbarItemImpl()
{
  // The realised tool bar must not outlive the item it shows.
  if (QToolBar* bar = m_toolBar.data()) {
    // The bar lives on until the event loop carries out deleteLater, so it must let go of the item
    // now; the direct connection makes the call finish before the next line.
    QMetaObject::invokeMethod(bar, "ForgetItem", Qt::DirectConnection);
    // With its name cleared, the waiting bar is no longer found by a lookup for that object name.
    bar->setObjectName(QString());
    bar->hide();
    bar->deleteLater();
  }
  if (s_matrixItemGoing && !m_parent)
    s_matrixItemGoing(this);
  m_items.Clear(true);
}

void CFxUIToolbarItemImpl::AddAlias(const QString& alias)
{
  if (!alias.isEmpty())
    m_aliases << alias;
}

// A call also passes the group on to the buttons already held.
void CFxUIToolbarItemImpl::SetGroup(CFxUIGroup* handle)
{
  CFxUIGroupImpl* group = GroupImplOf(handle);
  m_group = group;
  m_items.SetOwning(true);
  m_items.SetGroup(group);
  BindDefinitionToGroup();
}

void CFxUIToolbarItemImpl::MakeSeparator()
{
  SetDefinition(nullptr);
  m_name.clear();
}

// A non-empty reference makes the item a flyout; an empty one leaves the type as it was.
void CFxUIToolbarItemImpl::SetDefinitionRef(const QString& ref)
{
  m_definitionRef = ref;
  if (!ref.isEmpty())
    m_type = Flyout;
}

void CFxUIToolbarItemImpl::SetAction(QAction* action)
{
  // The action and the widget share this one field, so setting either replaces the other.
  m_realised = action;
  if (action && !m_name.isEmpty())
    action->setToolTip(m_name);
}

void CFxUIToolbarItemImpl::SetWidget(QWidget* widget) { m_realised = widget; }

// Null unless the item is a button realised as an action. Without a definition the action comes
// back with its icon and texts unchanged.
QAction* CFxUIToolbarItemImpl::UpdateAction(bool large)
{
  auto* action = qobject_cast<QAction*>(m_realised.data());
  if (m_type != Button || !action)
    return nullptr;
  // The action refers to the definition by the item only: a definition freed by a reload is
  // never reached through an action.
  if (CFxUIItemDefinitionImpl* d = GetDefinition()) {
    action->setIcon(large ? d->GetLargeIcon() : d->GetSmallIcon());
    // The item's own name goes before the definition's.
    action->setToolTip(m_name.isEmpty() ? d->GetName() : m_name);
    action->setStatusTip(d->GetDescription());
  }
  return action;
}

void CFxUIToolbarItemImpl::SetMatrixHooks(MatrixIndexLookup lookup, MatrixItemGoing going)
{
  s_matrixIndexLookup = lookup;
  s_matrixItemGoing = going;
}

QString CFxUIToolbarItemImpl::MatrixSettingsGroup(const QString& uid)
{
  return QStringLiteral("preferences_matrixtoolbar/toolbars/") + uid;
}

// Null when a link of the chain is missing. ReadXml and WriteXml accept a null settings pointer
// and then leave the matrix state alone.
CFxSettings* CFxUIToolbarItemImpl::CurrentProfileSettings()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

void CFxUIToolbarItemImpl::ReadXml(const QDomElement& e, CFxUIGroupImpl* group, bool topLevel,
                                   CFxSettings* matrixSettings)
{
  m_uid = e.attribute(QStringLiteral("UID"));
  const QString ref = e.attribute(QStringLiteral("definition_ref"));
  CFxUIItemDefinitionImpl* definition = group && !ref.isEmpty() ? group->GetDefinitions().FindById(ref) : nullptr;
  SetDefinition(definition);
  // The order matters: the type starts as Button, an unresolved reference changes it to Flyout,
  // and a "type" attribute, read further down, overrides both.
  m_type = Button;
  // The reference is kept although the group has no such definition, so WriteXml can write it
  // back.
  if (!definition && !ref.isEmpty())
    SetDefinitionRef(ref);
  m_name = e.attribute(QStringLiteral("name"));
  // Group id "G" and UID "TTB_12" give "G_TTB_12".
  if (topLevel)
    m_objectName = (group ? group->GetId() : QString()) + QLatin1Char('_') + m_uid;
  m_items.ReadXml(e, group, false, matrixSettings);
  if (e.hasAttribute(QStringLiteral("type")))
    m_type = e.attribute(QStringLiteral("type")).toInt();
  if (topLevel) {
    // The defaults differ: without its attribute a tool bar is off by default, but it is movable.
    m_onByDefault = e.attribute(QStringLiteral("on_by_default")) == QLatin1String("true");
    m_movable = e.attribute(QStringLiteral("movable")) != QLatin1String("false");
    if (matrixSettings) {
      const QString settingsGroup = MatrixSettingsGroup(m_uid);
      // The existence of the settings group is itself the flag; WriteXml removes the group for a
      // tool bar outside the matrix.
      m_inMatrix = !m_uid.isEmpty() && matrixSettings->HasGroup(CFxString(settingsGroup));
      if (m_inMatrix) {
        m_expandedInMatrix = ReadInt(matrixSettings, settingsGroup, "expanded") != 0;
        m_matrixIndex = ReadInt(matrixSettings, settingsGroup, "index");
        m_visibleInMatrix = ReadInt(matrixSettings, settingsGroup, "visible") != 0;
      } else {
        m_expandedInMatrix = true;
      }
    }
    // A missing, unreadable or zero orientation keeps the present value.
    if (const int orientation = e.attribute(QStringLiteral("orientation")).toInt())
      m_orientation = orientation;
    m_defaultX = e.attribute(QStringLiteral("def_x_location")).toInt();
    m_defaultY = e.attribute(QStringLiteral("def_y_location")).toInt();
    m_rows = e.attribute(QStringLiteral("rows")).toInt();
    m_dockRow = e.attribute(QStringLiteral("dock_row")).toInt();
    m_dockColumn = e.attribute(QStringLiteral("dock_column")).toInt();
  }
  m_obsolete = e.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool CFxUIToolbarItemImpl::WriteXml(QDomElement& parent, bool topLevel, CFxSettings* matrixSettings) const
{
  // A transient item leaves no element behind, and its buttons are not written either.
  if (m_transient)
    return false;
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("toolbar"));
  parent.appendChild(e);
  if (!m_uid.isEmpty())
    e.setAttribute(QStringLiteral("UID"), m_uid);
  e.setAttribute(QStringLiteral("name"), m_name);
  e.setAttribute(QStringLiteral("definition_ref"), GetDefinition() ? GetDefinition()->GetId() : m_definitionRef);
  // Left out for a button because ReadXml assumes that type, unless the reference cannot be
  // resolved.
  if (m_type != Button)
    e.setAttribute(QStringLiteral("type"), m_type);
  if (topLevel) {
    e.setAttribute(QStringLiteral("on_by_default"), Bool(m_onByDefault));
    e.setAttribute(QStringLiteral("movable"), Bool(m_movable));
    // The tool-matrix state belongs to the profile, not to the file; without a profile it is
    // left as it was.
    if (matrixSettings && !m_uid.isEmpty()) {
      const QString settingsGroup = MatrixSettingsGroup(m_uid);
      if (m_inMatrix) {
        WriteInt(matrixSettings, settingsGroup, "expanded", m_expandedInMatrix ? 1 : 0);
        // The block's present place; a program without a tool matrix keeps the index it read.
        int index = m_matrixIndex;
        // The index is preset to the stored one, so a lookup that writes nothing leaves that value
        // in force.
        if (s_matrixIndexLookup)
          s_matrixIndexLookup(m_uid, &index);
        WriteInt(matrixSettings, settingsGroup, "index", index);
        WriteInt(matrixSettings, settingsGroup, "visible", m_visibleInMatrix ? 1 : 0);
      } else {
        matrixSettings->RemoveGroup(CFxString(settingsGroup));
      }
    }
    e.setAttribute(QStringLiteral("orientation"), m_orientation);
    e.setAttribute(QStringLiteral("def_x_location"), m_defaultX);
    e.setAttribute(QStringLiteral("def_y_location"), m_defaultY);
    e.setAttribute(QStringLiteral("rows"), m_rows);
    e.setAttribute(QStringLiteral("dock_row"), m_dockRow);
    e.setAttribute(QStringLiteral("dock_column"), m_dockColumn);
  }
  if (m_obsolete)
    e.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  m_items.WriteXml(e, false, matrixSettings);
  return true;
}

namespace {
// An element's name without its namespace, parsed with namespaces or not.
QString LocalName(const QDomNode& node)
{
  const QString local = node.localName();
  return local.isEmpty() ? node.nodeName().section(QLatin1Char(':'), -1) : local;
}

// The first element below (at any depth) of that local name.
QDomElement FirstDescendant(const QDomElement& element, const QString& name)
{
  // The search goes depth first: a match deep inside an earlier child is found before a later
  // child that matches directly.
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (LocalName(child) == name)
      return child;
    const QDomElement below = FirstDescendant(child, name);
    if (!below.isNull())
      return below;
  }
  return QDomElement();
}
} // namespace

bool CFxUIToolbarItemImpl::ReadForeign(const QDomElement& element, CFxUIGroupImpl* group)
{
  m_uid = element.attribute(QStringLiteral("UID"));
  if (element.attribute(QStringLiteral("ToolbarVisible")) == QLatin1String("show"))
    m_visible = true;
  // Only direct children are looked at, so the name of a button is not taken for the name of the
  // tool bar.
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString name = LocalName(child);
    if (name == QLatin1String("Alias")) {
      AddAlias(child.text());
    } else if (name == QLatin1String("Name")) {
      m_name = child.text();
    } else if (name == QLatin1String("ToolbarButton")) {
      CFxUIToolbarItemImpl* button = CFxUIItemFactory::NewToolbarItem(Button);
      button->SetGroup(group);
      // A button that names no definition of the group is deleted; separators need none and are
      // kept.
      if (button->ReadForeignButton(child, group) && m_items.Add(button))
        button->SetParent(this);
      else
        CFxUIItemFactory::Delete(button);
    }
  }
  m_objectName = (group ? group->GetId() : QString()) + QLatin1Char('_') + m_uid;
  return false;
}

bool CFxUIToolbarItemImpl::ReadForeignButton(const QDomElement& element, CFxUIGroupImpl* group)
{
  m_uid = element.attribute(QStringLiteral("UID"));
  // Handled before the definition is looked up, since a missing definition would reject the
  // separator. Its UID has already been read and stays.
  if (element.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
    MakeSeparator();
    return true;
  }
  // The name and the macro reference may be nested at any depth below the button.
  m_name = FirstDescendant(element, QStringLiteral("Name")).text();
  const QString id = FirstDescendant(element, QStringLiteral("MacroRef")).attribute(QStringLiteral("MenuMacroID"));
  CFxUIItemDefinitionImpl* definition = group && !id.isEmpty() ? group->GetDefinitions().FindById(id) : nullptr;
  if (!definition)
    return false;
  SetDefinition(definition);
  return true;
}

// The flag is kept even when no manager is running; with one, the locks are applied again at once.
void CFxUIToolbarItemImpl::SetMovable(bool on)
{
  m_movable = on;
  CFxSystemServices* services = GetFxSystemServices();
  if (auto* manager = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr)
    manager->ApplyToolbarLocks();
}

void CFxUIToolbarItemImpl::SetVisible(bool on)
{
  // Compared before the flag is overwritten, as the handlers are told only of a real change.
  const bool changed = m_visible != on;
  m_visible = on;
  CFxSystemServices* services = GetFxSystemServices();
  auto* manager = services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr;
  if (!manager)
    return;
  // Runs even when the flag did not change, so a repeated call still passes the wanted state to
  // the manager. Items without an object name, such as buttons read from a file, are left out.
  if (!m_objectName.isEmpty())
    manager->SetToolbarShown(this, on);
  if (changed)
    manager->Notify([this, on](CFxUIEventHandler* h) { h->OnToolbarVisibilityChanged(this, on); });
}
