#pragma once
// The engine's page renderer of PDF underlays: renders one page of a PDF file into rows of
// 3-byte pixels (blue, green, red, rows padded to 4 bytes) on paper of the background marker
// colour (254, 254, 254), and hands them to the key extension of OdDbPdfDefinition, which
// makes the raster. A page larger than kOdPdfMaxPagePixels at dotsPerInch is rendered at the
// lower resolution that fits, given in *renderedDotsPerInch when asked. Files that are not
// PDF, locked files and missing pages are refused with an error result (eCantOpenFile,
// eInvalidIndex); nothing is handed over then. A page whose drawing takes more than
// workSeconds of processor time (0: no bound) is given up with eOutOfRange.
#include "OdGiRasterImage.h"
#include "OdResult.h"
#include "OdString.h"

// The most pixels one page may have when rendered.
constexpr OdUInt64 kOdPdfMaxPagePixels = OdUInt64(8) * 1024 * 1024;

OdResult odPdfRenderPage(const OdString& path, int pageIndex, double dotsPerInch, OdUInt32 backgroundColor,
                         const OdUInt8* adjustment, OdGiRasterImagePtr& image,
                         double* renderedDotsPerInch = nullptr, double workSeconds = 0.0);

// The size in pixels and the resolution odPdfRenderPage would render the page at, without
// rendering it; the same refusals.
OdResult odPdfMeasurePage(const OdString& path, int pageIndex, double dotsPerInch, int& width, int& height,
                          double& renderedDotsPerInch);
