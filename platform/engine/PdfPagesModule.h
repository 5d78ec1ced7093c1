#pragma once
// The one function of the PDF page renderer module (vexil_pdfpages), which the engine resolves
// by name: renders page pageIndex (from 0) of the PDF file at *path at dotsPerInch, on paper of
// the colour (254, 254, 254), into *image. A page that would have more than maxPixels pixels
// is rendered at the lower resolution that keeps it within them; the image's text
// VX_PDF_DOTS_PER_INCH_TEXT tells the resolution it has. Returns one of VxPdfPageResult.
class QImage;
class QString;

enum VxPdfPageResult
{
  kVxPdfPageRendered = 0,
  kVxPdfPageCantOpen = 1,      // not a PDF file, unreadable, or locked by a password
  kVxPdfPageNoSuchPage = 2,    // pageIndex outside the document's pages
  kVxPdfPageTooLarge = 3,      // empty, too large to fit maxPixels at any use, or the rendering failed
};

#define VX_PDF_RENDER_PAGE "vxPdfRenderPage"
#define VX_PDF_DOTS_PER_INCH_TEXT "VxDotsPerInch"
using VxPdfRenderPageFunc = int (*)(const QString* path, int pageIndex, double dotsPerInch,
                                    unsigned long long maxPixels, QImage* image);
