#pragma once
// CFxViewCanvas: the picture behind a view widget. It keeps the drawing painted for the view's
// camera and size; a change of the drawing is painted into it where it touches (added entities
// over it, changed and erased ones by repainting their old and new boxes); while the user pans
// or zooms, the picture is shown moved and scaled at once and painted anew when the movement
// rests. Overlays (trackers, rubber bands, grips) are painted over the picture at every paint,
// so that they never cost a redraw of the drawing.
//
// Input it handles itself: the wheel zooms around the cursor (by WheelFactor per whole notch of
// 120; a fine wheel's smaller steps add up until they make one), the
// middle button pans, a pinch of a touchpad or touch screen zooms and a two-finger pan pans.
// Everything else is left to the widget's owners (event filters).
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QTransform>
#include <functional>
#include <map>

class CFxDisplayDeviceImpl;
class CFxView;
class QEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;
class QWidget;

class CFxViewCanvas : public QObject
{
  Q_OBJECT
public:
  // Paints over the picture in device pixels; the view gives the world-to-device mapping.
  typedef std::function<void(QPainter& painter, const CFxView& view)> Overlay;

  explicit CFxViewCanvas(QWidget* widget);
  ~CFxViewCanvas() override;

  // The device that paints the drawing (null: only the background).
  void SetDevice(CFxDisplayDeviceImpl* device);
  CFxDisplayDeviceImpl* Device() const { return m_device; }

  // Adds an overlay and returns its key; overlays are painted in the order of their keys.
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int key);
  // Paints the widget again with the picture as it is (overlays moved).
  void UpdateOverlays();

  // Asks the widget for a paint (the picture takes the drawing's changes then).
  void RequestPaint();
  // The picture is painted anew at the next paint.
  void Invalidate();
  // Paints the widget now (synchronously when it is visible).
  void RepaintNow();
  void DropPicture();
  std::size_t PictureBytes() const;

  // Paints the widget's content: called from its paint handler with a painter on it.
  void Paint(QPainter& painter, const QSize& size);

  // Zoom per wheel notch (above 1); turning towards the user zooms out.
  double WheelFactor() const { return m_wheelFactor; }
  void SetWheelFactor(double factor);
  // With true, turning the wheel away from the user zooms out.
  void SetWheelReversed(bool reversed) { m_wheelReversed = reversed; }
  bool WheelReversed() const { return m_wheelReversed; }
  // When set, a wheel notch asks it first; it returns true when it handled the notch.
  void SetWheelHandler(std::function<bool(QWheelEvent*)> handler) { m_wheelHandler = std::move(handler); }
  // Milliseconds that the picture waits after the last pan or zoom step before it is painted anew.
  static const int kSettleMs = 150;

  // Event handling for the widget; true when the event was used.
  bool Wheel(QWheelEvent* event);
  bool MousePress(QMouseEvent* event);
  bool MouseMove(QMouseEvent* event);
  bool MouseRelease(QMouseEvent* event);
  // A touchpad's native gesture (zoom, pan) or a touch screen's pinch or pan gesture. A pinch
  // of scale s zooms by 1 + f (s - 1), f being the share of the drawing a wheel notch zooms
  // out (1 - 1 / WheelFactor); a pan moves the drawing with the fingers. True when used.
  bool Gesture(QEvent* event);
  // The gesture widgets take: a view widget grabs them in its constructor.
  static void GrabGestures(QWidget* widget);
  void Resized(const QSize& size);

  // What the last paint did (for tests and measurements).
  struct LastPaint
  {
    bool full = false;          // the whole picture was painted
    bool fromPicture = false;   // only the picture was shown (moved or not)
    std::size_t entities = 0;   // entities painted into the picture
    QRect region;               // the part of the picture painted anew
  };
  const LastPaint& GetLastPaint() const { return m_last; }

private:
  void PaintPicture(const QSize& size);
  void Settle();

  QWidget* m_widget;
  CFxDisplayDeviceImpl* m_device = nullptr;
  QImage m_picture;
  QTransform m_pictureTransform;    // world to device when the picture was painted
  bool m_valid = false;
  bool m_moving = false;            // a pan or zoom is going on: show the picture moved
  QTimer m_settle;
  std::map<int, Overlay> m_overlays;
  int m_nextKey = 1;
  double m_wheelFactor = 1.25;
  bool m_wheelReversed = false;
  int m_wheelRest = 0;              // wheel delta short of a whole notch, kept for the next turn
  std::function<bool(QWheelEvent*)> m_wheelHandler;
  bool m_panning = false;
  QPoint m_panLast;
  LastPaint m_last;
  // A paint asked of the widget that has not come yet: a command asks several times (its
  // entities, its overlays), and the widget is asked once.
  bool m_paintRequested = false;
};
