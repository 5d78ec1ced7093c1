// A drawing's PDF underlay shows its page where it places it: the painted part of the page in
// its colours, the paper transparent, under the underlay's frame.
#include "DxfTags.h"
#include "OdDbPdfDefinition.h"
#include "OdPdfKeyPE.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "ViewFixture.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <array>
#include <vector>

namespace {

// A raster of 4-byte pixels (blue, green, red, alpha), rows first to last.
class Raster : public OdGiRasterImage
{
public:
  OdUInt32 pixelWidth() const override { return width; }
  OdUInt32 pixelHeight() const override { return height; }
  OdUInt32 colorDepth() const override { return 32; }
  OdUInt32 scanLineSize() const override { return 4 * width; }
  const OdUInt8* scanLines() const override { return bytes.data(); }

  OdUInt32 width = 0, height = 0;
  std::vector<OdUInt8> bytes;
};

// The key extension as the program's makes rasters of pages: 3-byte rows padded to 4 bytes
// become 4-byte pixels, the paper's marker colour (254, 254, 254) transparent.
class Key : public OdPdfKeyPE
{
public:
  OdResult convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32 background,
                             OdGiRasterImagePtr& image, const OdUInt8* adjustment) override
  {
    asked.push_back({ background, { adjustment[0], adjustment[1], adjustment[2], adjustment[3] } });
    // Asked to invert on a dark background, it turns colours into their opposites (red: cyan).
    const bool invert = (background & 0x808080) == 0 && adjustment[3] != 0;
    OdSmartPtr<Raster> raster = OdRxObjectImpl<Raster>::createObject();
    raster->width = width;
    raster->height = height;
    raster->bytes.resize(std::size_t(width) * height * 4);
    const OdUInt32 row = (3 * width + 3) / 4 * 4;
    for (OdUInt32 y = 0; y < height; ++y)
      for (OdUInt32 x = 0; x < width; ++x) {
        const OdUInt8* from = pixels.asArrayPtr() + y * row + 3 * x;
        OdUInt8* to = raster->bytes.data() + (std::size_t(y) * width + x) * 4;
        to[0] = invert ? 255 - from[0] : from[0];
        to[1] = invert ? 255 - from[1] : from[1];
        to[2] = invert ? 255 - from[2] : from[2];
        to[3] = from[0] == 254 && from[1] == 254 && from[2] == 254 ? 0 : 255;
      }
    image = OdGiRasterImagePtr(raster.get());
    ++pages;
    return eOk;
  }
  int pages = 0;
  struct Asked
  {
    OdUInt32 background;
    std::array<OdUInt8, 4> adjustment;
  };
  std::vector<Asked> asked;
};

// Installed for a test, and taken off again.
struct KeyInstalled
{
  KeyInstalled()
  {
    OdPdfKeyPE::rxInit();
    OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), &key);
  }
  ~KeyInstalled()
  {
    OdDbPdfDefinition::desc()->delX(OdPdfKeyPE::desc());
    OdPdfKeyPE::rxUninit();
  }
  OdStaticRxObject<Key> key;
};

// A page of 2 by 1 inches whose left half is red.
void writePage(const QString& path)
{
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QSizeF(144, 72), QPageSize::Point));
  writer.setPageMargins(QMarginsF());
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.fillRect(QRect(0, 0, 72, 72), QColor(255, 0, 0));
}

// The page placed with its lower left corner at (10, 20), 20 drawing units an inch: it covers
// (10, 20) to (50, 40), red from x 10 to 30. flags: 280 of the underlay (2: shown).
OdDbDatabasePtr underlayDrawing(const QString& pdf, int flags, int contrast = 100, int fade = 0)
{
  return vxtest::ReadDxf(QStringLiteral("0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|"
                                        "0 PDFDEFINITION|5 40|330 C|100 AcDbUnderlayDefinition|1 %1|2 1|0 ENDSEC|"
                                        "0 SECTION|2 ENTITIES|0 PDFUNDERLAY|5 50|8 0|100 AcDbUnderlayReference|340 40|"
                                        "10 10|20 20|30 0|41 20|42 20|43 20|50 0|280 %2|281 %3|282 %4|0 ENDSEC|0 EOF")
                             .arg(pdf)
                             .arg(flags)
                             .arg(contrast)
                             .arg(fade));
}

} // namespace

TEST(CFxPdfUnderlayTest, TheUnderlaysPageShowsWhereItIsPlacedUnlessItIsOff)
{
  KeyInstalled installed;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  writePage(pdf);
  struct Case
  {
    const char* what;
    int flags;
    bool red;
  } cases[] = { { "shown", 2, true }, { "off", 0, false } };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewFixture f(underlayDrawing(pdf, c.flags));
    f.Show();
    const QImage image = f.Grab();
    // The red half of the page, and nothing of its paper.
    EXPECT_EQ(f.Count(image, 20, 30, 3, 0xFF0000) > 40, c.red);
    EXPECT_EQ(f.Count(image, 40, 30, 3, 0xFF0000), 0);
    EXPECT_EQ(f.Drawn(image, 40, 30, 3), 0) << "the paper is transparent";
    // Outside the page nothing is red; its frame is drawn either way.
    EXPECT_EQ(f.Count(image, 60, 30, 3, 0xFF0000), 0);
    EXPECT_GT(f.Drawn(image, 50, 30, 2), 0) << "no frame at the page's right edge";
  }
  // Each page is rendered once, however many views draw it.
  EXPECT_EQ(installed.key.pages, 1);
}

// The underlay's contrast and fade reach the key extension as its adjustment (contrast halved:
// 50 leaves colours alone), and an underlay adjusted for the background is drawn, on the view's
// dark background, from the page rendered again for that background.
TEST(CFxPdfUnderlayTest, TheUnderlaysColoursReachTheKeyAndADarkBackgroundGetsItsOwnPage)
{
  struct Case
  {
    const char* what;
    int flags, contrast, fade;
    std::array<OdUInt8, 4> light;   // the adjustment the page is rendered with first
    bool again;                     // rendered again for the dark background
    QRgb shows;
  } cases[] = {
    { "as drawn", 2, 100, 0, { 50, 0, 1, 0 }, false, 0xFF0000 },
    { "faded, less contrast", 2, 60, 30, { 30, 30, 1, 0 }, false, 0xFF0000 },
    { "adjusted for the background", 2 | 8, 100, 0, { 50, 0, 1, 1 }, true, 0x00FFFF },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyInstalled installed;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    writePage(pdf);
    ViewFixture f(underlayDrawing(pdf, c.flags, c.contrast, c.fade));
    f.Show();
    const QImage image = f.Grab();
    ASSERT_FALSE(installed.key.asked.empty());
    EXPECT_EQ(installed.key.asked.front().background, 0xFFFFFFu);
    EXPECT_EQ(installed.key.asked.front().adjustment, c.light);
    EXPECT_EQ(installed.key.asked.size(), c.again ? 2u : 1u);
    if (c.again) {
      EXPECT_EQ(installed.key.asked.back().background, 0u);
      EXPECT_EQ(installed.key.asked.back().adjustment, c.light);
    }
    EXPECT_GT(f.Count(image, 20, 30, 3, c.shows), 40);
  }
}
