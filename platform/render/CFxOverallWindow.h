#pragma once
// CFxOverallWindow: the plain view widget of a document. It paints the document's drawing with
// QPainter through the display device bound to it (see CFxViewCanvas for the picture, the
// overlays, panning and zooming).
#include "CFxViewWidget.h"
#include "CFxViewCanvas.h"

#include <QWidget>

class CFxDocument;

class CFxOverallWindow : public QWidget, public CFxViewWidget
{
  Q_OBJECT
public:
  // The view of a document, a child of parent. With antialiased, curves and text are drawn
  // with antialiasing (smoother, slower).
  static CFxOverallWindow* CreateOverallWindow(QWidget* parent, CFxDocument* document, bool antialiased);

  CFxOverallWindow(QWidget* parent, CFxDocument* document, bool antialiased);
  ~CFxOverallWindow() override;

  CFxViewCanvas& Canvas() override { return m_canvas; }
  QWidget* Widget() override { return this; }
  CFxDocument* GetDocument() const { return m_document; }
  bool IsAntialiased() const { return m_antialiased; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  CFxDocument* m_document;
  bool m_antialiased;
  CFxViewCanvas m_canvas;
};
