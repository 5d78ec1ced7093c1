/*
 * Poll installs a filter object on the application for one pass over the pending events, then
 * returns the flag that eventFilter set meanwhile.
 */
#include "CFxEscapePoll.h"

#include <QCoreApplication>
#include <QKeyEvent>

bool CFxEscapePoll::Poll()
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return false;
  CFxEscapePoll filter;
  app->installEventFilter(&filter);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&filter);
  return filter.m_escape;
}

bool CFxEscapePoll::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      // The ShortcutOverride is swallowed too, but only the KeyPress counts; Escape with a
      // modifier passes through.
      if (event->type() == QEvent::KeyPress)
        m_escape = true;
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
