#include "PdfPagesModule.h"

#include <poppler-qt6.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <memory>

extern "C" Q_DECL_EXPORT int vxPdfRenderPage(const QString* path, int pageIndex, double dotsPerInch,
                                             unsigned long long maxPixels, QImage* image)
{
  if (!path || !image)
    return kVxPdfPageTooLarge;
  // What Poppler finds wrong in a file is told by the caller's result, not on the error stream.
  static const bool quiet = [] {
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    return true;
  }();
  (void)quiet;
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(*path);
  if (!document || document->isLocked())
    return kVxPdfPageCantOpen;
  if (pageIndex < 0 || pageIndex >= document->numPages())
    return kVxPdfPageNoSuchPage;
  std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
  if (!page)
    return kVxPdfPageNoSuchPage;
  const QSizeF points = page->pageSizeF();
  if (!(points.width() > 0.0) || !(points.height() > 0.0) || !(dotsPerInch > 0.0) || maxPixels == 0)
    return kVxPdfPageTooLarge;
  // A page too large for maxPixels at dotsPerInch (a sheet of many metres) is rendered at the
  // resolution that fits; the image's size never grows with the page beyond that.
  const double wanted = points.width() * points.height() * dotsPerInch * dotsPerInch / (72.0 * 72.0);
  if (wanted > double(maxPixels))
    dotsPerInch *= std::sqrt(double(maxPixels) / wanted) * 0.999;
  const double width = std::ceil(points.width() * dotsPerInch / 72.0);
  const double height = std::ceil(points.height() * dotsPerInch / 72.0);
  if (!(width >= 1.0) || !(height >= 1.0) || width * height > double(maxPixels) || width > 65536 || height > 65536)
    return kVxPdfPageTooLarge;

  document->setPaperColor(QColor(254, 254, 254));
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  *image = page->renderToImage(dotsPerInch, dotsPerInch);
  if (image->isNull())
    return kVxPdfPageTooLarge;
  image->setText(QStringLiteral(VX_PDF_DOTS_PER_INCH_TEXT), QString::number(dotsPerInch, 'g', 17));
  return kVxPdfPageRendered;
}
