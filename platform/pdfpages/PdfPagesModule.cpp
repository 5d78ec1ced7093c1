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
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(*path);
  if (!document || document->isLocked())
    return kVxPdfPageCantOpen;
  if (pageIndex < 0 || pageIndex >= document->numPages())
    return kVxPdfPageNoSuchPage;
  std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
  if (!page)
    return kVxPdfPageNoSuchPage;
  const QSizeF points = page->pageSizeF();
  const double width = std::ceil(points.width() * dotsPerInch / 72.0);
  const double height = std::ceil(points.height() * dotsPerInch / 72.0);
  if (!(width >= 1.0) || !(height >= 1.0) || width * height > double(maxPixels))
    return kVxPdfPageTooLarge;

  document->setPaperColor(QColor(254, 254, 254));
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  *image = page->renderToImage(dotsPerInch, dotsPerInch);
  return image->isNull() ? kVxPdfPageTooLarge : kVxPdfPageRendered;
}
