#pragma once
// CFxUnderlayPages: the pages of PDF underlays as pictures the views draw. Each page is rendered
// once for the underlay's contrast and fade (by the engine's page renderer, odPdfRenderPage,
// whose paper comes out transparent) and kept for the process under its file, page, the file's
// modification time and the adjustment; a file changed on disk is rendered again. Views find a
// picture by its serial (kPicture runs); an underlay that adjusts its colours for the
// background gets, on a dark background, the page rendered again with its lightness inverted.
// A page too large for kMaxPagePixels at kDotsPerInch is rendered at the resolution that fits.
// A file or page that cannot be rendered is remembered as such, with the reason, and not tried
// again until the file changes. Safe from several threads (the scene builds its graphics on
// several).
#include "OdResult.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

class CFxUnderlayPages
{
public:
  // Pages are rendered at this many pixels per inch of the page, unless too large for that.
  static constexpr double kDotsPerInch = 150.0;
  // At most this many pages, and pictures of at most this many bytes, are kept; the oldest go
  // first.
  static constexpr std::size_t kMaxPages = 64;
  static constexpr std::size_t kMaxBytes = std::size_t(256) * 1024 * 1024;

  // How an underlay wants its page's colours: contrast 0..100 (100 as drawn), fade 0..100
  // (0 as drawn), and whether its lightness is inverted on a dark background.
  struct Adjustment
  {
    int contrast = 100;
    int fade = 0;
    bool forBackground = false;
  };
  struct Page
  {
    std::uint32_t serial = 0;  // 0: none
    int width = 0, height = 0; // pixels
    double dotsPerInch = kDotsPerInch;
    // Why there is none: eFileNotFound, eCantOpenFile (not a readable PDF), eInvalidIndex (no
    // such page) or another engine result; eOk when there is a picture.
    OdResult problem = eOk;
  };
  // Page pageIndex (from 0) of the PDF file at path, with the adjustment; serial 0 when it
  // cannot be rendered.
  static Page Get(const QString& path, int pageIndex, const Adjustment& adjustment);
  // The picture of a serial as shown on background (32-bit, paper transparent); a null image
  // for a serial no longer kept or never given.
  static QImage Picture(std::uint32_t serial, const QColor& background = Qt::white);
};
