#include "OdPdfPageRaster.h"

#include "OdDbPdfDefinition.h"
#include "OdPdfKeyPE.h"
#include "OdRxClass.h"

#include <poppler-qt6.h>

#include <QImage>

#include <cmath>
#include <memory>

OdResult odPdfRenderPage(const OdString& path, int pageIndex, double dotsPerInch, OdUInt32 backgroundColor,
                         const OdUInt8* adjustment, OdGiRasterImagePtr& image)
{
  if (!adjustment || !(dotsPerInch > 0.0) || dotsPerInch > 4800.0)
    return eInvalidInput;
  if (!OdPdfKeyPE::desc() || !OdDbPdfDefinition::desc())
    return eNotApplicable;
  OdPdfKeyPEPtr key = OdPdfKeyPE::cast(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).get());
  if (key.isNull())
    return eNotApplicable;

  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path.toQString());
  if (!document || document->isLocked())
    return eCantOpenFile;
  if (pageIndex < 0 || pageIndex >= document->numPages())
    return eInvalidIndex;
  std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
  if (!page)
    return eInvalidIndex;
  const QSizeF points = page->pageSizeF();
  const double width = std::ceil(points.width() * dotsPerInch / 72.0);
  const double height = std::ceil(points.height() * dotsPerInch / 72.0);
  if (!(width >= 1.0) || !(height >= 1.0) || width * height > double(kOdPdfMaxPagePixels))
    return eInvalidInput;

  document->setPaperColor(QColor(254, 254, 254));
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  const QImage rendered = page->renderToImage(dotsPerInch, dotsPerInch).convertToFormat(QImage::Format_RGB888);
  if (rendered.isNull())
    return eInvalidInput;

  const OdUInt32 w = OdUInt32(rendered.width());
  const OdUInt32 h = OdUInt32(rendered.height());
  const OdUInt32 rowBytes = (3 * w + 3) / 4 * 4;
  OdArray<OdUInt8> pixels;
  pixels.resize(w * h * 4, 0);
  for (OdUInt32 y = 0; y < h; ++y) {
    const uchar* from = rendered.constScanLine(int(y));
    OdUInt8* to = pixels.asArrayPtr() + y * rowBytes;
    for (OdUInt32 x = 0; x < w; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return key->convertPageRaster(pixels, w, h, backgroundColor, image, adjustment);
}
