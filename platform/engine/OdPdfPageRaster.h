#pragma once
// The engine's page renderer of PDF underlays: renders one page of a PDF file into rows of
// 3-byte pixels (blue, green, red, rows padded to 4 bytes) on paper of the background marker
// colour (254, 254, 254), and hands them to the key extension of OdDbPdfDefinition, which
// makes the raster. Files that are not PDF, locked files, missing pages and pages too large
// to render are refused with an error result; nothing is handed over then.
#include "OdGiRasterImage.h"
#include "OdResult.h"
#include "OdString.h"

// The most pixels one page may have when rendered.
constexpr OdUInt64 kOdPdfMaxPagePixels = OdUInt64(64) * 1024 * 1024;

OdResult odPdfRenderPage(const OdString& path, int pageIndex, double dotsPerInch, OdUInt32 backgroundColor,
                         const OdUInt8* adjustment, OdGiRasterImagePtr& image);
