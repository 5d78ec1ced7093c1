#pragma once
// The colour of an entity: by layer, by block, an index of the 256-colour palette or a true
// RGB colour.
#include "OdString.h"
#include "OdTypes.h"

class OdCmEntityColor
{
public:
  enum ColorMethod { kByLayer = 0xC0, kByBlock = 0xC1, kByColor = 0xC2, kByACI = 0xC3, kForeground = 0xC5, kNone = 0xC8 };
  enum ACIcolorMethod { kACIbyBlock = 0, kACIRed = 1, kACIYellow = 2, kACIGreen = 3, kACICyan = 4, kACIBlue = 5,
                        kACIMagenta = 6, kACIforeground = 7, kACIbyLayer = 256, kACInone = 257 };

  OdCmEntityColor() = default;
  explicit OdCmEntityColor(ColorMethod method) { setColorMethod(method); }
  OdCmEntityColor(OdUInt8 red, OdUInt8 green, OdUInt8 blue) { setRGB(red, green, blue); }

  ColorMethod colorMethod() const { return ColorMethod(m_value >> 24); }
  void setColorMethod(ColorMethod method);
  bool isByLayer() const { return colorMethod() == kByLayer; }
  bool isByBlock() const { return colorMethod() == kByBlock; }
  bool isByColor() const { return colorMethod() == kByColor; }
  bool isByACI() const { return colorMethod() == kByACI; }
  bool isForeground() const { return colorMethod() == kForeground; }
  bool isNone() const { return colorMethod() == kNone; }

  // The palette index: 0 by block, 256 by layer, 1..255 a palette colour; a true colour gives
  // its nearest palette index.
  OdInt16 colorIndex() const;
  // 0 is by block, 256 by layer, 257 none, 7 foreground, others a palette colour.
  void setColorIndex(OdInt16 index);
  void setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue);
  // The RGB of the colour (a palette index is looked up).
  OdUInt8 red() const;
  OdUInt8 green() const;
  OdUInt8 blue() const;
  // Method in the top byte, RGB or index below.
  OdUInt32 color() const { return m_value; }
  void setColor(OdUInt32 value) { m_value = value; }

  bool operator==(const OdCmEntityColor& c) const { return m_value == c.m_value; }
  bool operator!=(const OdCmEntityColor& c) const { return m_value != c.m_value; }

  // 0x00RRGGBB of a palette index (1..255; others give white).
  static OdUInt32 lookUpRGB(OdUInt8 colorIndex);
  // The palette index (1..255) nearest to the RGB colour.
  static OdUInt8 lookUpACI(OdUInt8 red, OdUInt8 green, OdUInt8 blue);

private:
  OdUInt32 rgb() const;
  OdUInt32 m_value = OdUInt32(kByLayer) << 24;
};

// A colour with an optional colour-book name.

class OdCmColor : public OdCmEntityColor
{
public:
  OdCmColor() = default;
  OdCmColor(const OdCmEntityColor& c) : OdCmEntityColor(c) {}
  explicit OdCmColor(ColorMethod method) : OdCmEntityColor(method) {}

  const OdCmEntityColor& entityColor() const { return *this; }
  OdString colorName() const { return m_colorName; }
  OdString bookName() const { return m_bookName; }
  void setNames(const OdString& colorName, const OdString& bookName = OdString())
  {
    m_colorName = colorName;
    m_bookName = bookName;
  }
  bool operator==(const OdCmColor& c) const
  {
    return color() == c.color() && m_colorName == c.m_colorName && m_bookName == c.m_bookName;
  }
  bool operator!=(const OdCmColor& c) const { return !(*this == c); }

private:
  OdString m_colorName;
  OdString m_bookName;
};
