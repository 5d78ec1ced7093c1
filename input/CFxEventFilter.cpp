#include "CFxEventFilter.h"

#include <QDropEvent>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include "CFxCustomEvent.h"
#include "CFxMainTracker.h"
#include "CFxModalEventLoop.h"
#include "CFxUserIOSite.h"

CFxEventFilter& CFxEventFilter::Instance()
{
  static CFxEventFilter* filter = new CFxEventFilter();  // lives as long as the application
  // It watches the application's events from the first time it is asked for, so that a popup
  // menu's closing press is kept from the view even before any drawing or prompt exists.
  filter->Install();
  return *filter;
}

void CFxEventFilter::Install()
{
  if (!m_installed && QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
  }
}

void CFxEventFilter::Register(CFxModalEventLoop* loop)
{
  Install();
  m_loops.push_back(loop);
}

void CFxEventFilter::RegisterIdle(CFxMainTracker* tracker)
{
  Install();
  m_idle.push_back(tracker);
}

void CFxEventFilter::UnregisterIdle(CFxMainTracker* tracker)
{
  const auto it = std::find(m_idle.begin(), m_idle.end(), tracker);
  if (it != m_idle.end())
    m_idle.erase(it);
}

void CFxEventFilter::Unregister(CFxModalEventLoop* loop)
{
  const auto it = std::find(m_loops.begin(), m_loops.end(), loop);
  if (it != m_loops.end())
    m_loops.erase(it);
}

void CFxEventFilter::CancelLoops(const CFxUserIOSite* document)
{
  // Cancelling only marks a loop's answer; none unregisters meanwhile.
  for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it)
    if ((*it)->Document() == document)
      (*it)->Cancel();
}

CFxModalEventLoop* CFxEventFilter::InnermostLoop(const CFxUserIOSite* document) const
{
  for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it)
    if ((*it)->Document() == document)
      return *it;
  return nullptr;
}

bool CFxEventFilter::eventFilter(QObject* watched, QEvent* event)
{
  // The press that closes a popup menu is not replayed into the view beneath.
  if (event->type() == QEvent::MouseButtonPress)
    if (QWidget* popup = QApplication::activePopupWidget())
      popup->setAttribute(Qt::WA_NoMouseReplay);
  // The right and middle buttons and double clicks are the main tracker's, prompt or not.
  if (event->type() == QEvent::MouseButtonDblClick
      || ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
          && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)) {
    if (watched->isWidgetType())
      for (CFxMainTracker* tracker : m_idle)
        if (tracker->Site()->ViewWidget() == watched)
          return tracker->Buttons(watched, event);
    return false;
  }
  // A wheel turn in a view: the main tracker opens its undo step; the view zooms.
  if (event->type() == QEvent::Wheel) {
    if (watched->isWidgetType())
      for (CFxMainTracker* tracker : m_idle)
        if (tracker->Site()->ViewWidget() == watched)
          return tracker->Wheel(watched, event);
    return false;
  }
  // A gesture in a view: the main tracker opens its undo step; the view zooms or pans.
  if (event->type() == QEvent::NativeGesture || event->type() == QEvent::Gesture) {
    if (watched->isWidgetType())
      for (CFxMainTracker* tracker : m_idle)
        if (tracker->Site()->ViewWidget() == watched)
          return tracker->Gesture(watched, event);
    return false;
  }
  // Geometry dragged over a view: its input point follows, so that a drop lands there.
  if (event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
    if (watched->isWidgetType())
      for (CFxMainTracker* tracker : m_idle) {
        const auto* drop = static_cast<QDropEvent*>(event);
        tracker->DragOver(static_cast<QWidget*>(watched), drop->position(), drop->mimeData());
        if (event->type() == QEvent::Drop)
          tracker->DragLeft();
      }
    return false;
  }
  // Dragged geometry left a view: its preview goes.
  if (event->type() == QEvent::DragLeave) {
    if (watched->isWidgetType())
      for (CFxMainTracker* tracker : m_idle)
        if (QWidget* view = tracker->Site()->ViewWidget();
            view && (view == watched || static_cast<QWidget*>(watched)->isAncestorOf(view)))
          tracker->DragLeft();
    return false;
  }
  // A click into another viewport makes it active, whether or not a prompt waits.
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) && watched->isWidgetType())
    for (CFxMainTracker* tracker : m_idle)
      if (tracker->Site()->ViewWidget() == watched)
        if (tracker->SwitchViewportByClick(watched, event))
          return true;
  const bool viewEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                         || event->type() == QEvent::MouseMove || event->type() == QEvent::KeyPress;
  const CFxUserIOSite* target = nullptr;
  if (event->type() >= 1257 && event->type() <= 1283) {
    // Only the program's own events name a document; plain events of these types (the posted
    // command run, the start-up drawing) are no CFxCustomEvent and go to no loop.
    if (const auto* custom = dynamic_cast<const CFxCustomEvent*>(event)) {
      const CFxDocument* document = custom->GetDocument();
      for (auto it = m_loops.rbegin(); it != m_loops.rend() && !target; ++it)
        if ((*it)->Document()->Document() == document)
          target = (*it)->Document();
    }
  } else if (event->type() == QEvent::KeyPress) {
    // A note edited in place takes the keys of its view and of the widget with the focus (the
    // command line, as a rule).
    for (auto it = m_loops.rbegin(); it != m_loops.rend() && !target; ++it)
      if ((*it)->NoteTracker()
          && (watched == (*it)->Document()->ViewWidget() || watched == QApplication::focusWidget()))
        target = (*it)->Document();
  } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
             || event->type() == QEvent::MouseMove) {
    for (auto it = m_loops.rbegin(); it != m_loops.rend() && !target; ++it)
      if ((*it)->Document()->ViewWidget() == watched)
        target = (*it)->Document();
  }
  if (!target) {
    if (!viewEvent || m_idle.empty() || !watched->isWidgetType())
      return false;
    for (CFxMainTracker* tracker : m_idle)
      if (tracker->Site()->ViewWidget() == watched)
        return tracker->Filter(watched, event);
    return false;
  }
  CFxModalEventLoop* loop = InnermostLoop(target);
  return loop ? loop->Filter(watched, event) : false;
}
