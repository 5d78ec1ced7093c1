#include "CFxUnderlayPages.h"

#include "OdColorAdjuster.h"
#include "OdGiRasterImage.h"
#include "OdPdfPageRaster.h"
#include "OdString.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

namespace {

struct Key
{
  QString path;
  int page = 0;
  qint64 modified = 0;
  qint64 size = 0;
  bool dark = false;   // rendered for a dark background, its lightness inverted
  bool operator<(const Key& o) const
  {
    return std::tie(path, page, modified, size, dark) < std::tie(o.path, o.page, o.modified, o.size, o.dark);
  }
};

// A picture scaled down by 2^level and adjusted, as drawn.
struct DrawnKey
{
  std::uint32_t serial = 0;
  int level = 0;
  int contrast = 100, fade = 0;
  bool operator<(const DrawnKey& o) const
  {
    return std::tie(serial, level, contrast, fade) < std::tie(o.serial, o.level, o.contrast, o.fade);
  }
};

struct Store
{
  QMutex mutex;
  QWaitCondition settled;   // a rendering ended
  std::map<Key, CFxUnderlayPages::Page> pages;
  std::map<std::uint32_t, QImage> pictures;
  std::map<std::uint32_t, Key> keys;   // of each page's serial
  std::deque<Key> order;  // oldest first
  std::size_t bytes = 0;
  std::uint32_t next = 1;
  int rendering = 0;
  std::map<DrawnKey, QImage> drawn;
  std::deque<DrawnKey> drawnOrder;
  std::size_t drawnBytes = 0;
  std::map<int, CFxUnderlayPages::Listener> listeners;
  int nextListener = 1;
};

Store& store()
{
  static Store s;
  return s;
}

// One thread renders, so that one hostile page holds up only other pages.
QThreadPool& renderers()
{
  static QThreadPool pool;
  static const bool once = [] {
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(5000);
    return true;
  }();
  (void)once;
  return pool;
}

bool darkColour(const QColor& c)
{
  return c.red() < 128 && c.green() < 128 && c.blue() < 128;
}

// The page as a picture of 32-bit pixels (blue, green, red, alpha bytes), copied out of the
// raster; a null image and the reason when the renderer gave none.
QImage render(const Key& key, OdResult& problem)
{
  // As drawn (the adjuster on, contrast 50 and fade 0 leave colours alone), the lightness
  // inverted on the dark background of a dark page.
  const OdUInt8 block[4] = { 50, 0, 1, OdUInt8(key.dark ? 1 : 0) };
  OdGiRasterImagePtr raster;
  double dotsPerInch = CFxUnderlayPages::kDotsPerInch;
  problem = odPdfRenderPage(OdString(key.path), key.page, CFxUnderlayPages::kDotsPerInch, key.dark ? 0x000000 : 0xFFFFFF,
                            block, raster, &dotsPerInch, CFxUnderlayPages::kWorkSeconds);
  if (problem != eOk)
    return QImage();
  problem = eInvalidInput;
  if (raster.isNull() || raster->colorDepth() != 32 || !raster->scanLines() || !(dotsPerInch > 0.0))
    return QImage();
  const OdUInt32 w = raster->pixelWidth(), h = raster->pixelHeight(), row = raster->scanLineSize();
  if (w == 0 || h == 0 || row < 4 * w || w > 65536 || h > 65536)
    return QImage();
  const QImage view(raster->scanLines(), int(w), int(h), qsizetype(row), QImage::Format_ARGB32);
  problem = eOk;
  return view.copy();
}

void dropDrawn(Store& s, std::uint32_t serial)
{
  for (auto it = s.drawn.begin(); it != s.drawn.end();)
    if (it->first.serial == serial) {
      s.drawnBytes -= std::min(s.drawnBytes, std::size_t(it->second.sizeInBytes()));
      it = s.drawn.erase(it);
    }
    else
      ++it;
  s.drawnOrder.erase(std::remove_if(s.drawnOrder.begin(), s.drawnOrder.end(),
                                    [serial](const DrawnKey& k) { return k.serial == serial; }),
                     s.drawnOrder.end());
}

// The oldest pages go while more are kept than the bounds allow, but never the page just made
// nor one being rendered; the lock held.
void trim(Store& s)
{
  std::size_t skipped = 0;
  while (s.order.size() > skipped + 1
         && (s.order.size() > CFxUnderlayPages::kMaxPages || s.bytes > CFxUnderlayPages::kMaxBytes)) {
    const Key oldest = s.order[skipped];
    const auto old = s.pages.find(oldest);
    if (old != s.pages.end() && old->second.pending) {
      ++skipped;
      continue;
    }
    if (old != s.pages.end()) {
      if (const auto picture = s.pictures.find(old->second.serial); picture != s.pictures.end()) {
        s.bytes -= std::min(s.bytes, std::size_t(picture->second.sizeInBytes()));
        s.pictures.erase(picture);
      }
      dropDrawn(s, old->second.serial);
      s.keys.erase(old->second.serial);
      s.pages.erase(old);
    }
    s.order.erase(s.order.begin() + std::ptrdiff_t(skipped));
  }
}

// Tells the listeners, on the GUI thread, that the page of serial is rendered or given up.
void tell(std::uint32_t serial, const Key& key, OdResult problem)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return;
  QMetaObject::invokeMethod(
    app,
    [serial, key, problem] {
      std::vector<CFxUnderlayPages::Listener> listeners;
      {
        Store& s = store();
        QMutexLocker lock(&s.mutex);
        for (const auto& [id, listener] : s.listeners)
          listeners.push_back(listener);
      }
      for (const CFxUnderlayPages::Listener& listener : listeners)
        listener(serial, key.path, key.page, problem);
    },
    Qt::QueuedConnection);
}

