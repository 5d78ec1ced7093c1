/*
 * Checks colors in three ways: palette index to RGB, RGB back to the nearest index, and the text a
 * color is formatted as. A color is held by layer, by block, by index or by RGB, and each setter
 * called here switches it to its own kind.
 */
#include <gtest/gtest.h>
#include "OdCmEntityColor.h"
#include "OdDbUnitsFormatter.h"

TEST(OdCmColorTest, PaletteValues)
{
  struct Case { int index; OdUInt32 rgb; };
  const Case cases[] = {
    { 1, 0xFF0000 }, { 2, 0xFFFF00 }, { 5, 0x0000FF }, { 7, 0xFFFFFF }, { 8, 0x808080 },
    { 10, 0xFF0000 }, { 11, 0xFF7F7F }, { 12, 0xA50000 }, { 17, 0x4C2626 }, { 20, 0xFF3F00 },
    { 21, 0xFF9F7F }, { 30, 0xFF7F00 }, { 50, 0xFFFF00 }, { 90, 0x00FF00 }, { 130, 0x00FFFF },
    { 170, 0x0000FF }, { 210, 0xFF00FF }, { 250, 0x333333 }, { 255, 0xFFFFFF },
  };
  // The index goes in as a byte, so the table stays within 0 to 255; 256, the by-layer index,
  // would wrap to 0.
  for (const Case& c : cases)
    EXPECT_EQ(OdCmEntityColor::lookUpRGB(OdUInt8(c.index)), c.rgb) << c.index;
}

TEST(OdCmColorTest, NearestIndexAndMethods)
{
  // Pure red stands at both 1 and 10 in the palette, and the lower index is expected. The same
  // holds for blue, at 5 and 170.
  EXPECT_EQ(OdCmEntityColor::lookUpACI(255, 0, 0), 1);
  EXPECT_EQ(OdCmEntityColor::lookUpACI(250, 5, 3), 1);
  EXPECT_EQ(OdCmEntityColor::lookUpACI(0, 0, 250), 5);
  OdCmColor c;
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(c.colorIndex(), 256);
  c.setColorIndex(0);
  EXPECT_TRUE(c.isByBlock());
  c.setColorIndex(3);
  EXPECT_TRUE(c.isByACI());
  // Index 3 is resolved through the palette, so its components can be read though no RGB was set.
  EXPECT_EQ(c.green(), 255);
  c.setRGB(10, 20, 30);
  EXPECT_TRUE(c.isByColor());
  EXPECT_EQ(c.red(), 10);
  EXPECT_EQ(OdCmColor(), OdCmColor(OdCmEntityColor::kByLayer));
}

TEST(OdCmColorTest, FormattedNames)
{
  OdCmColor byLayer, byBlock, red, rgb, booked;
  byLayer.setColorIndex(256);
  byBlock.setColorIndex(0);
  red.setColorIndex(1);
  rgb.setRGB(10, 200, 30);
  booked.setRGB(1, 2, 3);
  // Once named, the color is formatted as book$color, and its RGB value no longer shows.
  booked.setNames(OdString(u"Deep"), OdString(u"Book"));
  EXPECT_EQ(OdDbUnitsFormatter::formatColor(byLayer).qstr(), QStringLiteral("BYLAYER"));
  EXPECT_EQ(OdDbUnitsFormatter::formatColor(byBlock).qstr(), QStringLiteral("BYBLOCK"));
  EXPECT_EQ(OdDbUnitsFormatter::formatColor(red).qstr(), QStringLiteral("1"));
  EXPECT_EQ(OdDbUnitsFormatter::formatColor(rgb).qstr(), QStringLiteral("RGB:10,200,30"));
  EXPECT_EQ(OdDbUnitsFormatter::formatColor(booked).qstr(), QStringLiteral("Book$Deep"));
}
