#pragma once
// CFxUnderlayPages: the pages of PDF underlays as pictures the views draw. Each page is rendered
// once, as drawn (by the engine's page renderer, odPdfRenderPage, whose paper comes out
// transparent), and kept for the process under its file, page and the file's modification
// time; a file changed on disk is rendered again. An underlay's contrast and fade are applied
// when its picture is drawn (Picture), so underlays of one page with different settings share
// one rendering. Get measures the page at once and renders it on a thread of its own: views draw
// the underlay's frame until the picture is ready, and the listeners hear when it is (or why it
// is not). A page whose drawing takes more than kWorkSeconds of processor time is given up
// (eOutOfRange). An underlay that adjusts its colours for the background gets, on a dark
// background, the page rendered again with its lightness inverted. A page too large for
// kMaxPagePixels at kDotsPerInch is rendered at the resolution that fits. A file or page that
// cannot be rendered is remembered as such, with the reason, and not tried again until the file
// changes. Safe from several threads (the scene builds its graphics on several).
#include "OdResult.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class CFxUnderlayPages
{
public:
  // Pages are rendered at this many pixels per inch of the page, unless too large for that.
  static constexpr double kDotsPerInch = 150.0;
  // At most this many pages, and pictures of at most this many bytes, are kept; the oldest go
  // first. Pictures adjusted and scaled for drawing are kept within kMaxDrawnBytes besides.
  static constexpr std::size_t kMaxPages = 64;
  static constexpr std::size_t kMaxBytes = std::size_t(256) * 1024 * 1024;
  static constexpr std::size_t kMaxDrawnBytes = std::size_t(64) * 1024 * 1024;
  // The processor time one page may take to render.
  static constexpr double kWorkSeconds = 4.0;

  // How an underlay wants its page's colours: contrast 0..100 (100 as drawn), fade 0..100
  // (0 as drawn), and whether its lightness is inverted on a dark background.
  struct Adjustment
  {
    int contrast = 100;
    int fade = 0;
    bool forBackground = false;
    // The adjustment in one number and back (kept beside a picture's serial in a view's runs).
    int Packed() const;
    static Adjustment Unpacked(int packed);
  };
  struct Page
  {
    std::uint32_t serial = 0;  // 0: none
    int width = 0, height = 0; // pixels
    double dotsPerInch = kDotsPerInch;
    // Why there is none: eFileNotFound, eCantOpenFile (not a readable PDF), eInvalidIndex (no
    // such page), eOutOfRange (too much work to draw) or another engine result; eOk when there
    // is a picture or it is being rendered.
    OdResult problem = eOk;
    bool pending = false;      // being rendered
  };
  // Page pageIndex (from 0) of the PDF file at path, measured now and rendered in the
  // background when not kept; serial 0 when it cannot be measured or rendered.
  static Page Get(const QString& path, int pageIndex);
  // The picture of a serial as the underlay with adjustment shows it on background (32-bit,
  // paper transparent), scaled by the power of two that keeps at least devicePixelsPerPixel's
  // detail (the scale applied in scale); a null image for a serial being rendered, no longer
  // kept or never given.
  static QImage Picture(std::uint32_t serial, const Adjustment& adjustment, const QColor& background,
                        double devicePixelsPerPixel, double& scale);

  // Told on the GUI thread when a page has been rendered or given up: its serial, file, page
  // (from 0) and problem (eOk when it is ready). Returns an id for RemoveListener.
  using Listener = std::function<void(std::uint32_t serial, const QString& path, int pageIndex, OdResult problem)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Whether any page is kept (rendered, being rendered or remembered as given up).
  static bool HoldsPages();
  // Waits until no page is being rendered, at most timeoutMs; false when one still is.
  static bool WaitForRendering(int timeoutMs);
};