// Renders the page of key in the background; the lock held.
void start(Store& s, const Key& key, std::uint32_t serial)
{
  ++s.rendering;
  renderers().start([key, serial] {
    OdResult problem = eOk;
    const QImage picture = render(key, problem);
    Store& s = store();
    {
      QMutexLocker lock(&s.mutex);
      const auto found = s.pages.find(key);
      if (found != s.pages.end() && found->second.serial == serial) {
        CFxUnderlayPages::Page& page = found->second;
        page.pending = false;
        // The picture must be the size the page was measured at: the frame drawn meanwhile
        // and the picture placed in it agree.
        if (picture.isNull() || picture.width() != page.width || picture.height() != page.height) {
          page.problem = problem != eOk ? problem : eInvalidInput;
          page.serial = 0;
          s.keys.erase(serial);
        }
        else {
          s.pictures.emplace(serial, picture);
          s.bytes += std::size_t(picture.sizeInBytes());
        }
        if (page.problem == eOk)
          trim(s);
      }
    }
    // Told before the rendering counts as ended, so that whoever waited for it finds the news
    // already posted.
    tell(serial, key, picture.isNull() ? (problem != eOk ? problem : eInvalidInput) : eOk);
    QMutexLocker lock(&s.mutex);
    --s.rendering;
    s.settled.wakeAll();
  });
}

// The page of key, measured now and put to rendering when not kept; the lock held.
CFxUnderlayPages::Page find(Store& s, const Key& key)
{
  if (const auto found = s.pages.find(key); found != s.pages.end())
    return found->second;
  CFxUnderlayPages::Page page;
  page.problem = odPdfMeasurePage(OdString(key.path), key.page, CFxUnderlayPages::kDotsPerInch, page.width,
                                  page.height, page.dotsPerInch);
  if (page.problem == eOk && (page.width <= 0 || page.height <= 0 || !(page.dotsPerInch > 0.0)))
    page.problem = eInvalidInput;
  if (page.problem == eOk) {
    page.serial = s.next++;
    page.pending = true;
    s.keys.emplace(page.serial, key);
  }
  s.pages.emplace(key, page);
  s.order.push_back(key);
  if (page.pending)
    start(s, key, page.serial);
  trim(s);
  return page;
}

// The picture halved level times (each step averaging, so that fine lines stay visible).
QImage scaledDown(const QImage& picture, int level)
{
  QImage out = picture;
  for (int i = 0; i < level && out.width() > 1 && out.height() > 1; ++i)
    out = out.scaled(std::max(1, out.width() / 2), std::max(1, out.height() / 2), Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation);
  return out;
}

// The picture with the contrast and fade applied to each channel, alpha kept.
QImage adjusted(QImage picture, int contrast, int fade)
{
  const OdColorAdjuster adjuster(1, double(std::clamp(contrast, 0, 100) / 2), double(std::clamp(fade, 0, 100)));
  if (!adjuster.isNeedToCompute())
    return picture;
  std::array<uchar, 256> table{};
  for (int v = 0; v < 256; ++v) {
    OdUInt8 r = OdUInt8(v), g = OdUInt8(v), b = OdUInt8(v);
    adjuster.computeShadedColorRGB(r, g, b);
    table[std::size_t(v)] = r;
  }
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = row[x];
      row[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
    }
  }
  return picture;
}

} // namespace

