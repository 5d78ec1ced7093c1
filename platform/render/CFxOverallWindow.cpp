/*
 * Passes a widget's paint, resize, gesture, wheel and mouse events to its one canvas. Input the
 * canvas does not take goes on to QWidget. The antialiasing choice is fixed at construction and
 * handed to the device at each paint.
 */
#include "CFxOverallWindow.h"

#include "CFxDisplayDeviceImpl.h"

#include <QPainter>
#include <QResizeEvent>

CFxOverallWindow* CFxOverallWindow::CreateOverallWindow(QWidget* parent, CFxDocument* document, bool antialiased)
{
  return new CFxOverallWindow(parent, document, antialiased);
}

CFxOverallWindow::CFxOverallWindow(QWidget* parent, CFxDocument* document, bool antialiased)
    : QWidget(parent), m_document(document), m_antialiased(antialiased), m_canvas(this)
{
  // With these two attributes Qt does not clear the background first, so painting must cover it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, moves arrive only while a button is down.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(1, 1);
  CFxViewCanvas::GrabGestures(this);
}

CFxOverallWindow::~CFxOverallWindow()
{
  // The canvas member outlives this body, so its device can still be reached.
  if (CFxDisplayDeviceImpl* device = m_canvas.Device())
    device->Unbind();
}

void CFxOverallWindow::paintEvent(QPaintEvent*)
{
  if (CFxDisplayDeviceImpl* device = m_canvas.Device())
    device->SetAntialiased(m_antialiased);
  QPainter painter(this);
  m_canvas.Paint(painter, size());
}

void CFxOverallWindow::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  m_canvas.Resized(event->size());
}

bool CFxOverallWindow::event(QEvent* event)
{
  // QWidget has no separate handlers for gestures, so they are caught here.
  if ((event->type() == QEvent::NativeGesture || event->type() == QEvent::Gesture) && m_canvas.Gesture(event)) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void CFxOverallWindow::wheelEvent(QWheelEvent* event)
{
  // QWidget ignores the wheel event, which lets the parent have it.
  if (m_canvas.Wheel(event))
    event->accept();
  else
    QWidget::wheelEvent(event);
}

void CFxOverallWindow::mousePressEvent(QMouseEvent* event)
{
  if (!m_canvas.MousePress(event))
    QWidget::mousePressEvent(event);
}

void CFxOverallWindow::mouseMoveEvent(QMouseEvent* event)
{
  if (!m_canvas.MouseMove(event))
    QWidget::mouseMoveEvent(event);
}

void CFxOverallWindow::mouseReleaseEvent(QMouseEvent* event)
{
  if (!m_canvas.MouseRelease(event))
    QWidget::mouseReleaseEvent(event);
}
