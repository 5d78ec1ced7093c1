#pragma once
// Memory device contexts and device-independent bitmaps, as far as an add-on's picture drawn
// into a tracker needs them. A memory device context holds the one bitmap selected into it; a
// DIB section is 32-bit memory (rows bottom-up for a positive height, each row a whole number
// of 32-bit words) that the add-on writes through the pointer CreateDIBSection hands out. There
// are no drawing calls: an add-on writes the pixels itself.
#include <QImage>
#include <cstdint>

typedef int BOOL;
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::int32_t LONG;
typedef std::uint16_t WORD;
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef struct WinDeviceContext* HDC;
typedef struct WinBitmap* HBITMAP;

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER
{
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD
{
  std::uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO
{
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// A memory device context (the reference context is not used); null never.
HDC CreateCompatibleDC(HDC reference);
// Frees the context (not the bitmap selected into it). False for null.
BOOL DeleteDC(HDC dc);
// A 32-bit uncompressed section of the header's size: null (and *bits null) for another format,
// a size of 0 or below, or above 16384 pixels a side. The pixels start black.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Selects the bitmap into the context and returns the one selected before (null at first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a bitmap; false for null. A bitmap still selected into a context is not freed (false).
BOOL DeleteObject(HGDIOBJ object);

// What a drawing callback needs to reach the pixels of the bitmap selected into its context.
constexpr UINT OBJ_BITMAP = 7;
struct BITMAP
{
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};
// The bitmap selected into the context (type OBJ_BITMAP only); null otherwise.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Fills a BITMAP (size at least sizeof(BITMAP)) of a bitmap; the bytes written, 0 for null or a
// buffer too small.
int GetObject(HGDIOBJ object, int size, void* buffer);
// The bitmap's pixels as an image, top row first, alpha ignored; a null image for null.
QImage WinImageFromBitmap(HBITMAP bitmap);
