#include "CFxUIWindowLayout.h"

#include "CFxSettings.h"
#include "CFxToolBarImpl.h"
#include "OdResBuf.h"

#include <QDir>
#include <QMainWindow>
#include <QToolBar>

namespace {
const QString kGroup = QStringLiteral("window");
const QString kLayout = QStringLiteral("layout");
// The main window's property read by its docks (mainwindow/CFxDockWidgetWin.cpp).
const char* const kRestoringLayout = "restoringLayout";
const QString kGeometry = QStringLiteral("geometry");
const QString kFloating = QStringLiteral("floating_toolbars");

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
  if (!window || !window->isVisible())
    return;
  m_state = window->saveState(0);
  m_floating.clear();
  for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->isFloating() && !bar->objectName().isEmpty())
      m_floating << bar->objectName();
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
  SetBytes(settings, kGroup, kFloating, m_floating.join(QLatin1Char('\n')).toUtf8());
}

void CFxUIWindowLayout::LoadSettings(const CFxSettings* settings, const QString& menuFile)
{
  if (!settings || !settings->HasGroup(CFxString(kGroup)))
    return;
  LoadBytes(settings, menuFile);
  const QByteArray geometry = GetBytes(settings, kGroup, kGeometry);
  if (!geometry.isEmpty())
    m_geometry = geometry;
  m_floating = QString::fromUtf8(GetBytes(settings, kGroup, kFloating)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
