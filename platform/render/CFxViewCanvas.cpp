#include "CFxViewCanvas.h"
#include "CFxAffineInverse.h"

#include <QScopeGuard>

#include "CFxDisplayDeviceImpl.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

namespace {
// The most separate places of a change painted one by one.
const std::size_t kMaxPlaces = 16;
} // namespace

CFxViewCanvas::CFxViewCanvas(QWidget* widget) : QObject(widget), m_widget(widget)
{
  m_settle.setSingleShot(true);
  m_settle.setInterval(kSettleMs);
  connect(&m_settle, &QTimer::timeout, this, &CFxViewCanvas::Settle);
}

CFxViewCanvas::~CFxViewCanvas() = default;

void CFxViewCanvas::SetDevice(CFxDisplayDeviceImpl* device)
{
  m_device = device;
  if (m_device && m_widget)
    m_device->GetActiveView()->SetDeviceSize(m_widget->size());
  Invalidate();
}

int CFxViewCanvas::AddOverlay(Overlay overlay)
{
  const int key = m_nextKey++;
  m_overlays.emplace(key, std::move(overlay));
  UpdateOverlays();
  return key;
}

void CFxViewCanvas::RemoveOverlay(int key)
{
  if (m_overlays.erase(key))
    UpdateOverlays();
}

void CFxViewCanvas::UpdateOverlays() { RequestPaint(); }

void CFxViewCanvas::RequestPaint()
{
  if (!m_widget || m_paintRequested)
    return;
  m_paintRequested = true;
  m_widget->update();
}

void CFxViewCanvas::Invalidate()
{
  m_valid = false;
  if (m_widget)
    m_widget->update();
}

void CFxViewCanvas::RepaintNow()
{
  if (m_widget && m_widget->isVisible())
    m_widget->repaint();
}

void CFxViewCanvas::DropPicture()
{
  m_picture = QImage();
  m_valid = false;
}

std::size_t CFxViewCanvas::PictureBytes() const { return std::size_t(m_picture.sizeInBytes()); }

void CFxViewCanvas::SetWheelFactor(double factor)
{
  if (std::isfinite(factor) && factor > 1.0)
    m_wheelFactor = factor;
}

void CFxViewCanvas::PaintPicture(const QSize& size)
{
  if (m_picture.size() != size)
    m_picture = QImage(size, QImage::Format_RGB32);
  QPainter p(&m_picture);
  CFxDisplayDeviceImpl::PaintStats stats;
  m_device->Paint(p, QRect(QPoint(0, 0), size), &stats);
  m_pictureTransform = m_device->GetActiveView()->WorldToDevice();
  m_valid = true;
  m_last.full = true;
  m_last.entities = stats.entities;
  m_last.region = QRect(QPoint(0, 0), size);
}

void CFxViewCanvas::Paint(QPainter& painter, const QSize& size)
{
  // What is asked from now on needs a paint of its own.
  m_paintRequested = false;
  m_last = LastPaint();
  if (!m_device || size.isEmpty())
  {
    painter.fillRect(QRect(QPoint(0, 0), size), m_device ? m_device->Background() : QColor(Qt::black));
    m_picture = QImage();
    return;
  }
  if (m_device->IsBlocking())
  {
    // A paint while the graphics are being built (the regeneration looks for the user's
    // input between entities) shows the picture as it was and touches nothing of the scene.
    painter.fillRect(QRect(QPoint(0, 0), size), m_device->Background());
    if (!m_picture.isNull())
      painter.drawImage(QPoint(0, 0), m_picture);
    m_last.fromPicture = true;
    return;
  }
  // Graphics built again while painting show no progress: the meter's widgets would paint
  // inside this paint.
  CFxScene* scene = m_device->GetScene();
  const bool hostProgress = scene && scene->HasHostProgress();
  if (scene)
    scene->SetHostProgress(false);
  const auto restore = qScopeGuard([scene, hostProgress] {
    if (scene)
      scene->SetHostProgress(hostProgress);
  });
  CFxView* view = m_device->GetActiveView();
  view->SetDeviceSize(size);
  const CFxScene::Changes changes = m_device->TakeChanges();
  const QTransform now = view->WorldToDevice();
  const bool sameCamera = m_picture.size() == size && now == m_pictureTransform;
  if (m_moving && !m_picture.isNull() && m_valid)
  {
    // Show the picture moved and scaled where the camera now puts it; paint anew when it rests.
    painter.fillRect(QRect(QPoint(0, 0), size), m_device->Background());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setTransform(CFxAffineInverse(m_pictureTransform) * now);
    painter.drawImage(QPointF(0, 0), m_picture);
    painter.resetTransform();
    m_last.fromPicture = true;
    if (!changes.IsEmpty())
      m_valid = false;   // painted anew when the movement rests
  }
  else
  {
    if (!m_valid || !sameCamera || changes.all)
      PaintPicture(size);
    else if (!changes.IsEmpty())
    {
      QPainter p(&m_picture);
      CFxDisplayDeviceImpl::PaintStats stats;
      QRect touched;
      if (!changes.regions.empty())
      {
        // Old and new places of what changed, each painted anew: background, then everything
        // that meets it, in drawing order. Many places become the one box around them.
        std::vector<QRect> places;
        const QRect all(QPoint(0, 0), size);
        for (const QRectF& r : changes.regions)
        {
          const QRect device = now.mapRect(r).toAlignedRect().adjusted(-3, -3, 3, 3).intersected(all);
          if (!device.isEmpty())
            places.push_back(device);
        }
        if (places.size() > kMaxPlaces)
        {
          QRect box;
          for (const QRect& r : places)
            box = box.united(r);
          places.assign(1, box);
        }
        for (const QRect& place : places)
        {
          m_device->PaintBackground(p, place);
          const QRectF worldBox = CFxAffineInverse(now).mapRect(QRectF(place));
          m_device->PaintRecords(p, m_device->RecordsIn(worldBox), place, &stats);
          touched = touched.united(place);
        }
      }
      if (!changes.appended.empty())
      {
        // Added entities are drawn over the picture as it is.
        m_device->PaintRecords(p, changes.appended, QRect(QPoint(0, 0), size), &stats);
        if (const CFxScene::Space* space = m_device->GetScene()->SpaceOf(m_device->GetSpaceBlock()))
          for (std::uint32_t i : changes.appended)
            if (i < space->records.size())
              touched = touched.united(now.mapRect(space->records[i].box).toAlignedRect().adjusted(-1, -1, 1, 1));
        touched = touched.intersected(QRect(QPoint(0, 0), size));
      }
      m_last.entities = stats.entities;
      m_last.region = touched;
    }
    else
      m_last.fromPicture = true;
    painter.drawImage(QPoint(0, 0), m_picture);
  }
  for (auto& overlay : m_overlays)
  {
    painter.save();
    overlay.second(painter, *view);
    painter.restore();
  }
}

