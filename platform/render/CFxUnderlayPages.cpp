#include "CFxUnderlayPages.h"

#include "OdGiRasterImage.h"
#include "OdPdfPageRaster.h"
#include "OdString.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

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
  bool operator<(const Key& o) const
  {
    return std::tie(path, page, modified, size) < std::tie(o.path, o.page, o.modified, o.size);
  }
};

struct Store
{
  QMutex mutex;
  std::map<Key, CFxUnderlayPages::Page> pages;
  std::map<std::uint32_t, QImage> pictures;
  std::deque<Key> order;  // oldest first
  std::uint32_t next = 1;
};

Store& store()
{
  static Store s;
  return s;
}

// The page as a picture of 32-bit pixels (blue, green, red, alpha bytes), copied out of the
// raster; a null image when the renderer gave none.
QImage render(const QString& path, int pageIndex)
{
  // Paper on a light background, neither contrast nor fade applied, no inversion.
  static const OdUInt8 kPlain[4] = { 50, 0, 0, 0 };
  OdGiRasterImagePtr raster;
  if (odPdfRenderPage(OdString(path), pageIndex, CFxUnderlayPages::kDotsPerInch, 0xFFFFFF, kPlain, raster) != eOk
      || raster.isNull() || raster->colorDepth() != 32 || !raster->scanLines())
    return QImage();
  const OdUInt32 w = raster->pixelWidth(), h = raster->pixelHeight(), row = raster->scanLineSize();
  if (w == 0 || h == 0 || row < 4 * w || w > 65536 || h > 65536)
    return QImage();
  const QImage view(raster->scanLines(), int(w), int(h), qsizetype(row), QImage::Format_ARGB32);
  return view.copy();
}

} // namespace

CFxUnderlayPages::Page CFxUnderlayPages::Get(const QString& path, int pageIndex)
{
  if (path.isEmpty() || pageIndex < 0)
    return Page();
  const QFileInfo info(path);
  if (!info.isFile())
    return Page();
  const Key key{ info.absoluteFilePath(), pageIndex, info.lastModified().toMSecsSinceEpoch(), info.size() };
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  if (const auto found = s.pages.find(key); found != s.pages.end())
    return found->second;
  // Rendered under the lock: a page wanted by several threads at once is rendered once.
  const QImage picture = render(key.path, pageIndex);
  Page page;
  if (!picture.isNull()) {
    page.serial = s.next++;
    page.width = picture.width();
    page.height = picture.height();
    s.pictures.emplace(page.serial, picture);
  }
  s.pages.emplace(key, page);
  s.order.push_back(key);
  while (s.order.size() > kMaxPages) {
    const auto old = s.pages.find(s.order.front());
    if (old != s.pages.end()) {
      s.pictures.erase(old->second.serial);
      s.pages.erase(old);
    }
    s.order.pop_front();
  }
  return page;
}

QImage CFxUnderlayPages::Picture(std::uint32_t serial)
{
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  const auto found = s.pictures.find(serial);
  return found == s.pictures.end() ? QImage() : found->second;
}
