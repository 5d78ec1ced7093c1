/*
 * Shows a rectangle between two drawing points whose picture an add-on's callback paints. Init
 * stores the points and the callback; the first Draw then makes a memory context and a 32-bit
 * bitmap sized for the view, and later draws reuse them until the view changes or Update asks for
 * new ones. In a turned or sheared view only the outline is drawn and the callback is not called.
 * The tracker owns both GDI handles and frees them before each rebuild and in its destructor.
 */
#include "CFxUserImageTracker.h"

#include "CFxClip.h"
#include "CFxUserImageTrackerMaker.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// A side shorter than the minimum gives no bitmap at all, while a side longer than the maximum is
// cut to it.
constexpr int kMinPixels = 10;
constexpr int kMaxPixels = 2048;
// Axis-aligned: the view neither turns nor shears the drawing's axes.
bool IsAxisAligned(const QTransform& t)
{
  // The tolerance grows with the scale: at 100 pixels per unit, cross terms up to 1e-7 pass. A
  // quarter turn has m11 and m22 at zero and so fails the scale test.
  const double scale = std::max(std::abs(t.m11()), std::abs(t.m22()));
  return scale > 0.0 && std::abs(t.m12()) <= 1e-9 * scale && std::abs(t.m21()) <= 1e-9 * scale;
}
}  // namespace

CFxUserImageTracker::CFxUserImageTracker(CFxDocument* document) : m_document(document) {}

void CFxUserImageTracker::InstallMaker()
{
  CFxUserImageTrackerMaker::SetMaker([](CFxDocument* document, const OdGePoint3d& first, const OdGePoint3d& second,
                                        kvt_image_callback callback, int value) {
    // One object fills both members of the returned pair, and no pointer to it is kept here.
    auto* tracker = new CFxUserImageTracker(document);
    // The add-on's painter takes the tracker's parameters, the tracker and the memory context
    // as plain addresses.
    tracker->Init(first, second, reinterpret_cast<Callback>(callback), value);
    return CFxAddOnImageTracker{tracker, tracker};
  });
}

void CFxUserImageTracker::UninstallMaker()
{
  CFxUserImageTrackerMaker::SetMaker(nullptr);
}

CFxUserImageTracker::~CFxUserImageTracker()
{
  ReleaseBitmap();
}

void CFxUserImageTracker::Init(const OdGePoint3d& first, const OdGePoint3d& second, Callback callback, int userData)
{
  m_first = first;
  m_second = second;
  m_callback = callback;
  m_userData = userData;
  m_initialized = true;
}

void CFxUserImageTracker::ReleaseBitmap()
{
  if (m_dc && m_bitmap)
    SelectObject(m_dc, nullptr);
  if (m_bitmap)
    DeleteObject(m_bitmap);
  if (m_dc)
    DeleteDC(m_dc);
  // Cleared handles make a second release harmless, and the null m_dc makes Draw build anew.
  m_bitmap = nullptr;
  m_dc = nullptr;
}

void CFxUserImageTracker::ComputeBitmapSize(const QTransform& worldToPixel)
{
  // -1 stands for "no usable size" and stays when any test below fails.
  m_width = m_height = -1;
  if (!IsAxisAligned(worldToPixel))
    return;
  // The absolute value lets the points come in any order and the y axis be flipped. A width of 5
  // units at 40 pixels per unit gives 200; at 1 pixel per unit it gives 5, too small.
  const double width = std::abs((m_second.x - m_first.x) * worldToPixel.m11());
  const double height = std::abs((m_second.y - m_first.y) * worldToPixel.m22());
  if (!std::isfinite(width) || !std::isfinite(height) || width < kMinPixels || height < kMinPixels)
    return;
  m_width = int(std::min(width, double(kMaxPixels)));
  m_height = int(std::min(height, double(kMaxPixels)));
}

void CFxUserImageTracker::CreateBitmap()
{
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = m_width;
  info.bmiHeader.biHeight = m_height;  // positive: rows bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Rows are padded to 4 bytes: 200 pixels take 800. A width of -1 gives (-32 + 31) / 32 = 0, so
  // the size is 0.
  info.bmiHeader.biSizeImage = DWORD(((m_width * 32 + 31) / 32) * 4) * DWORD(std::max(m_height, 0));
  // The context is made even when the bitmap can't be. Otherwise Draw would find m_dc null and
  // rebuild at each repaint of a rectangle that is too small.
  m_dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);  // null for -1
}

void CFxUserImageTracker::Refresh()
{
  ReleaseBitmap();
  if (!m_initialized)
    return;
  ComputeBitmapSize(m_view);
  CreateBitmap();
}

// The cursor's point plays no part: the bitmap is remade for the view last drawn.
void CFxUserImageTracker::Update(const OdGePoint3d&)
{
  Refresh();
}

void CFxUserImageTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  if (!m_initialized)
    return;
  if (worldToPixel != m_view || !m_dc) {
    // The view moved since the bitmap was made: one for this view.
    auto* self = const_cast<CFxUserImageTracker*>(this);
    // The view must be stored before Refresh, which computes the size from m_view.
    self->m_view = worldToPixel;
    self->Refresh();
  }
  if (!m_dc)
    return;
  const double x1 = m_first.x, y1 = m_first.y, x2 = m_second.x, y2 = m_second.y;
  if (!IsAxisAligned(worldToPixel)) {
    // The outline, each side cut to the view.
    const QPointF corners[5] = { worldToPixel.map(QPointF(x1, y1)), worldToPixel.map(QPointF(x1, y2)),
                                 worldToPixel.map(QPointF(x2, y2)), worldToPixel.map(QPointF(x2, y1)),
                                 worldToPixel.map(QPointF(x1, y1)) };
    const QPaintDevice* device = painter.device();
    const QRectF view = device ? QRectF(0, 0, device->width(), device->height()) : QRectF(painter.window());
    for (int i = 1; i < 5; ++i) {
      QLineF side(corners[i - 1], corners[i]);
      if (CFxClip::GetClippedLine(side, view))
        painter.drawLine(side);
    }
    return;
  }
  // Without a bitmap (a rectangle too small on screen) there is nothing to paint.
  if (!m_callback || !m_bitmap)
    return;
  // The earlier object is selected back on both ways out, since GDI does not delete a bitmap that
  // is still selected into a context.
  HGDIOBJ previous = SelectObject(m_dc, m_bitmap);
  // The add-on paints the bitmap selected into the context through its pixels.
  BITMAP bm = {};
  if (GetObject(GetCurrentObject(m_dc, OBJ_BITMAP), sizeof bm, &bm) == 0) {
    SelectObject(m_dc, previous);
    return;
  }
  // The picture points straight at the bitmap's own pixels, so what the callback writes is what
  // gets drawn.
  kvt_image picture = { static_cast<std::uint32_t*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes };
  m_callback(const_cast<CFxUserImageTracker*>(this), &picture, 0, m_height, m_width, 0, x1, y1, x2, y2, x1, y1, x2,
             y2, 0, 0, m_userData);
  const QImage image = WinImageFromBitmap(m_bitmap);
  SelectObject(m_dc, previous);
  // The image hangs from the corner (x1, y2), its top left on screen when the first point is the
  // lower left one.
  if (!image.isNull())
    painter.drawImage(worldToPixel.map(QPointF(x1, y2)), image);
}

void CFxUserImageTracker::DocumentToBeDestroyed(CFxDocument* document)
{
  // Other documents closing must not stop this tracker. For its own, the cleared flag turns Draw
  // and Refresh off, and the handles wait for the next release.
  if (document != m_document)
    return;
  m_document = nullptr;
  m_initialized = false;
}