void CFxViewCanvas::Settle()
{
  m_moving = false;
  m_valid = false;
  if (m_widget)
    m_widget->update();
}

bool CFxViewCanvas::Wheel(QWheelEvent* event)
{
  if (!m_device)
    return false;
  if (m_wheelHandler && m_wheelHandler(event))
    return true;
  const int delta = event->angleDelta().y();
  if (delta == 0)
    return false;
  // Whole notches zoom; what is short of one waits for the next turn of the wheel.
  long long total = static_cast<long long>(m_wheelRest) + (m_wheelReversed ? -1LL : 1LL) * delta;
  const long long notches = total / 120;
  m_wheelRest = static_cast<int>(total - notches * 120);
  if (notches == 0)
    return true;
  m_device->GetActiveView()->ZoomAt(std::pow(m_wheelFactor, double(notches)), event->position());
  m_moving = true;
  m_settle.start();
  if (m_widget)
    m_widget->update();
  return true;
}

bool CFxViewCanvas::MousePress(QMouseEvent* event)
{
  if (event->button() != Qt::MiddleButton || !m_device)
    return false;
  m_panning = true;
  m_panLast = event->position().toPoint();
  return true;
}

bool CFxViewCanvas::MouseMove(QMouseEvent* event)
{
  if (!m_panning || !m_device)
    return false;
  const QPoint p = event->position().toPoint();
  if (p != m_panLast)
  {
    m_device->GetActiveView()->PanByPixels(p - m_panLast);
    m_panLast = p;
    m_moving = true;
    m_settle.start();
    if (m_widget)
      m_widget->update();
  }
  return true;
}

bool CFxViewCanvas::MouseRelease(QMouseEvent* event)
{
  if (event->button() != Qt::MiddleButton || !m_panning)
    return false;
  m_panning = false;
  return true;
}

void CFxViewCanvas::GrabGestures(QWidget* widget)
{
  widget->grabGesture(Qt::PinchGesture);
  widget->grabGesture(Qt::PanGesture);
}

bool CFxViewCanvas::Gesture(QEvent* event)
{
  if (!m_device)
    return false;
  // Below these a gesture step changes nothing (the drawing library's point tolerance).
  constexpr double kTolerance = 1e-10;
  double scale = 1.0;  // the pinch's scale since its last step
  QPointF offset;      // the fingers' movement since the last step, in pixels
  QPointF at;          // where the pinch is, in the widget
  if (event->type() == QEvent::NativeGesture) {
    const auto* native = static_cast<QNativeGestureEvent*>(event);
    at = native->position();
    if (native->gestureType() == Qt::ZoomNativeGesture)
      scale = 1.0 + native->value();
    else if (native->gestureType() == Qt::PanNativeGesture)
      offset = native->delta();
    else
      return false;
  } else if (event->type() == QEvent::Gesture) {
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
      scale = pinch->scaleFactor();
      at = m_widget ? QPointF(m_widget->mapFromGlobal(pinch->centerPoint().toPoint())) : pinch->centerPoint();
      gestures->accept(pinch);
    } else if (auto* pan = static_cast<QPanGesture*>(gestures->gesture(Qt::PanGesture))) {
      offset = pan->delta();
      gestures->accept(pan);
    } else {
      return false;
    }
  } else {
    return false;
  }
  const double share = 1.0 - 1.0 / m_wheelFactor;
  const double factor = 1.0 + share * (scale - 1.0);
  const bool zoom = std::isfinite(factor) && factor > 0.0 && std::abs(factor - 1.0) > kTolerance;
  const bool pan = std::isfinite(offset.x()) && std::isfinite(offset.y()) && std::hypot(offset.x(), offset.y()) > kTolerance;
  if (!zoom && !pan)
    return true;  // the gesture is the view's, but this step moves nothing
  if (zoom)
    m_device->GetActiveView()->ZoomAt(factor, at);
  if (pan)
    m_device->GetActiveView()->PanByPixels(offset);
  m_moving = true;
  m_settle.start();
  if (m_widget)
    m_widget->update();
  return true;
}

void CFxViewCanvas::Resized(const QSize& size)
{
  if (m_device)
    m_device->GetActiveView()->SetDeviceSize(size);
  if (size != m_picture.size())
    m_valid = false;
}
