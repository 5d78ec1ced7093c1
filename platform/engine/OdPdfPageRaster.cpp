#include "OdPdfPageRaster.h"

#include "OdDbPdfDefinition.h"
#include "OdPdfKeyPE.h"
#include "OdRxClass.h"

#include "PdfPagesModule.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace {
// The renderer module, looked for beside this library and loaded at the first page rendered;
// null when it cannot be loaded. It stays loaded to the end of the process.
VxPdfRenderPageFunc renderer()
{
  static QMutex mutex;
  static VxPdfRenderPageFunc function = nullptr;
  static bool tried = false;
  QMutexLocker lock(&mutex);
  if (tried)
    return function;
  tried = true;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&odPdfRenderPage), &info) || !info.dli_fname)
    return nullptr;
  const QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  auto* library = new QLibrary(folder.filePath(QStringLiteral("vexil_pdfpages.so")));
  if (!library->load()) {
    delete library;
    return nullptr;
  }
  function = reinterpret_cast<VxPdfRenderPageFunc>(library->resolve(VX_PDF_RENDER_PAGE));
  return function;
}
} // namespace

OdResult odPdfRenderPage(const OdString& path, int pageIndex, double dotsPerInch, OdUInt32 backgroundColor,
                         const OdUInt8* adjustment, OdGiRasterImagePtr& image, double* renderedDotsPerInch)
{
  if (!adjustment || !(dotsPerInch > 0.0) || dotsPerInch > 4800.0)
    return eInvalidInput;
  if (!OdPdfKeyPE::desc() || !OdDbPdfDefinition::desc())
    return eNotApplicable;
  OdPdfKeyPEPtr key = OdPdfKeyPE::cast(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).get());
  if (key.isNull())
    return eNotApplicable;

  VxPdfRenderPageFunc render = renderer();
  if (!render)
    return eNotApplicable;
  const QString file = path.toQString();
  QImage page;
  switch (render(&file, pageIndex, dotsPerInch, kOdPdfMaxPagePixels, &page)) {
  case kVxPdfPageRendered:
    break;
  case kVxPdfPageCantOpen:
    return eCantOpenFile;
  case kVxPdfPageNoSuchPage:
    return eInvalidIndex;
  default:
    return eInvalidInput;
  }
  bool told = false;
  const double given = page.text(QStringLiteral(VX_PDF_DOTS_PER_INCH_TEXT)).toDouble(&told);
  const double used = told && given > 0.0 && given <= dotsPerInch ? given : dotsPerInch;
  const QImage rendered = page.convertToFormat(QImage::Format_RGB888);
  page = QImage();
  if (rendered.isNull() || OdUInt64(rendered.width()) * OdUInt64(rendered.height()) > kOdPdfMaxPagePixels)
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
  const OdResult result = key->convertPageRaster(pixels, w, h, backgroundColor, image, adjustment);
  if (result == eOk && renderedDotsPerInch)
    *renderedDotsPerInch = used;
  return result;
}
