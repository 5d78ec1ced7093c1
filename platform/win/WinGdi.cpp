/*
 * Keeps bitmaps as plain 32-bit pixel memory and lets a device context point at one of them. An
 * add-on creates a context and a section, selects the section, writes through the pointer it got,
 * and the host reads the result with WinImageFromBitmap. Selection counts tie the two types
 * together and decide when a bitmap may be freed.
 */
#include "WinGdi.h"

#include <vector>

struct WinBitmap
{
  int selections = 0;  // contexts it is selected into
  int width = 0;
  int height = 0;
  bool bottomUp = true;
  // Sized once at creation and not resized after, because add-ons hold a raw pointer into it.
  std::vector<std::uint32_t> pixels;
};

struct WinDeviceContext
{
  WinBitmap* selected = nullptr;
};

HDC CreateCompatibleDC(HDC)
{
  return new WinDeviceContext;
}

BOOL DeleteDC(HDC dc)
{
  if (!dc)
    return 0;
  // Gives up the selection, so the bitmap can be deleted once its context is gone.
  if (dc->selected)
    --dc->selected->selections;
  delete dc;
  return 1;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
  if (bits)
    *bits = nullptr;
  if (!info)
    return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Caps a section at 16384 x 16384 x 4 bytes, which is 1 GiB.
  constexpr LONG kMaxSide = 16384;
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biPlanes != 1 || h.biWidth <= 0 || height <= 0
      || h.biWidth > kMaxSide || height > kMaxSide)
    return nullptr;
  auto* bitmap = new WinBitmap;
  bitmap->width = h.biWidth;
  bitmap->height = height;
  // A height of -100 means 100 rows stored top first; 100 means bottom first.
  bitmap->bottomUp = h.biHeight > 0;
  bitmap->pixels.assign(std::size_t(h.biWidth) * std::size_t(height), 0u);
  if (bits)
    *bits = bitmap->pixels.data();
  return bitmap;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
  if (!dc)
    return nullptr;
  WinBitmap* previous = dc->selected;
  dc->selected = static_cast<WinBitmap*>(object);
  // Selecting the same bitmap again lowers and raises its count, leaving it unchanged. A null
  // object just deselects.
  if (previous)
    --previous->selections;
  if (dc->selected)
    ++dc->selected->selections;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
  // The cast is unchecked: the handle must come from CreateDIBSection.
  auto* bitmap = static_cast<WinBitmap*>(object);
  if (!bitmap || bitmap->selections > 0)
    return 0;
  delete bitmap;
  return 1;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
  return dc && type == OBJ_BITMAP ? dc->selected : nullptr;
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
  auto* bitmap = static_cast<WinBitmap*>(object);
  if (!bitmap || !buffer || size < int(sizeof(BITMAP)))
    return 0;
  BITMAP* out = static_cast<BITMAP*>(buffer);
  out->bmType = 0;
  out->bmWidth = bitmap->width;
  out->bmHeight = bitmap->height;
  // Four bytes a pixel keep rows aligned to 32 bits without padding.
  out->bmWidthBytes = bitmap->width * 4;
  out->bmPlanes = 1;
  out->bmBitsPixel = 32;
  out->bmBits = bitmap->pixels.data();
  return int(sizeof(BITMAP));
}

QImage WinImageFromBitmap(HBITMAP bitmap)
{
  if (!bitmap)
    return QImage();
  QImage image(bitmap->width, bitmap->height, QImage::Format_RGB32);
  for (int row = 0; row < bitmap->height; ++row) {
    // With 3 bottom-up rows, image row 0 reads stored row 2.
    const int source = bitmap->bottomUp ? bitmap->height - 1 - row : row;
    const std::uint32_t* from = bitmap->pixels.data() + std::size_t(source) * std::size_t(bitmap->width);
    auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
    for (int x = 0; x < bitmap->width; ++x)
      to[x] = 0xff000000u | (from[x] & 0x00ffffffu);
  }
  return image;
}
