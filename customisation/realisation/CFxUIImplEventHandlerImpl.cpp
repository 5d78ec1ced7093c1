#include "CFxUIImplEventHandlerImpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWheelEvent>
#include <memory>
#include <vector>

namespace {

// Installed after every other application filter, so that it sees each event first: the
// user's input is noted in the hooks, a copy is kept to be delivered again, and nothing else
// sees it now. A key press still goes through the shortcut machinery as it comes (the focus
// widget may claim it first): when it makes a shortcut, the shortcut's activation is what is
// held, so that Ctrl+Z or F8 typed meanwhile act as Ctrl+Z and F8 afterwards, not as plain keys.
class HeldInput : public QObject
{
public:
  explicit HeldInput(CFxUIImplEventHandlerImpl& hooks) : m_hooks(hooks) {}

  // Delivers the kept events again, in the order they came, to receivers that still exist.
  void Release()
  {
    for (Held& held : m_held)
      if (held.receiver)
        QCoreApplication::postEvent(held.receiver, held.event.release());
    m_held.clear();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::ShortcutOverride) {
      // Asked before a key press is offered to the shortcuts: it goes its usual way.
      m_hooks.Note(CFxUIImplEventHandlerImpl::KeyboardInput);
      return false;
    }
    // Input is held whether or not it counts as input looked for (a sideways wheel does not).
    if (!CFxUIImplEventHandlerImpl::FlagsOf(event->type()))
      return false;
    m_hooks.Note(CFxUIImplEventHandlerImpl::FlagsOf(*event));
    // Moves are not kept: the next one tells where the pointer is.
    if (event->type() != QEvent::MouseMove && int(m_held.size()) < CFxUIImplEventHandlerImpl::kMaxHeld)
      m_held.push_back({ QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()) });
    return true;
  }

private:
  struct Held
  {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  CFxUIImplEventHandlerImpl& m_hooks;
  std::vector<Held> m_held;
};

}  // namespace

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

void CFxUIImplEventHandlerImpl::CollectPendingInput()
{
  QCoreApplication* app = QCoreApplication::instance();
  // Not from a collection's own events, nor off the GUI thread.
  if (!app || m_collecting || QThread::currentThread() != app->thread())
    return;
  m_collecting = true;
  HeldInput held(*this);
  app->installEventFilter(&held);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&held);
  held.Release();
  m_collecting = false;
}

int CFxUIImplEventHandlerImpl::FlagsOf(QEvent::Type type)
{
  switch (type) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Shortcut:   // a key press that made a shortcut (the press itself is not delivered)
    return KeyboardInput;
  case QEvent::MouseMove:
    return MouseInput | MouseMoved;
  case QEvent::Wheel:
    return MouseInput | WheelTurned;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
    return MouseInput;
  default:
    return 0;
  }
}

int CFxUIImplEventHandlerImpl::FlagsOf(const QEvent& event)
{
  if (event.type() == QEvent::Wheel) {
    const auto& wheel = static_cast<const QWheelEvent&>(event);
    if (wheel.angleDelta().y() == 0 && wheel.pixelDelta().y() == 0)
      return 0;
  }
  return FlagsOf(event.type());
}

void CFxUIImplEventHandlerImpl::Note(int flags)
{
  // An unchanged state costs one read.
  if (flags && (GetFlags() & flags) != flags)
    m_flags.fetch_or(flags, std::memory_order_relaxed);
}

bool CFxUIImplEventHandlerImpl::eventFilter(QObject* watched, QEvent* event)
{
  // One event reaches the filter once for each widget it is offered to.
  Note(FlagsOf(*event));
  return QObject::eventFilter(watched, event);
}
