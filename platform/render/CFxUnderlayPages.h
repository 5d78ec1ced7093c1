#pragma once
// CFxUnderlayPages: the pages of PDF underlays as pictures the views draw. Each page is rendered
// once (by the engine's page renderer, odPdfRenderPage, whose paper comes out transparent) and
// kept for the process under its file, page and the file's modification time; a file changed
// on disk is rendered again. Views find a picture by its serial (kPicture runs). A file or page
// that cannot be rendered is remembered as such and not tried again until the file changes.
// Safe from several threads (the scene builds its graphics on several).
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

class CFxUnderlayPages
{
public:
  // Pages are rendered at this many pixels per inch of the page.
  static constexpr double kDotsPerInch = 150.0;
  // At most this many pages are kept; the oldest go first.
  static constexpr std::size_t kMaxPages = 64;

  struct Page
  {
    std::uint32_t serial = 0;  // 0: none
    int width = 0, height = 0; // pixels
    double dotsPerInch = kDotsPerInch;
  };
  // Page pageIndex (from 0) of the PDF file at path; serial 0 when it cannot be rendered.
  static Page Get(const QString& path, int pageIndex);
  // The picture of a serial (32-bit, premultiplied or not as the renderer gives it); a null
  // image for a serial no longer kept or never given.
  static QImage Picture(std::uint32_t serial);
};
