/*
 * Reduces a Qt event to the plain fields that trackers ask for. SetEvent first clears what belongs
 * to a single event, then fills in what the new event's type carries. Types without a case leave
 * just the cleared fields, the document and the continuous flag behind.
 */
#include "CFxHitTestInfoImpl.h"

#include "CFxCustomEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

void CFxHitTestInfoImpl::SetEvent(const QEvent& event, CFxDocument* document, bool continuous)
{
  // Held buttons, modifiers and the screen point are left out of this reset: a key event, for one,
  // carries no position, so the last known one stays.
  m_pressed = {};
  m_released = {};
  m_doubleClick = false;
  m_wheelDelta = 0;
  m_gestureOffset = QPointF();
  // A scale of 1 means no zoom, as an offset of zero means no pan.
  m_gestureScale = 1.0;
  m_cancelKey = false;
  m_mouseEvent = false;
  m_keyEvent = false;
  m_continuous = continuous;
  if (!document)
    if (const auto* own = dynamic_cast<const CFxCustomEvent*>(&event))
      document = own->GetDocument();
  m_document = document;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto& mouse = static_cast<const QMouseEvent&>(event);
      m_mouseEvent = true;
      if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick)
        m_pressed = mouse.button();
      if (event.type() == QEvent::MouseButtonRelease)
        m_released = mouse.button();
      m_doubleClick = event.type() == QEvent::MouseButtonDblClick;
      // On a release Qt's buttons() no longer contains the released button, so that one shows in
      // m_released alone.
      m_held = mouse.buttons();
      m_modifiers = mouse.modifiers();
      m_screenPoint = mouse.position().toPoint();
      break;
    }
    case QEvent::Wheel: {
      const auto& wheel = static_cast<const QWheelEvent&>(event);
      m_wheelDelta = wheel.angleDelta().y();
      m_held = wheel.buttons();
      m_modifiers = wheel.modifiers();
      m_screenPoint = wheel.position().toPoint();
      break;
    }
    case QEvent::NativeGesture: {
      const auto& gesture = static_cast<const QNativeGestureEvent&>(event);
      // The gesture's value is the change of scale, so 0.1 gives a factor of 1.1 and -0.1 gives
      // 0.9.
      if (gesture.gestureType() == Qt::ZoomNativeGesture)
        m_gestureScale = 1.0 + gesture.value();
      else if (gesture.gestureType() == Qt::PanNativeGesture)
        m_gestureOffset = gesture.delta();
      m_modifiers = gesture.modifiers();
      m_screenPoint = gesture.position().toPoint();
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      m_keyEvent = true;
      m_modifiers = key.modifiers();
      m_cancelKey = event.type() == QEvent::KeyPress && key.key() == Qt::Key_Escape;
      break;
    }
    default:
      break;
  }
}
