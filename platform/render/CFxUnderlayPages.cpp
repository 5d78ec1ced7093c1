#include "CFxUnderlayPages.h"

#include "OdGiRasterImage.h"
#include "OdPdfPageRaster.h"
#include "OdString.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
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
  int contrast = 100;
  int fade = 0;
  bool forBackground = false;
  bool dark = false;   // rendered for a dark background (forBackground only)
  bool operator<(const Key& o) const
  {
    return std::tie(path, page, modified, size, contrast, fade, forBackground, dark)
           < std::tie(o.path, o.page, o.modified, o.size, o.contrast, o.fade, o.forBackground, o.dark);
  }
};

struct Store
{
  QMutex mutex;
  std::map<Key, CFxUnderlayPages::Page> pages;
  std::map<std::uint32_t, QImage> pictures;
  std::map<std::uint32_t, Key> keys;   // of each picture
  std::deque<Key> order;  // oldest first
  std::size_t bytes = 0;
  std::uint32_t next = 1;
};

Store& store()
{
  static Store s;
  return s;
}

bool darkColour(const QColor& c)
{
  return c.red() < 128 && c.green() < 128 && c.blue() < 128;
}

// The page as a picture of 32-bit pixels (blue, green, red, alpha bytes), copied out of the
// raster; a null image and the reason when the renderer gave none.
QImage render(const Key& key, double& dotsPerInch, OdResult& problem)
{
  // The adjustment the key extension applies: contrast (50 leaves colours alone) and fade, the
  // adjuster on, and the inversion of lightness on a dark background when asked.
  const OdUInt8 block[4] = { OdUInt8(std::clamp(key.contrast, 0, 100) / 2), OdUInt8(std::clamp(key.fade, 0, 100)), 1,
                             OdUInt8(key.forBackground ? 1 : 0) };
  OdGiRasterImagePtr raster;
  dotsPerInch = CFxUnderlayPages::kDotsPerInch;
  problem = odPdfRenderPage(OdString(key.path), key.page, CFxUnderlayPages::kDotsPerInch,
                            key.dark ? 0x000000 : 0xFFFFFF, block, raster, &dotsPerInch);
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

// The page of key, rendered now when not kept; the lock held.
CFxUnderlayPages::Page find(Store& s, const Key& key)
{
  if (const auto found = s.pages.find(key); found != s.pages.end())
    return found->second;
  // Rendered under the lock: a page wanted by several threads at once is rendered once.
  CFxUnderlayPages::Page page;
  const QImage picture = render(key, page.dotsPerInch, page.problem);
  if (!picture.isNull()) {
    page.serial = s.next++;
    page.width = picture.width();
    page.height = picture.height();
    s.pictures.emplace(page.serial, picture);
    s.keys.emplace(page.serial, key);
    s.bytes += std::size_t(picture.sizeInBytes());
  }
  s.pages.emplace(key, page);
  s.order.push_back(key);
  // The oldest go, but never the page just made.
  while (s.order.size() > 1 && (s.order.size() > CFxUnderlayPages::kMaxPages || s.bytes > CFxUnderlayPages::kMaxBytes)) {
    const auto old = s.pages.find(s.order.front());
    if (old != s.pages.end()) {
      if (const auto picture = s.pictures.find(old->second.serial); picture != s.pictures.end()) {
        s.bytes -= std::min(s.bytes, std::size_t(picture->second.sizeInBytes()));
        s.pictures.erase(picture);
      }
      s.keys.erase(old->second.serial);
      s.pages.erase(old);
    }
    s.order.pop_front();
  }
  return page;
}

} // namespace

CFxUnderlayPages::Page CFxUnderlayPages::Get(const QString& path, int pageIndex, const Adjustment& adjustment)
{
  Page none;
  none.problem = eInvalidInput;
  if (path.isEmpty() || pageIndex < 0)
    return none;
  const QFileInfo info(path);
  if (!info.isFile()) {
    none.problem = eFileNotFound;
    return none;
  }
  const Key key{ info.absoluteFilePath(), pageIndex, info.lastModified().toMSecsSinceEpoch(), info.size(),
                 std::clamp(adjustment.contrast, 0, 100), std::clamp(adjustment.fade, 0, 100),
                 adjustment.forBackground, false };
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  return find(s, key);
}

QImage CFxUnderlayPages::Picture(std::uint32_t serial, const QColor& background)
{
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  const auto found = s.pictures.find(serial);
  if (found == s.pictures.end())
    return QImage();
  const auto key = s.keys.find(serial);
  if (key == s.keys.end() || !key->second.forBackground || !darkColour(background))
    return found->second;
  // On a dark background the page is rendered once more, its lightness inverted; the light
  // picture stands in when that one cannot be made or would not fit where the light one does.
  Key dark = key->second;
  dark.dark = true;
  const QImage light = found->second;
  const Page page = find(s, dark);
  const auto picture = s.pictures.find(page.serial);
  if (picture == s.pictures.end() || picture->second.size() != light.size())
    return light;
  return picture->second;
}
