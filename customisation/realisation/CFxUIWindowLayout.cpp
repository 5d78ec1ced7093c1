#include "CFxUIWindowLayout.h"

#include "CFxSettings.h"
#include "CFxToolBarImpl.h"
#include "OdResBuf.h"

#include <QDir>
#include <QMainWindow>
#include <QMetaObject>
#include <QToolBar>

namespace {
const QString kGroup = QStringLiteral("window");
const QString kLayout = QStringLiteral("layout");
// The main window's property read by its docks (mainwindow/CFxDockWidgetWin.cpp).
const char* const kRestoringLayout = "restoringLayout";
const QString kGeometry = QStringLiteral("geometry");
// The floating tool bars' names, each followed by "|" in "toolbars"; an older profile has them
// one a line in "floating_toolbars".
const QString kToolbars = QStringLiteral("toolbars");
const QString kOldFloating = QStringLiteral("floating_toolbars");
// The names of the docks whose states the group holds, each followed by "|".
const QString kDockWidgets = QStringLiteral("dockwidgets");

// A dock named like one of the group's own keys is not kept: its bytes would take their place.
bool IsOwnKey(const QString& name)
{
  for (const QString& key : { kLayout, kGeometry, kToolbars, kOldFloating, kDockWidgets })
    if (name.compare(key, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The dock widgets of the program answer these two (mainwindow/CFxDockWidgetWin.h and
// CFxDockWidgetMac.h): their state as bytes, and a state given back.
bool IsDockWidget(const QWidget* widget)
{
  return widget->metaObject()->indexOfMethod("saveDockState()") >= 0
         && widget->metaObject()->indexOfMethod("restoreDockState(QByteArray)") >= 0;
}

QString GetText(const CFxSettings* settings, const QString& group, const QString& key)
{
  if (!settings->Contains(CFxString(group), CFxString(key)))
    return QString();
  OdResBufPtr value = settings->GetResBufValue(CFxString(group), CFxString(key), 4);
  return value.isNull() || value->restype() != OdResBuf::kRtString ? QString() : QString(value->getString().qstr());
}

void SetText(CFxSettings* settings, const QString& group, const QString& key, const QString& text)
{
  settings->SetResBufValue(CFxString(group), CFxString(key), OdResBuf::newRb(OdResBuf::kRtString, OdString(text)));
}

QByteArray GetBytes(const CFxSettings* settings, const QString& group, const QString& key)
{
  if (!settings->Contains(CFxString(group), CFxString(key)))
    return QByteArray();
  OdResBufPtr value = settings->GetResBufValue(CFxString(group), CFxString(key), 5);
  return value.isNull() || value->restype() != OdResBuf::kDxfBinaryChunk ? QByteArray() : value->getBytes();
}

void SetBytes(CFxSettings* settings, const QString& group, const QString& key, const QByteArray& bytes)
{
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
  value->setBytes(bytes);
  settings->SetResBufValue(CFxString(group), CFxString(key), value);
}
} // namespace

void CFxUIWindowLayout::StoreWindowLayout(QMainWindow* window, bool withDocks)
{
  if (!window)
    return;
  if (withDocks && window->isVisible())
    StoreDockLayout(window);
  m_geometry = window->saveGeometry();
}

void CFxUIWindowLayout::RestoreWindowLayout(QMainWindow* window)
{
  if (!window)
    return;
  RestoreDockLayout(window);
  if (!m_geometry.isEmpty()) {
    window->setWindowState(Qt::WindowNoState);
    window->restoreGeometry(m_geometry);
  }
}

void CFxUIWindowLayout::StoreDockLayout(QMainWindow* window)
{
  if (!window)
    return;
  m_floating.clear();
  for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->isFloating() && !bar->objectName().isEmpty())
      m_floating << bar->objectName();
  // A hidden window's docks are hidden with it: their state would say nothing of the user's.
  if (!window->isVisible())
    return;
  for (QWidget* dock : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (dock->objectName().isEmpty() || IsOwnKey(dock->objectName()) || !IsDockWidget(dock))
      continue;
    QByteArray bytes;
    if (QMetaObject::invokeMethod(dock, "saveDockState", Qt::DirectConnection, Q_RETURN_ARG(QByteArray, bytes))
        && !bytes.isEmpty())
      m_docks[dock->objectName()] = bytes;
  }
  m_state = window->saveState(0);
}

bool CFxUIWindowLayout::RestoreDockState(QWidget* dock) const
{
  if (!dock || !IsDockWidget(dock))
    return false;
  const auto found = m_docks.find(dock->objectName());
  if (found == m_docks.end())
    return false;
  bool restored = false;
  return QMetaObject::invokeMethod(dock, "restoreDockState", Qt::DirectConnection, Q_RETURN_ARG(bool, restored),
                                   Q_ARG(QByteArray, found->second))
         && restored;
}

void CFxUIWindowLayout::RestoreDockLayout(QMainWindow* window)
{
  if (!window)
    return;
  if (!m_state.isEmpty()) {
    // Docks shown by the restore take the sizes the state gives them: while it runs they do
    // not pin themselves (or each other) at the sizes they had before the window was laid out.
    window->setProperty(kRestoringLayout, true);
    window->restoreState(m_state, 0);
    window->setProperty(kRestoringLayout, false);
  }
  for (QWidget* dock : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    RestoreDockState(dock);
  // The items of the tool bars take the rows and columns the restored layout gives them.
  for (Qt::ToolBarArea area : { Qt::TopToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea })
    CFxToolBarImpl::RenumberToolBars(window, area);
}

QString CFxUIWindowLayout::FileGroup(const QString& menuFile)
{
  return kGroup + QLatin1Char('/') + QString::fromLatin1(QDir::toNativeSeparators(menuFile).toUtf8().toHex());
}

void CFxUIWindowLayout::StoreBytes(CFxSettings* settings, const QString& menuFile) const
{
  if (!settings)
    return;
  if (!menuFile.isEmpty())
    SetBytes(settings, FileGroup(menuFile), kLayout, m_state);
  SetBytes(settings, kGroup, kLayout, m_state);
}

void CFxUIWindowLayout::LoadBytes(const CFxSettings* settings, const QString& menuFile)
{
  if (!settings)
    return;
  QByteArray state = menuFile.isEmpty() ? QByteArray() : GetBytes(settings, FileGroup(menuFile), kLayout);
  if (state.isEmpty())
    state = GetBytes(settings, kGroup, kLayout);
  if (!state.isEmpty())
    m_state = state;
}

void CFxUIWindowLayout::StoreSettings(CFxSettings* settings, const QString& menuFile) const
{
  if (!settings)
    return;
  StoreBytes(settings, menuFile);
  SetBytes(settings, kGroup, kGeometry, m_geometry);
  QString docks;
  for (const auto& [name, bytes] : m_docks) {
    SetBytes(settings, kGroup, name, bytes);
    docks += name + QLatin1Char('|');
  }
  if (!docks.isEmpty())
    SetText(settings, kGroup, kDockWidgets, docks);
  SetText(settings, kGroup, kToolbars, m_floating.join(QLatin1Char('|')));
}

void CFxUIWindowLayout::LoadSettings(const CFxSettings* settings, const QString& menuFile)
{
  if (!settings || !settings->HasGroup(CFxString(kGroup)))
    return;
  LoadBytes(settings, menuFile);
  const QByteArray geometry = GetBytes(settings, kGroup, kGeometry);
  if (!geometry.isEmpty())
    m_geometry = geometry;
  // Docks the text names whose bytes are missing keep what is held; others are not touched.
  for (const QString& name : GetText(settings, kGroup, kDockWidgets).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    if (IsOwnKey(name))
      continue;
    const QByteArray bytes = GetBytes(settings, kGroup, name);
    if (!bytes.isEmpty())
      m_docks[name] = bytes;
  }
  if (settings->Contains(CFxString(kGroup), CFxString(kToolbars)))
    m_floating = GetText(settings, kGroup, kToolbars).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  else
    m_floating = QString::fromUtf8(GetBytes(settings, kGroup, kOldFloating)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
