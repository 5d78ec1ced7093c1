#pragma once
// The functions of the PDF page renderer module (vexil_pdfpages), which the engine resolves by
// name. vxPdfRenderPage renders page pageIndex (from 0) of the PDF file at *path at dotsPerInch,
// on paper of the colour (254, 254, 254), into *image. A page that would have more than
// maxPixels pixels is rendered at the lower resolution that keeps it within them; the image's
// text VX_PDF_DOTS_PER_INCH_TEXT tells the resolution it has. The rendering stops, with
// kVxPdfPageTooMuchWork, once the thread that renders has spent workSeconds of processor time
// on it (0: no bound). vxPdfMeasurePage gives, without rendering, the size in pixels and the
// resolution the page would be rendered at. Both return one of VxPdfPageResult.
class QImage;
class QString;

enum VxPdfPageResult
{
  kVxPdfPageRendered = 0,
  kVxPdfPageCantOpen = 1,      // not a PDF file, unreadable, or locked by a password
  kVxPdfPageNoSuchPage = 2,    // pageIndex outside the document's pages
  kVxPdfPageTooLarge = 3,      // empty, too large to fit maxPixels at any use, or the rendering failed
  kVxPdfPageTooMuchWork = 4,   // the rendering took more than its bound of work
};

#define VX_PDF_RENDER_PAGE "vxPdfRenderPage"
#define VX_PDF_DOTS_PER_INCH_TEXT "VxDotsPerInch"
#define VX_PDF_MEASURE_PAGE "vxPdfMeasurePage"
using VxPdfRenderPageFunc = int (*)(const QString* path, int pageIndex, double dotsPerInch,
                                    unsigned long long maxPixels, double workSeconds, QImage* image);
using VxPdfMeasurePageFunc = int (*)(const QString* path, int pageIndex, double dotsPerInch,
                                     unsigned long long maxPixels, int* width, int* height,
                                     double* renderedDotsPerInch);
