/*
 * Checks BlendSplash on a row of three pixels, with the blended result written back into the
 * splash image.
 */
#include "ShowSplashScreen.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ShowSplashScreen, BlendGivesAnOpaquePictureOfSplashOverDesktop)
{
    QImage s(3, 1, QImage::Format_ARGB32);
    s.setPixel(0, 0, qRgba(200, 100, 50, 255)); // opaque: the splash's own colour
    s.setPixel(1, 0, qRgba(200, 100, 50, 0));   // transparent: the desktop shows
    s.setPixel(2, 0, qRgba(255, 0, 0, 128));    // half: a mix
    QImage b(3, 1, QImage::Format_ARGB32);
    // Each channel has a different value, so channels swapped in the blend would show in the
    // second pixel.
    b.fill(qRgba(10, 20, 30, 255));

    BlendSplash(s, b);
    EXPECT_EQ(s.pixel(0, 0), qRgba(200, 100, 50, 255));
    EXPECT_EQ(s.pixel(1, 0), qRgba(10, 20, 30, 255));
    // t = 128*255 + 127*10 + 128 = 34038 -> ((34038 + 132) >> 8) & 255 = 133
    EXPECT_EQ(qRed(s.pixel(2, 0)), 133);
    // t = 127*20 + 128 = 2668 -> ((2668 + 10) >> 8) = 10
    EXPECT_EQ(qGreen(s.pixel(2, 0)), 10);
    // The half-transparent pixel also ends up fully opaque.
    EXPECT_EQ(qAlpha(s.pixel(2, 0)), 255);
}

} // namespace
