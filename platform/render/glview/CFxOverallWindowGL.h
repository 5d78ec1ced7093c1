#pragma once
// CFxOverallWindowGL: the OpenGL view widget of a document: the same drawing, picture and
// input as CFxOverallWindow, painted with QPainter on a QOpenGLWidget.
#include "CFxViewWidget.h"
#include "CFxViewCanvas.h"

#include <QOpenGLWidget>

class CFxDocument;

class CFxOverallWindowGL : public QOpenGLWidget, public CFxViewWidget
{
  Q_OBJECT
public:
  static CFxOverallWindowGL* CreateOverallWindowGL(QWidget* parent, CFxDocument* document);

  CFxOverallWindowGL(QWidget* parent, CFxDocument* document);
  ~CFxOverallWindowGL() override;

  CFxViewCanvas& Canvas() override { return m_canvas; }
  QWidget* Widget() override { return this; }
  CFxDocument* GetDocument() const { return m_document; }

public slots:
  // The system woke from a sleep: the graphics context may be new, paint everything again.
  void OSWakeup();

protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int width, int height) override;
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  CFxDocument* m_document;
  CFxViewCanvas m_canvas;
};
