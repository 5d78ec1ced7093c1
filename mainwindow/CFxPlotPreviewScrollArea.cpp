/*
 * Draws a page picture into the rectangle m_page, given in view coordinates, and lets the mouse,
 * the wheel and two outside scroll bars move or resize that rectangle. A press or a wheel turn
 * records m_page as the gesture's start, and zooming and panning are worked out from this record,
 * not from the last step. UpdateScrollBars then carries the new rectangle to the bars and has
 * UpdatePixmap fetch a picture of the new size. m_mode is the chosen tool and m_cursorMode the one
 * in force; they may differ while the middle button pans.
 */
#include "CFxPlotPreviewScrollArea.h"

#include "CFxMouseWheelAccumulator.h"
#include "CFxPlotterPreview.h"
#include "CFxVariables.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Past this width or height in pixels no new picture is rendered; paintEvent stretches the last
// one into m_page instead, which bounds the work at high zoom.
constexpr int kLargestRenderedPage = 4000;

QPoint Rounded(const QPointF& p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }
} // namespace

CFxPlotPreviewScrollArea::CFxPlotPreviewScrollArea(const CFxPlotterPreview* plotter, QScrollBar* vertical,
                                                   QScrollBar* horizontal, QWidget* parent)
    : QFrame(parent), m_plotter(plotter), m_vertical(vertical), m_horizontal(horizontal)
{
  // Moves without a button held must arrive too: the small rectangle beside the cursor in window
  // mode is redrawn with them.
  setMouseTracking(true);
  const QPixmap zoom(QStringLiteral(":/images/dzoom.png"));
  m_zoomCursor = zoom.isNull() ? QCursor(Qt::SizeVerCursor) : QCursor(zoom, zoom.width() / 2, zoom.height() / 2);
  m_noPreview = QPixmap(QStringLiteral(":/images/nopreview.png"));
  m_pixmap = m_noPreview;
  if (m_vertical)
    connect(m_vertical, &QScrollBar::valueChanged, this, &CFxPlotPreviewScrollArea::onVSliderChanged);
  if (m_horizontal)
    connect(m_horizontal, &QScrollBar::valueChanged, this, &CFxPlotPreviewScrollArea::onHSliderChanged);
  SetMode(Zoom);
  // Takes the size of the picture, so m_pixmap has to be set by now; UpdatePixmap in turn needs a
  // page that is not empty.
  m_page = QRect(QPoint(0, 0), m_pixmap.isNull() ? QSize(210, 297) : m_pixmap.size());
  UpdatePixmap();
}

void CFxPlotPreviewScrollArea::SetMode(int mode)
{
  m_mode = std::clamp(mode, 0, 2);
  m_cursorMode = m_mode;
  ApplyCursor();
}

void CFxPlotPreviewScrollArea::ApplyCursor()
{
  switch (m_cursorMode) {
  case Pan: setCursor(Qt::OpenHandCursor); break;
  case Zoom: setCursor(m_zoomCursor); break;
  default: setCursor(Qt::ArrowCursor); break;
  }
}

void CFxPlotPreviewScrollArea::SetPageRect(const QRect& page)
{
  m_page = page;
  UpdateScrollBars();
  update();
}

void CFxPlotPreviewScrollArea::ResetView()
{
  // The page's shape: the paper as it lies, else the picture shown.
  QSizeF shape = m_pixmap.size();
  if (m_plotter) {
    const QRectF paper = m_plotter->PageLayout().fullRect(QPageLayout::Millimeter);
    if (paper.width() > 0 && paper.height() > 0)
      shape = paper.size();
  }
  if (shape.height() <= 0 || height() <= 0)
    return;
  // With paper of 210 by 297 in a view of 800 by 1000, s is 800 / 297, so the page becomes 566 by
  // 800 with its corner at (117, 100).
  const double s = 0.8 * height() / shape.height();
  const QSize size(int(std::lround(shape.width() * s)), int(std::lround(shape.height() * s)));
  m_page = QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  UpdateScrollBars();
  update();
}

