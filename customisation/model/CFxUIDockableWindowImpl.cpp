/*
 * Holds the stored state of one dock and moves it between the live widget, the workspace file and
 * change records. The widget is found by object name among the main window's docks, and an entry
 * without one still keeps and writes its state. UpdateVisibility copies from the widget and
 * ApplyPlacement to it; reading XML or applying a record alters only the stored values, so
 * ApplyPlacement has to follow before the change shows.
 */
#include "CFxUIDockableWindowImpl.h"

#include "../files/CFxUIChangeRecords.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include <QDockWidget>

CFxUIDockableWindowImpl::CFxUIDockableWindowImpl(const QString& objectName)
{
  // The object name serves as the name until a dock is found, whose title then replaces it.
  m_name = objectName;
  BindDockWidget(objectName);
}

CFxUIDockableWindowImpl* CFxUIDockableWindowImpl::FromDock(QWidget* dock)
{
  // The empty name makes the constructor skip its search, as the dock is already known. The caller
  // owns the entry, and the dock must not be null.
  auto* entry = new CFxUIDockableWindowImpl(QString());
  entry->m_objectName = dock->objectName();
  entry->m_name = dock->windowTitle();
  entry->m_dock = dock;
  auto* qdock = qobject_cast<QDockWidget*>(dock);
  // Qt's area bits are the same 1, 2, 4 and 8, so a dock allowed left and right gives 3. A widget
  // that is no QDockWidget gets all four.
  entry->m_available = qdock ? int(qdock->allowedAreas()) & 15 : 15;
  // isHidden tells the dock's own state: one set to show inside a main window that is still hidden
  // counts as visible.
  entry->m_visible = !dock->isHidden();
  return entry;
}

QList<QWidget*> CFxUIDockableWindowImpl::MainWindowDocks()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (!frame)
    return {};
  // The docks of the main window's mode: with documents in frames of their own a dock is a
  // window of its own, no dock widget of the main window.
  QList<QWidget*> out = frame->GetDockWindows();
  // When the frame lists no docks, the QDockWidgets directly below the main window are taken;
  // nested ones are left out.
  if (out.isEmpty())
    if (QWidget* window = frame->GetMainWindow())
      for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        out << dock;
  return out;
}

void CFxUIDockableWindowImpl::SetDockVisible(QWidget* dock, bool visible)
{
  if (!dock)
    return;
  QWidget* window = dock->parentWidget();
  auto* qdock = qobject_cast<QDockWidget*>(dock);
  // A dock class may refuse to show while the main window is hidden; the plain dock's own
  // visibility then makes it show with the window.
  if (visible && qdock && window && window->isHidden())
    qdock->QDockWidget::setVisible(true);
  else
    dock->setVisible(visible);
}

bool CFxUIDockableWindowImpl::SetOrientation(int value)
{
  // One common bit is enough, and the whole value is then stored. With 3 available, 2 is accepted
  // and 4 refused, because 4 & 3 is 0; a value of 0 is refused whatever is available.
  if (!(value & m_available))
    return false;
  m_orientation = value;
  return true;
}

void CFxUIDockableWindowImpl::BindDockWidget(const QString& objectName)
{
  // The name is kept even when no dock matches, so a later sync can still bind the entry by it.
  m_objectName = objectName;
  // Without this an entry with no name would bind to the first dock that has none.
  if (objectName.isEmpty())
    return;
  for (QWidget* dock : MainWindowDocks())
    if (dock->objectName() == objectName) {
      m_dock = dock;
      m_name = dock->windowTitle();
      return;
    }
}

void CFxUIDockableWindowImpl::UpdateVisibility()
{
  if (m_dock)
    m_visible = !m_dock->isHidden();
}

void CFxUIDockableWindowImpl::ApplyPlacement() const
{
  if (!m_dock)
    return;
  SetDockVisible(m_dock, m_visible);
  // The mask drops the floating bit, which is no dock area of Qt: 31 becomes 15.
  if (auto* dock = qobject_cast<QDockWidget*>(m_dock.data()))
    dock->setAllowedAreas(Qt::DockWidgetAreas(m_available & 15));
}

void CFxUIDockableWindowImpl::ReadXml(const QDomElement& e)
{
  if (e.hasAttribute(QStringLiteral("name")))
    m_name = e.attribute(QStringLiteral("name"));
  // The available areas are read before the orientation, which SetOrientation tests against them.
  // With 3 available, an orientation of 16 is refused and the earlier value stays.
  if (e.hasAttribute(QStringLiteral("available_orientations")))
    m_available = e.attribute(QStringLiteral("available_orientations")).toInt();
  if (e.hasAttribute(QStringLiteral("orientation")))
    SetOrientation(e.attribute(QStringLiteral("orientation")).toInt());
  // Unlike the three attributes above, a missing "dockable" or "visible" does not keep the old
  // value: it reads as 0 and turns the flag off.
  m_dockable = e.attribute(QStringLiteral("dockable")).toInt() == 1;
  m_visible = e.attribute(QStringLiteral("visible")).toInt() == 1;
}

void CFxUIDockableWindowImpl::WriteXml(QDomElement& parent) const
{
  QDomElement e = parent.ownerDocument().createElement(QStringLiteral("window"));
  // A QDomElement is a handle to a shared node, so attributes set after the append still reach the
  // document.
  parent.appendChild(e);
  e.setAttribute(QStringLiteral("object_name"), m_objectName);
  e.setAttribute(QStringLiteral("name"), m_name);
  e.setAttribute(QStringLiteral("available_orientations"), QString::number(m_available));
  e.setAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
  e.setAttribute(QStringLiteral("dockable"), m_dockable ? QStringLiteral("1") : QStringLiteral("0"));
  e.setAttribute(QStringLiteral("visible"), m_visible ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

bool CFxUIDockableWindowImpl::WriteChanges(QDomElement& record, const CFxUIDockableWindowImpl& base) const
{
  using CFxUIChangeRecords::SetIfDiffers;
  bool wrote = false;
  // Values are compared as the text that would be written, so an attribute appears in the record
  // only where its text differs from the base.
  SetIfDiffers(record, "name", m_name, base.m_name, wrote);
  SetIfDiffers(record, "available_orientations", QString::number(m_available), QString::number(base.m_available), wrote);
  SetIfDiffers(record, "orientation", QString::number(m_orientation), QString::number(base.m_orientation), wrote);
  SetIfDiffers(record, "dockable", Flag(m_dockable), Flag(base.m_dockable), wrote);
  SetIfDiffers(record, "visible", Flag(m_visible), Flag(base.m_visible), wrote);
  return wrote;
}

void CFxUIDockableWindowImpl::ApplyChanges(const QDomElement& record)
{
  const auto has = [&](const char* name) { return record.hasAttribute(QString::fromLatin1(name)); };
  const auto number = [&](const char* name) { return record.attribute(QString::fromLatin1(name)).toInt(); };
  if (has("name"))
    m_name = record.attribute(QStringLiteral("name"));
  if (has("available_orientations"))
    m_available = number("available_orientations");
  // Stored without SetOrientation's test, so a pair such as 15 available and 16 floating, which
  // FromDock produces, is restored as recorded.
  if (has("orientation"))
    m_orientation = number("orientation");
  // An absent flag means unchanged here, whereas ReadXml takes it as off.
  if (has("dockable"))
    m_dockable = number("dockable") == 1;
  if (has("visible"))
    m_visible = number("visible") == 1;
}
