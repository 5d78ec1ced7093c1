#include "PdfPagesModule.h"

#include <poppler-qt6.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <ctime>
#include <memory>

namespace {

// Processor time of the calling thread, in nanoseconds.
long long threadCpuNanoseconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The page's document, opened with Poppler's complaints silenced: what it finds wrong in a file
// is told by the caller's result, not on the error stream.
int open(const QString* path, int pageIndex, std::unique_ptr<Poppler::Document>& document,
         std::unique_ptr<Poppler::Page>& page)
{
  static const bool quiet = [] {
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    return true;
  }();
  (void)quiet;
  document = Poppler::Document::load(*path);
  if (!document || document->isLocked())
    return kVxPdfPageCantOpen;
  if (pageIndex < 0 || pageIndex >= document->numPages())
    return kVxPdfPageNoSuchPage;
  page = document->page(pageIndex);
  return page ? kVxPdfPageRendered : kVxPdfPageNoSuchPage;
}

// The resolution and size in pixels the page is rendered at: dotsPerInch, or the lower one at
// which the page keeps within maxPixels (a sheet of many metres).
int measure(const Poppler::Page& page, double& dotsPerInch, unsigned long long maxPixels, double& width, double& height)
{
  const QSizeF points = page.pageSizeF();
  if (!(points.width() > 0.0) || !(points.height() > 0.0) || !(dotsPerInch > 0.0) || maxPixels == 0)
    return kVxPdfPageTooLarge;
  const double wanted = points.width() * points.height() * dotsPerInch * dotsPerInch / (72.0 * 72.0);
  if (wanted > double(maxPixels))
    dotsPerInch *= std::sqrt(double(maxPixels) / wanted) * 0.999;
  width = std::ceil(points.width() * dotsPerInch / 72.0);
  height = std::ceil(points.height() * dotsPerInch / 72.0);
  if (!(width >= 1.0) || !(height >= 1.0) || width * height > double(maxPixels) || width > 65536 || height > 65536)
    return kVxPdfPageTooLarge;
  return kVxPdfPageRendered;
}

// The processor time at which the rendering on this thread stops (0: never), and whether it did.
thread_local long long stopAt = 0;
thread_local bool stopped = false;

bool shouldStop(const QVariant&)
{
  if (stopAt == 0)
    return false;
  if (!stopped && threadCpuNanoseconds() > stopAt)
    stopped = true;
  return stopped;
}

} // namespace

extern "C" Q_DECL_EXPORT int vxPdfMeasurePage(const QString* path, int pageIndex, double dotsPerInch,
                                              unsigned long long maxPixels, int* width, int* height,
                                              double* renderedDotsPerInch)
{
  if (!path || !width || !height || !renderedDotsPerInch)
    return kVxPdfPageTooLarge;
  std::unique_ptr<Poppler::Document> document;
  std::unique_ptr<Poppler::Page> page;
  if (const int opened = open(path, pageIndex, document, page); opened != kVxPdfPageRendered)
    return opened;
  double w = 0.0, h = 0.0;
  if (const int measured = measure(*page, dotsPerInch, maxPixels, w, h); measured != kVxPdfPageRendered)
    return measured;
  *width = int(w);
  *height = int(h);
  *renderedDotsPerInch = dotsPerInch;
  return kVxPdfPageRendered;
}

extern "C" Q_DECL_EXPORT int vxPdfRenderPage(const QString* path, int pageIndex, double dotsPerInch,
                                             unsigned long long maxPixels, double workSeconds, QImage* image)
{
  if (!path || !image)
    return kVxPdfPageTooLarge;
  std::unique_ptr<Poppler::Document> document;
  std::unique_ptr<Poppler::Page> page;
  if (const int opened = open(path, pageIndex, document, page); opened != kVxPdfPageRendered)
    return opened;
  double width = 0.0, height = 0.0;
  if (const int measured = measure(*page, dotsPerInch, maxPixels, width, height); measured != kVxPdfPageRendered)
    return measured;

  document->setPaperColor(QColor(254, 254, 254));
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  // A small file can ask for endless drawing (forms that draw forms many times over, a stream
  // that inflates a thousandfold): the renderer asks between its operations whether to go on.
  stopped = false;
  stopAt = workSeconds > 0.0 ? threadCpuNanoseconds() + (long long)(workSeconds * 1e9) : 0;
  *image = page->renderToImage(dotsPerInch, dotsPerInch, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                               shouldStop, QVariant());
  stopAt = 0;
  if (stopped) {
    *image = QImage();
    return kVxPdfPageTooMuchWork;
  }
  if (image->isNull())
    return kVxPdfPageTooLarge;
  image->setText(QStringLiteral(VX_PDF_DOTS_PER_INCH_TEXT), QString::number(dotsPerInch, 'g', 17));
  return kVxPdfPageRendered;
}