int CFxUnderlayPages::Adjustment::Packed() const
{
  return std::clamp(contrast, 0, 100) + 101 * std::clamp(fade, 0, 100) + 101 * 101 * (forBackground ? 1 : 0);
}

CFxUnderlayPages::Adjustment CFxUnderlayPages::Adjustment::Unpacked(int packed)
{
  Adjustment a;
  if (packed < 0 || packed >= 2 * 101 * 101)
    return a;
  a.contrast = packed % 101;
  a.fade = packed / 101 % 101;
  a.forBackground = packed / (101 * 101) != 0;
  return a;
}

CFxUnderlayPages::Page CFxUnderlayPages::Get(const QString& path, int pageIndex)
{
  Page none;
  none.problem = eInvalidInput;
  if (path.isEmpty())
    return none;
  if (pageIndex < 0) {
    none.problem = eInvalidIndex;
    return none;
  }
  const QFileInfo info(path);
  if (!info.isFile()) {
    none.problem = eFileNotFound;
    return none;
  }
  const Key key{ info.absoluteFilePath(), pageIndex, info.lastModified().toMSecsSinceEpoch(), info.size(), false };
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  return find(s, key);
}

QImage CFxUnderlayPages::Picture(std::uint32_t serial, const Adjustment& adjustment, const QColor& background,
                                 double devicePixelsPerPixel, double& scale)
{
  scale = 1.0;
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  auto found = s.pictures.find(serial);
  if (found == s.pictures.end())
    return QImage();
  const auto key = s.keys.find(serial);
  if (key != s.keys.end() && adjustment.forBackground && darkColour(background)) {
    // On a dark background the page is rendered once more, its lightness inverted; the light
    // picture stands in while that one is rendered, or when it cannot be made or would not fit
    // where the light one does.
    Key dark = key->second;
    dark.dark = true;
    const Page page = find(s, dark);
    const auto picture = s.pictures.find(page.serial);
    if (picture != s.pictures.end() && picture->second.size() == found->second.size()) {
      serial = page.serial;
      found = picture;
    }
  }
  // Far smaller on the device than its pixels, a picture is drawn from a halved copy, as
  // often halved as keeps at least as many pixels as the device shows.
  int level = 0;
  if (std::isfinite(devicePixelsPerPixel) && devicePixelsPerPixel > 0.0)
    while (level < 16 && devicePixelsPerPixel * double(1 << (level + 1)) <= 1.0
           && (found->second.width() >> (level + 1)) > 0 && (found->second.height() >> (level + 1)) > 0)
      ++level;
  const DrawnKey drawnKey{ serial, level, std::clamp(adjustment.contrast, 0, 100), std::clamp(adjustment.fade, 0, 100) };
  const QImage source = found->second;
  scale = double(1 << level);
  if (const auto drawn = s.drawn.find(drawnKey); drawn != s.drawn.end())
    return drawn->second;
  lock.unlock();
  QImage picture = adjusted(scaledDown(source, level), drawnKey.contrast, drawnKey.fade);
  if (level > 0)
    scale = double(source.width()) / double(picture.width());
  lock.relock();
  if (!s.keys.count(serial) || s.drawn.count(drawnKey))
    return picture;
  s.drawn.emplace(drawnKey, picture);
  s.drawnOrder.push_back(drawnKey);
  s.drawnBytes += std::size_t(picture.sizeInBytes());
  while (s.drawnOrder.size() > 1 && s.drawnBytes > kMaxDrawnBytes) {
    if (const auto old = s.drawn.find(s.drawnOrder.front()); old != s.drawn.end()) {
      s.drawnBytes -= std::min(s.drawnBytes, std::size_t(old->second.sizeInBytes()));
      s.drawn.erase(old);
    }
    s.drawnOrder.pop_front();
  }
  return picture;
}

int CFxUnderlayPages::AddListener(Listener listener)
{
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  const int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void CFxUnderlayPages::RemoveListener(int id)
{
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  s.listeners.erase(id);
}

bool CFxUnderlayPages::HoldsPages()
{
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  return !s.pages.empty();
}

bool CFxUnderlayPages::WaitForRendering(int timeoutMs)
{
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  QDeadlineTimer deadline(timeoutMs);
  while (s.rendering > 0)
    if (!s.settled.wait(&s.mutex, deadline))
      return s.rendering == 0;
  return true;
}