void CFxPlotPreviewScrollArea::UpdatePixmap()
{
  if (!m_plotter || m_page.isEmpty())
    return;
  if (m_page.width() > kLargestRenderedPage || m_page.height() > kLargestRenderedPage)
    return;
  const QImage page = m_plotter->RenderedPage(m_page.width());
  if (page.isNull())
    return;
  m_pixmap = QPixmap::fromImage(page.scaled(m_page.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// A bar's value is the page's top or left edge in the view. With a view of 600 and a page of 1000
// that starts at -100, the range is -401 to 1 and the value -100.
void CFxPlotPreviewScrollArea::UpdateScrollBars()
{
  struct Axis { QScrollBar* bar; int start; int extent; int view; };
  const Axis axes[] = { { m_vertical, m_page.top(), m_page.height(), height() },
                        { m_horizontal, m_page.left(), m_page.width(), width() } };
  for (const Axis& a : axes) {
    if (!a.bar)
      continue;
    // Without the blocker the new range or value would call the slider slots, which move the page
    // again.
    const QSignalBlocker block(a.bar);
    if (a.start >= 0 && a.start + a.extent <= a.view) {
      a.bar->setEnabled(false);
      continue;
    }
    a.bar->setEnabled(true);
    // A page that starts before the view may lie beyond the usual minimum; std::min widens the
    // range then, so that setValue does not clamp the position.
    if (a.start >= 0)
      a.bar->setRange(a.view - a.extent - 1, a.start);
    else
      a.bar->setRange(std::min(a.view - a.extent - 1, a.start), 1);
    a.bar->setValue(a.start);
  }
  UpdatePixmap();
}

void CFxPlotPreviewScrollArea::onVSliderChanged(int value)
{
  if (!m_vertical || !m_vertical->isEnabled())
    return;
  m_page.moveTop(value);
  update();
}

void CFxPlotPreviewScrollArea::onHSliderChanged(int value)
{
  if (!m_horizontal || !m_horizontal->isEnabled())
    return;
  m_page.moveLeft(value);
  update();
}

void CFxPlotPreviewScrollArea::ZoomAbout(double factor, const QPointF& p)
{
  // A factor of zero or below would turn the page inside out.
  if (!(factor > 0) || !std::isfinite(factor))
    return;
  // Working from the rectangle at the gesture's start keeps a drag from multiplying its factors. A
  // left edge at 100 with p at 200 and factor 2 goes to 200 - 100 * 2 = 0, while p itself stays
  // put.
  const QRect r = m_pageAtPress;
  const QPoint topLeft = Rounded(p - (p - QPointF(r.topLeft())) * factor);
  const QPoint bottomRight = Rounded(p + (QPointF(r.bottomRight()) - p) * factor);
  m_page = QRect(topLeft, bottomRight);
}

void CFxPlotPreviewScrollArea::mousePressEvent(QMouseEvent* e)
{
  m_pressPoint = e->position().toPoint();
  m_pagePosAtPress = m_page.topLeft();
  m_pageAtPress = m_page;
  m_window = QRect();
  if (e->buttons() & Qt::MiddleButton) {
    // Only the mode in force changes; m_mode keeps the chosen tool, which mouseReleaseEvent
    // restores.
    m_cursorMode = Pan;
    ApplyCursor();
  }
  if (m_cursorMode == Zoom)
    UpdatePixmap();
  update();
}

void CFxPlotPreviewScrollArea::mouseMoveEvent(QMouseEvent* e)
{
  update();
  const QPoint p = e->position().toPoint();
  switch (m_cursorMode) {
  case Pan:
    if (e->buttons() & (Qt::LeftButton | Qt::MiddleButton)) {
      m_page.moveTopLeft(m_pagePosAtPress + (p - m_pressPoint));
      UpdateScrollBars();
    }
    break;
  case Zoom:
    if ((e->buttons() & Qt::LeftButton) && height() > 0) {
      // Dragging up enlarges; the factor never reaches zero.
      const double f = std::max(0.05, double(m_pressPoint.y() - p.y()) / height() + 1.0);
      ZoomAbout(f, QRectF(m_pageAtPress).center());
      UpdateScrollBars();
    }
    break;
  default:
    if (e->buttons() & Qt::LeftButton)
      m_window = QRect(m_pressPoint, QSize(p.x() - m_pressPoint.x(), p.y() - m_pressPoint.y()));
    break;
  }
}

void CFxPlotPreviewScrollArea::mouseReleaseEvent(QMouseEvent* e)
{
  if (!(e->buttons() & Qt::LeftButton)) {
    const QRect w = m_window.normalized();
    if ((w.width() > 0 || w.height() > 0) && !m_page.isEmpty()) {
      // The smaller scale lets the whole window fit: 200 by 100 in a view of 800 by 600 gives
      // min(4, 6) = 4. An axis without extent gets 1e9, so the other one decides.
      const double s = std::min(w.width() > 0 ? double(width()) / w.width() : 1e9,
                                w.height() > 0 ? double(height()) / w.height() : 1e9);
      const QPointF c = QPointF(w.center() - m_page.topLeft());
      const QPointF fraction(c.x() / m_page.width(), c.y() / m_page.height());
      const QSize size(int(std::lround(m_page.width() * s)), int(std::lround(m_page.height() * s)));
      m_page = QRect(QPoint(0, 0), size);
      const QPoint at = Rounded(QPointF(fraction.x() * size.width(), fraction.y() * size.height()));
      m_page.moveTopLeft(QPoint(width() / 2, height() / 2) - at);
      UpdateScrollBars();
      m_mode = Zoom;
      Q_EMIT zoomWindowFinished();
      update();
    }
    UpdatePixmap();
  }
  m_window = QRect();
  m_cursorMode = m_mode;
  ApplyCursor();
}

void CFxPlotPreviewScrollArea::wheelEvent(QWheelEvent* e)
{
  update();
  m_pagePosAtPress = m_page.topLeft();
  // ZoomAbout scales this record, so it has to be taken anew before the wheel's factor is applied.
  m_pageAtPress = m_page;
  if (m_cursorMode != Zoom)
    return;
  // The default 60 gives a step of 0.1: a notch in scales by 1 / 0.9 and one out by 0.9, which
  // cancel out. The limit of 0.9 keeps the divisor above zero.
  const double step = std::clamp(CFxVariables::GetInt(u"ZOOMFACTOR", 60) / 600.0, 0.0, 0.9);
  int delta = e->angleDelta().y();
  if (CFxVariables::GetInt(u"ZOOMWHEEL", 0) == 1)
    delta = -delta;
  auto& wheel = CFxMouseWheelAccumulator::instance();
  int a = wheel.getAccumulatedDelta(CFxMouseWheelAccumulator::kPlotPreview, delta);
  double factor = 1.0;
  // An accumulated 300 makes two steps and leaves 60, which goes back to the accumulator.
  while (std::abs(a) >= 120) {
    if (a > 0) {
      factor *= 1.0 / (1.0 - step);
      a -= 120;
    } else {
      factor *= 1.0 - step;
      a += 120;
    }
  }
  wheel.setAccumulatedDelta(CFxMouseWheelAccumulator::kPlotPreview, a);
  ZoomAbout(factor, e->position());
  UpdateScrollBars();
}

void CFxPlotPreviewScrollArea::paintEvent(QPaintEvent* e)
{
  QFrame::paintEvent(e);
  QPainter painter(this);
  painter.drawPixmap(m_page, m_pixmap);
  const int rotation = m_plotter ? m_plotter->GetExportSettingsCopy().rotation : 0;
  // The picture is already drawn, so the half turn about the page's centre acts on the outline and
  // the shadow: strips given right and below come out left and above.
  if (rotation == 2 || rotation == 3) {
    const QPointF c = QRectF(m_page).center();
    painter.translate(c);
    painter.rotate(180);
    painter.translate(-c);
  }
  painter.setPen(Qt::black);
  painter.drawRect(m_page.adjusted(-1, -1, 0, 0));
  if (m_cursorMode == ZoomWindow) {
    const QPoint cursorAt = mapFromGlobal(QCursor::pos()) + QPoint(20, 20);
    painter.drawRect(QRect(cursorAt, cursorAt + QPoint(15, 10)).normalized());
    if (m_window.width() != 0 || m_window.height() != 0)
      painter.drawRect(m_window.normalized());
  }
  painter.fillRect(QRect(QPoint(m_page.left() + 10, m_page.bottom() + 1), QPoint(m_page.right() + 10, m_page.bottom() + 10)),
                   Qt::black);
  painter.fillRect(QRect(QPoint(m_page.right() + 1, m_page.top() + 10), QPoint(m_page.right() + 10, m_page.bottom() + 10)),
                   Qt::black);
}
