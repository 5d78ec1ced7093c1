/*
 * Turns one PDF page into an engine raster in three steps: a renderer module loaded at run time
 * paints the page, its rows are repacked from RGB to padded BGR, and the key extension found on
 * the PDF definition class makes the raster. Measuring asks the same module under the same limits
 * but does not need the extension. The module's answers are translated into engine results on the
 * way out.
 */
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

#include <algorithm>

#include <dlfcn.h>

namespace {
struct Renderer
{
  VxPdfRenderPageFunc render = nullptr;
  VxPdfMeasurePageFunc measure = nullptr;
};

// The renderer module, looked for beside this library and loaded at the first page rendered or
// measured; null functions when it cannot be loaded. It stays loaded to the end of the process.
Renderer renderer()
{
  static QMutex mutex;
  static Renderer functions;
  static bool tried = false;
  QMutexLocker lock(&mutex);
  // The first attempt is final: a failed load is remembered too, and later calls get null
  // functions without another try.
  if (tried)
    return functions;
  tried = true;
  Dl_info info{};
  // Given the address of a function defined here, dladdr names the file of this library, whose
  // folder then holds the module.
  if (!dladdr(reinterpret_cast<void*>(&odPdfRenderPage), &info) || !info.dli_fname)
    return functions;
  const QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  auto* library = new QLibrary(folder.filePath(QStringLiteral("vexil_pdfpages.so")));
  if (!library->load()) {
    delete library;
    return functions;
  }
  functions.render = reinterpret_cast<VxPdfRenderPageFunc>(library->resolve(VX_PDF_RENDER_PAGE));
  functions.measure = reinterpret_cast<VxPdfMeasurePageFunc>(library->resolve(VX_PDF_MEASURE_PAGE));
  return functions;
}

OdResult resultOf(int answer)
{
  switch (answer) {
  case kVxPdfPageRendered:
    return eOk;
  case kVxPdfPageCantOpen:
    return eCantOpenFile;
  case kVxPdfPageNoSuchPage:
    return eInvalidIndex;
  case kVxPdfPageTooMuchWork:
    return eOutOfRange;
  // An answer code not listed above also ends up as invalid input.
  default:
    return eInvalidInput;
  }
}
} // namespace

OdResult odPdfMeasurePage(const OdString& path, int pageIndex, double dotsPerInch, int& width, int& height,
                          double& renderedDotsPerInch)
{
  // Written as a negated comparison so that a NaN resolution is refused too.
  if (!(dotsPerInch > 0.0) || dotsPerInch > 4800.0)
    return eInvalidInput;
  const VxPdfMeasurePageFunc measure = renderer().measure;
  if (!measure)
    return eNotApplicable;
  const QString file = path.toQString();
  return resultOf(measure(&file, pageIndex, dotsPerInch, kOdPdfMaxPagePixels, &width, &height, &renderedDotsPerInch));
}

OdResult odPdfRenderPage(const OdString& path, int pageIndex, double dotsPerInch, OdUInt32 backgroundColor,
                         const OdUInt8* adjustment, OdGiRasterImagePtr& image, double* renderedDotsPerInch,
                         double workSeconds)
{
  if (!adjustment || !(dotsPerInch > 0.0) || dotsPerInch > 4800.0)
    return eInvalidInput;
  // Both descriptors are used in the lookup below, so an unregistered class has to be caught
  // first.
  if (!OdPdfKeyPE::desc() || !OdDbPdfDefinition::desc())
    return eNotApplicable;
  OdPdfKeyPEPtr key = OdPdfKeyPE::cast(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).get());
  if (key.isNull())
    return eNotApplicable;

  const VxPdfRenderPageFunc render = renderer().render;
  if (!render)
    return eNotApplicable;
  const QString file = path.toQString();
  QImage page;
  if (const OdResult rendered = resultOf(render(&file, pageIndex, dotsPerInch, kOdPdfMaxPagePixels,
                                                std::max(workSeconds, 0.0), &page));
      rendered != eOk)
    return rendered;
  bool told = false;
  const double given = page.text(QStringLiteral(VX_PDF_DOTS_PER_INCH_TEXT)).toDouble(&told);
  // A missing, unreadable, non-positive or too high value falls back to the requested one: for a
  // request of 300, a reported 150 is used, but 400 is not.
  const double used = told && given > 0.0 && given <= dotsPerInch ? given : dotsPerInch;
  const QImage rendered = page.convertToFormat(QImage::Format_RGB888);
  page = QImage();
  // The limit also protects the 32-bit size arithmetic below: at most 8388608 pixels of 4 bytes
  // make 33554432 bytes.
  if (rendered.isNull() || OdUInt64(rendered.width()) * OdUInt64(rendered.height()) > kOdPdfMaxPagePixels)
    return eInvalidInput;

  const OdUInt32 w = OdUInt32(rendered.width());
  const OdUInt32 h = OdUInt32(rendered.height());
  // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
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
