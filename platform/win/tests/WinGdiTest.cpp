/*
 * Checks which bitmap sections CreateDIBSection makes and how they behave once selected. One
 * device context serves all cases: an accepted section is written through its memory, read as a
 * QImage, selected, refused deletion, deselected and then deleted.
 */
#include <gtest/gtest.h>

#include <QImage>
#include "WinGdi.h"

TEST(WinGdi, SectionsAreBoundedAndBottomUp)
{
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  struct Case { LONG width, height; UINT bits; bool made; };
  // A negative height is accepted and means top-down rows; a negative width is refused.
  const Case cases[] = { { 4, 2, 32, true }, { 4, -2, 32, true }, { 0, 2, 32, false }, { -1, 2, 32, false },
                         { 4, 0, 32, false }, { 4, 2, 24, false }, { 20000, 2, 32, false } };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    info.bmiHeader.biWidth = c.width;
    info.bmiHeader.biHeight = c.height;
    info.bmiHeader.biBitCount = WORD(c.bits);
    // Starts non-null, so the check below shows that a refused call clears it.
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_EQ(bitmap != nullptr, c.made) << c.width << "x" << c.height << "/" << c.bits;
    EXPECT_EQ(bits != nullptr, c.made);
    if (!bitmap)
      continue;
    // The first row in memory is the bottom one of a bottom-up section.
    static_cast<std::uint32_t*>(bits)[0] = 0x0000ff00u;
    const QImage image = WinImageFromBitmap(bitmap);
    // The written value is green. At height 2 the first row in memory is image row 1, at height -2
    // it is row 0.
    EXPECT_EQ(image.pixel(0, c.height > 0 ? 1 : 0), qRgb(0, 255, 0));
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    // Deselecting has to come first, or the delete below would be refused as above.
    EXPECT_EQ(SelectObject(dc, nullptr), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(CreateDIBSection(dc, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_TRUE(WinImageFromBitmap(nullptr).isNull());
}
