/*
 * Switches the widgets of the main window and the given document window off and on, and swallows
 * the main window's close event in between. Set counts nested calls and passes only the outermost
 * ones to Switch, which also places the event filter; that filter reads the same depth.
 */
#include "CFxUserInterfaceLock.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

CFxUserInterfaceLock& CFxUserInterfaceLock::instance()
{
  static CFxUserInterfaceLock lock;
  return lock;
}

void CFxUserInterfaceLock::Set(bool disable, bool includeCommandWindow, QWidget* mainWindow, QWidget* documentWindow)
{
  // Counted down before the test and up after it, so both outer calls meet depth 0: disable,
  // disable, enable, enable gives 1, 2, 1, 0 and switches at the first and fourth.
  if (!disable && m_depth > 0)
    --m_depth;
  if (m_depth == 0)
    Switch(disable, includeCommandWindow, mainWindow, documentWindow);
  if (disable)
    ++m_depth;
}

void CFxUserInterfaceLock::Switch(bool disable, bool includeCommandWindow, QWidget* mainWindow, QWidget* documentWindow)
{
  const bool enabled = !disable;
  if (mainWindow) {
    for (QDockWidget* dock : mainWindow->findChildren<QDockWidget*>()) {
      if (dock->objectName() == QLatin1String("CommandWindow") && !includeCommandWindow)
        continue;
      dock->setEnabled(enabled);
    }
    for (QToolBar* bar : mainWindow->findChildren<QToolBar*>())
      bar->setEnabled(enabled);
    // menuWidget returns null when no menu is set, whereas menuBar would create one.
    if (QMainWindow* window = qobject_cast<QMainWindow*>(mainWindow)) {
      if (QWidget* menu = window->menuWidget())
        menu->setEnabled(enabled);
    } else {
      for (QMenuBar* menu : mainWindow->findChildren<QMenuBar*>())
        menu->setEnabled(enabled);
    }
    // The filter stays installed after enabling; the depth test in eventFilter keeps it idle.
    if (m_watched != mainWindow) {
      if (m_watched)
        m_watched->removeEventFilter(this);
      m_watched = mainWindow;
      mainWindow->installEventFilter(this);
    }
  }
  if (documentWindow)
    documentWindow->setEnabled(enabled);
}

bool CFxUserInterfaceLock::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::Close && m_depth > 0 && watched == m_watched) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
