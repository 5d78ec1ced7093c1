#pragma once
// CFxPlotPreviewScrollArea: the page view of the print preview. It shows the plotter's page as
// a picture in a rectangle of its own and pans (the left button in pan mode, the middle button
// in every mode), zooms (dragging up enlarges; the wheel by ZOOMFACTOR, reversed by ZOOMWHEEL)
// and zooms to a window dragged open. Two scroll bars outside the view follow the page.
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QPixmap>

class CFxPlotterPreview;
class QScrollBar;

class CFxPlotPreviewScrollArea : public QFrame
{
  Q_OBJECT
public:
  enum Mode { Pan = 0, Zoom = 1, ZoomWindow = 2 };

  CFxPlotPreviewScrollArea(const CFxPlotterPreview* plotter, QScrollBar* vertical, QScrollBar* horizontal,
                           QWidget* parent = nullptr);

  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  int GetCursorMode() const { return m_cursorMode; }
  // The page at 80 % of the view's height, centred.
  void ResetView();
  QRect GetPageRect() const { return m_page; }
  void SetPageRect(const QRect& page);
  QRect GetWindowRect() const { return m_window; }
  // Scales the page rectangle recorded at the gesture's start about a point of the view.
  void ZoomAbout(double factor, const QPointF& about);

Q_SIGNALS:
  void zoomWindowFinished();

protected Q_SLOTS:
  void onVSliderChanged(int value);
  void onHSliderChanged(int value);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  void UpdateScrollBars();
  void UpdatePixmap();
  void ApplyCursor();

  const CFxPlotterPreview* m_plotter;
  QScrollBar* m_vertical;
  QScrollBar* m_horizontal;
  int m_mode = Zoom;
  int m_cursorMode = Zoom;
  QPoint m_pressPoint;
  QPoint m_pagePosAtPress;
  QRect m_pageAtPress;
  QRect m_window;
  QCursor m_zoomCursor;
  QRect m_page;
  QPixmap m_pixmap;
  QPixmap m_noPreview;
};
