#include "CFxUIImplEventHandlerImpl.h"

#include <QCoreApplication>
#include <QEvent>

CFxUIImplEventHandlerImpl::CFxUIImplEventHandlerImpl()
{
  if (QCoreApplication* app = QCoreApplication::instance())
    app->installEventFilter(this);
}

CFxUIImplEventHandlerImpl::~CFxUIImplEventHandlerImpl()
{
  if (QCoreApplication* app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

bool CFxUIImplEventHandlerImpl::HasPendingInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard) const
{
  const int flags = GetFlags();
  return (mouseButtons && (flags & MouseInput)) || (keyboard && (flags & KeyboardInput))
         || (wheel && (flags & WheelTurned)) || (mouseMove && (flags & MouseMoved));
}

void CFxUIImplEventHandlerImpl::ResetPendingInput()
{
  m_flags.store(0, std::memory_order_relaxed);
}

bool CFxUIImplEventHandlerImpl::eventFilter(QObject* watched, QEvent* event)
{
  int add = 0;
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    add = KeyboardInput;
    break;
  case QEvent::MouseMove:
    add = MouseInput | MouseMoved;
    break;
  case QEvent::Wheel:
    add = MouseInput | WheelTurned;
    break;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
    add = MouseInput;
    break;
  default:
    break;
  }
  // One event reaches the filter once for each widget it is offered to; an unchanged state
  // costs one read.
  if (add && (GetFlags() & add) != add)
    m_flags.fetch_or(add, std::memory_order_relaxed);
  return QObject::eventFilter(watched, event);
}
