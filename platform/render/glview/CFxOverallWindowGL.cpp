/*
 * Hosts the view canvas in a Qt OpenGL widget. Qt's paint, resize, gesture, wheel and mouse calls
 * are passed to the canvas, which does the work; input that it does not use goes on to the base
 * class. The picture and the movement state live in the canvas, so the widget itself holds just
 * that canvas and the document pointer it was given.
 */
#include "CFxOverallWindowGL.h"

#include "CFxDisplayDeviceImpl.h"
#include "CFxDriverBlacklist.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

CFxOverallWindowGL* CFxOverallWindowGL::CreateOverallWindowGL(QWidget* parent, CFxDocument* document)
{
  return new CFxOverallWindowGL(parent, document);
}

CFxOverallWindowGL::CFxOverallWindowGL(QWidget* parent, CFxDocument* document)
    : QOpenGLWidget(parent), m_document(document), m_canvas(this)
{
  // Without tracking, Qt reports mouse moves only while a button is held, and a hovering cursor
  // would go unnoticed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(1, 1);
  CFxViewCanvas::GrabGestures(this);
}

CFxOverallWindowGL::~CFxOverallWindowGL()
{
  // The canvas member is still alive in this body, so the device bound to it can be reached and
  // unbound before both go.
  if (CFxDisplayDeviceImpl* device = m_canvas.Device())
    device->Unbind();
}

void CFxOverallWindowGL::OSWakeup()
{
  m_canvas.Invalidate();
}

void CFxOverallWindowGL::initializeGL()
{
  // The driver check of the next start-up and crash reports know the driver from now on.
  if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
    QOpenGLFunctions* gl = context->functions();
    // glGetString gives null when it fails; that becomes an empty string instead of a read through
    // null.
    const auto text = [gl](GLenum name) {
      const GLubyte* value = gl->glGetString(name);
      return value ? QString::fromLatin1(reinterpret_cast<const char*>(value)) : QString();
    };
    CFxDriverBlacklist::RecordContext(text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION));
  }
}

void CFxOverallWindowGL::paintGL()
{
  QPainter painter(this);
  m_canvas.Paint(painter, size());
}

void CFxOverallWindowGL::resizeGL(int width, int height)
{
  m_canvas.Resized(QSize(width, height));
}

bool CFxOverallWindowGL::event(QEvent* event)
{
  if ((event->type() == QEvent::NativeGesture || event->type() == QEvent::Gesture) && m_canvas.Gesture(event)) {
    event->accept();
    return true;
  }
  return QOpenGLWidget::event(event);
}

void CFxOverallWindowGL::wheelEvent(QWheelEvent* event)
{
  if (m_canvas.Wheel(event))
    event->accept();
  else
    QOpenGLWidget::wheelEvent(event);
}

void CFxOverallWindowGL::mousePressEvent(QMouseEvent* event)
{
  if (!m_canvas.MousePress(event))
    QOpenGLWidget::mousePressEvent(event);
}

void CFxOverallWindowGL::mouseMoveEvent(QMouseEvent* event)
{
  if (!m_canvas.MouseMove(event))
    QOpenGLWidget::mouseMoveEvent(event);
}

void CFxOverallWindowGL::mouseReleaseEvent(QMouseEvent* event)
{
  if (!m_canvas.MouseRelease(event))
    QOpenGLWidget::mouseReleaseEvent(event);
}
